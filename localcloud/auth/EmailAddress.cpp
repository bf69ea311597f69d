/*
 * Checks an address in the plain addr-spec form and gives the lower-cased form accounts are kept
 * in. isValidEmail splits at the last '@', runs each half through one dot-atom check with its own
 * character test, then checks the domain's labels.
 */
#include "auth/EmailAddress.h"

#include <QList>

namespace cv::localcloud {

namespace {

bool isAtomChar(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= 0x80)
        return !c.isSpace() && c.category() != QChar::Other_Control && c.category() != QChar::Other_Format;
    if ((u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9'))
        return true;
    return QStringView(u"!#$%&'*+-/=?^_`{|}~").contains(c);
}

bool isLabelChar(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= 0x80)
        return c.isLetterOrNumber() || c.isMark();
    return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '-';
}

bool isDotAtom(QStringView text, bool (*allowed)(QChar))
{
    if (text.isEmpty() || text.front() == QLatin1Char('.') || text.back() == QLatin1Char('.'))
        return false;
    QChar previous;
    for (const QChar c : text) {
        if (c == QLatin1Char('.')) {
            if (previous == QLatin1Char('.'))
                return false;
        } else if (!allowed(c)) {
            return false;
        }
        previous = c;
    }
    return true;
}

} // namespace

bool isValidEmail(QStringView email)
{
    if (email.size() > 254)
        return false;
    const qsizetype at = email.lastIndexOf(QLatin1Char('@'));
    // -1 means no '@' and 0 an empty local part; since '@' is no atom character, an address with
    // two '@' fails the local-part check below.
    if (at <= 0)
        return false;
    const QStringView local = email.first(at);
    const QStringView domain = email.sliced(at + 1);
    // Lengths count UTF-16 code units, so a non-ASCII character outside the BMP counts as two.
    if (local.size() > 64 || !isDotAtom(local, isAtomChar) || !isDotAtom(domain, isLabelChar))
        return false;
    const auto labels = domain.split(QLatin1Char('.'));
    // Refuses single-label domains such as "localhost". No label can be empty here, because
    // isDotAtom refused leading, trailing and doubled dots, so front() and back() always have a
    // character.
    if (labels.size() < 2)
        return false;
    for (const QStringView label : labels) {
        if (label.size() > 63 || label.front() == QLatin1Char('-') || label.back() == QLatin1Char('-'))
            return false;
    }
    return true;
}

QString normalizedEmail(QStringView email)
{
    // The whole address is lower-cased, local part included.
    return email.toString().toLower();
}

} // namespace cv::localcloud
