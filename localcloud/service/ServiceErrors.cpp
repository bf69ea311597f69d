/*
 * Builds JSON error responses in the hosted services' shapes. Each public function starts from the
 * code-and-message map of errorMap, then adds an errors list and/or a status string as its shape
 * needs. wrap nests the result under "error" and serializes it with the HTTP status. The code
 * inside the body always equals the HTTP status sent.
 */
#include "service/ServiceErrors.h"

#include <corvalind/cloud/common/OrderedJson.h>

#include <QCborArray>
#include <QCborMap>

#include <cstdio>

namespace cv::localcloud {

namespace {

HttpResponse wrap(int httpStatus, const QCborMap& error)
{
    QCborMap body;
    body.insert(QStringLiteral("error"), error);
    return HttpResponse::json(httpStatus, cloud::json::serialize(body));
}

QCborMap errorMap(int code, const QString& message)
{
    QCborMap error;
    error.insert(QStringLiteral("code"), code);
    error.insert(QStringLiteral("message"), message);
    return error;
}

// A one-item list that repeats the message, with a fixed "global" domain and the reason given by
// the caller.
QCborArray errorsList(const QString& message, const QString& reason)
{
    QCborMap item;
    item.insert(QStringLiteral("message"), message);
    item.insert(QStringLiteral("domain"), QStringLiteral("global"));
    item.insert(QStringLiteral("reason"), reason);
    return QCborArray{item};
}

} // namespace

HttpResponse authError(const QString& message)
{
    QCborMap error = errorMap(400, message);
    error.insert(QStringLiteral("errors"), errorsList(message, QStringLiteral("invalid")));
    return wrap(400, error);
}

HttpResponse authBadRequest(const QString& message, int httpStatus)
{
    QCborMap error = errorMap(httpStatus, message);
    error.insert(QStringLiteral("errors"), errorsList(message, QStringLiteral("badRequest")));
    error.insert(QStringLiteral("status"), QStringLiteral("INVALID_ARGUMENT"));
    return wrap(httpStatus, error);
}

// The statusError shape with 400 INVALID_ARGUMENT and no errors list.
HttpResponse tokenError(const QString& message)
{
    return statusError(400, QStringLiteral("INVALID_ARGUMENT"), message);
}

HttpResponse statusError(int httpStatus, const QString& status, const QString& message)
{
    QCborMap error = errorMap(httpStatus, message);
    error.insert(QStringLiteral("status"), status);
    return wrap(httpStatus, error);
}

// The detail goes only to stderr, flushed at once. The client always gets the same generic
// message, so the detail never reaches a response.
HttpResponse internalError(const char* detail)
{
    std::fprintf(stderr, "corvalind-localcloud: internal error: %s\n", detail);
    std::fflush(stderr);
    return statusError(500, QStringLiteral("INTERNAL"), QStringLiteral("Internal error in the local cloud service."));
}

} // namespace cv::localcloud
