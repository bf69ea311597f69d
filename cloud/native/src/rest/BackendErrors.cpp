/*
 * Turns failed REST responses into NativeError codes. An auth message is matched by its first word
 * against a fixed table, and the text after its first colon becomes the message. A
 * document-database error uses the body's status string, then a table of HTTP statuses, then
 * "unknown". A response with no answer at all maps to a fixed code with no message.
 */
#include "rest/BackendErrors.h"

#include <QCborMap>

#include <string_view>

namespace cv::cloud::native {

namespace {

struct MessageCode {
    std::string_view backendMessage;
    const char* code;
};

// Identity Toolkit and Secure Token messages, by their first word.
constexpr MessageCode kAuthMessageCodes[] = {
    {"EMAIL_EXISTS", "email-already-in-use"},
    {"INVALID_EMAIL", "invalid-email"},
    {"WEAK_PASSWORD", "weak-password"},
    {"INVALID_PASSWORD", "wrong-password"},
    {"INVALID_LOGIN_CREDENTIALS", "invalid-credential"},
    {"EMAIL_NOT_FOUND", "user-not-found"},
    {"USER_NOT_FOUND", "user-not-found"},
    {"USER_DISABLED", "user-disabled"},
    {"TOO_MANY_ATTEMPTS_TRY_LATER", "too-many-requests"},
    {"OPERATION_NOT_ALLOWED", "operation-not-allowed"},
    {"PASSWORD_LOGIN_DISABLED", "operation-not-allowed"},
    {"MISSING_PASSWORD", "missing-password"},
    {"MISSING_EMAIL", "missing-email"},
    {"INVALID_ID_TOKEN", "invalid-user-token"},
    {"INVALID_REFRESH_TOKEN", "invalid-user-token"},
    {"TOKEN_EXPIRED", "user-token-expired"},
    {"USER_MISMATCH", "user-mismatch"},
};

struct HttpStatusCode {
    int httpStatus;
    const char* code;
};

// For a document-database answer without an error status of its own.
constexpr HttpStatusCode kDocumentsHttpCodes[] = {
    {400, "invalid-argument"}, {401, "unauthenticated"},    {403, "permission-denied"}, {404, "not-found"},
    {409, "aborted"},          {429, "resource-exhausted"}, {499, "cancelled"},         {500, "internal"},
    {501, "unimplemented"},    {503, "unavailable"},        {504, "deadline-exceeded"},
};

QString firstWord(const QString& message)
{
    // Stops at the first space or colon, so "WEAK_PASSWORD : ..." and "WEAK_PASSWORD:..." both
    // give "WEAK_PASSWORD"; a message with neither comes back whole.
    qsizetype end = 0;
    while (end < message.size() && message[end] != QLatin1Char(' ') && message[end] != QLatin1Char(':'))
        ++end;
    return message.left(end);
}

// "WEAK_PASSWORD : Password should be at least 6 characters" -> the part after " : ".
std::optional<QString> detailOf(const QString& message)
{
    // The first colon is taken, so a detail that holds colons itself stays whole; nothing after
    // the colon gives no detail.
    const qsizetype colon = message.indexOf(QLatin1Char(':'));
    if (colon < 0)
        return std::nullopt;
    const QString detail = message.mid(colon + 1).trimmed();
    return detail.isEmpty() ? std::nullopt : std::optional<QString>(detail);
}

} // namespace

QString authCodeForMessage(const QString& backendMessage)
{
    // Leading spaces are trimmed first; otherwise firstWord would stop at once and give an empty
    // word that matches nothing.
    const QByteArray word = firstWord(backendMessage.trimmed()).toLatin1();
    for (const MessageCode& entry : kAuthMessageCodes) {
        // A character outside Latin-1 turns into a byte that matches no table name, so such a word
        // falls through to internal-error.
        if (entry.backendMessage == std::string_view(word.constData(), size_t(word.size())))
            return QLatin1String(entry.code);
    }
    return QStringLiteral("internal-error");
}

NativeError authFailure(const RestResponse& response)
{
    // Nothing a reader can act on: no text, so the page shows its own.
    if (!response.answered())
        return NativeError(QStringLiteral("network-request-failed"));
    // errorObject is empty when the body is not JSON or has no error member, so such answers give
    // internal-error with no message.
    const QCborValue message = response.errorObject().value(QStringLiteral("message"));
    if (!message.isString() || message.toString().isEmpty())
        return NativeError(QStringLiteral("internal-error"));
    const QString code = authCodeForMessage(message.toString());
    // For a message the table does not know, the whole backend text is kept, since no code
    // describes it.
    if (code == QLatin1String("internal-error"))
        return NativeError(code, message.toString());
    return NativeError(code, detailOf(message.toString()));
}

NativeError documentsFailure(const RestResponse& response)
{
    if (!response.answered())
        return NativeError(QStringLiteral("unavailable"));
    const QCborMap error = response.errorObject();
    const QCborValue message = error.value(QStringLiteral("message"));
    const std::optional<QString> text =
        message.isString() && !message.toString().isEmpty() ? std::optional<QString>(message.toString()) : std::nullopt;
    const QCborValue status = error.value(QStringLiteral("status"));
    // The status string, when present, wins over the HTTP status.
    if (status.isString() && !status.toString().isEmpty())
        return NativeError(status.toString().toLower().replace(QLatin1Char('_'), QLatin1Char('-')), text);
    // e.g. HTTP 403 without a status string gives permission-denied; 418 matches no row and falls
    // through.
    for (const HttpStatusCode& entry : kDocumentsHttpCodes) {
        if (entry.httpStatus == response.httpStatus)
            return NativeError(QLatin1String(entry.code), text);
    }
    // e.g. "The document database answered HTTP 418." when the backend sent no message.
    return NativeError(QStringLiteral("unknown"),
                       text.value_or(QStringLiteral("The document database answered HTTP %1.").arg(response.httpStatus)));
}

} // namespace cv::cloud::native
