/*
 * Builds the HTML page a verification link answers with, from the fixed texts and, on success, the
 * verified address.
 */
#include "auth/VerificationPage.h"

#include "auth/VerificationPageTexts.h"

namespace cv::localcloud {

namespace {

QByteArray page(const char* title, const QString& japanese, const QString& english)
{
    // %1 appears twice, as title and heading. All three texts are HTML-escaped, so an address with
    // < or & shows as text; the one multi-argument arg() fills every marker in a single pass, so a
    // '%2' inside the address is not substituted again.
    const QString html =
        QStringLiteral(
            "<!DOCTYPE html>\n<html lang=\"ja\">\n<head>\n<meta charset=\"utf-8\">\n"
            "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n<title>%1</title>\n"
            "<style>body{font-family:\"Noto Sans CJK JP\",sans-serif;max-width:36em;margin:4em auto;padding:0 1em;"
            "line-height:1.6}</style>\n</head>\n<body>\n<h1>%1</h1>\n<p>%2</p>\n<p lang=\"en\">%3</p>\n</body>\n</html>\n")
            .arg(QString::fromUtf8(title).toHtmlEscaped(), japanese.toHtmlEscaped(), english.toHtmlEscaped());
    return html.toUtf8();
}

} // namespace

QByteArray verificationSucceededPage(const QString& email)
{
    return page(pagetexts::kVerifiedTitle, QString::fromUtf8(pagetexts::kVerifiedJa).arg(email),
                QString::fromUtf8(pagetexts::kVerifiedEn).arg(email));
}

QByteArray verificationFailedPage()
{
    return page(pagetexts::kFailedTitle, QString::fromUtf8(pagetexts::kFailedJa), QString::fromUtf8(pagetexts::kFailedEn));
}

} // namespace cv::localcloud
