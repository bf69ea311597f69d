/*
 * Tests email address validation and normalisation for local cloud sign-in. `isValidEmail` accepts
 * the special characters allowed in an unquoted local part, non-ASCII letters on either side of
 * the @, and any dotted domain. It refuses quoting, comments, IP literals, whitespace of any kind,
 * misplaced dots and hyphens, underscores in the domain, a domain without a dot, and oversized
 * parts. `normalizedEmail` lowercases the whole address, including non-ASCII letters.
 */
#include "auth/EmailAddress.h"

#include <gtest/gtest.h>

using cv::localcloud::isValidEmail;
using cv::localcloud::normalizedEmail;

namespace {

TEST(EmailAddress, AcceptsOrdinaryAddresses)
{
    const char16_t* valid[] = {
        u"reader@example.com",
        u"Reader.Name+news@Mail.Example.CO.JP",
        u"a@b.c",
        u"o'brien_99@sub-domain.example.org",
        u"!#$%&'*+-/=?^_`{|}~@example.com",
        u"読者@例え.jp",
    };
    for (const char16_t* email : valid)
        EXPECT_TRUE(isValidEmail(QStringView(email))) << QString::fromUtf16(email).toStdString();
}

TEST(EmailAddress, RefusesMalformedAddresses)
{
    // The local part is 65 characters, one over 64. `tooLong` is 2 + 250 + 4 = 256 characters in
    // all. `longLabel` has a 64-character domain label.
    const QString tooLongLocal = QString(65, QLatin1Char('a')) + QStringLiteral("@example.com");
    const QString tooLong = QStringLiteral("a@") + QString(250, QLatin1Char('b')) + QStringLiteral(".com");
    const QString longLabel = QStringLiteral("a@") + QString(64, QLatin1Char('b')) + QStringLiteral(".com");
    const QString cases[] = {
        QString(),
        QStringLiteral("plainaddress"),
        QStringLiteral("@example.com"),
        QStringLiteral("reader@"),
        QStringLiteral("reader@localhost"),
        QStringLiteral("reader@@example.com"),
        QStringLiteral("a@b@example.com"),
        QStringLiteral("reader @example.com"),
        QStringLiteral(" reader@example.com"),
        QStringLiteral("reader@example.com "),
        QStringLiteral(".reader@example.com"),
        QStringLiteral("reader.@example.com"),
        QStringLiteral("re..ader@example.com"),
        QStringLiteral("reader@example..com"),
        QStringLiteral("reader@.example.com"),
        QStringLiteral("reader@example.com."),
        QStringLiteral("reader@-example.com"),
        QStringLiteral("reader@example-.com"),
        QStringLiteral("reader@exa_mple.com"),
        QStringLiteral("\"quoted\"@example.com"),
        QStringLiteral("reader@[127.0.0.1]"),
        QStringLiteral("rea(der)@example.com"),
        QStringLiteral("rea\tder@example.com"),
        QStringLiteral("reader@example.com\n"),
        QStringLiteral("rea\u3000der@example.com"),
        tooLongLocal,
        tooLong,
        longLabel,
    };
    for (const QString& email : cases)
        EXPECT_FALSE(isValidEmail(email)) << email.toStdString();
}

TEST(EmailAddress, StoresAddressesInLowerCase)
{
    // Only case changes: dots and the domain stay as written, and Ä lowercases to ä.
    EXPECT_EQ(normalizedEmail(u"Reader.Name@Example.COM"), QStringLiteral("reader.name@example.com"));
    EXPECT_EQ(normalizedEmail(u"ÄRGER@example.de"), QStringLiteral("ärger@example.de"));
}

} // namespace
