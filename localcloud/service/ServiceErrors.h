// Error answers in the shapes the hosted services use.
#pragma once

#include "http/HttpResponse.h"

#include <QString>

namespace cv::localcloud {

// Identity Toolkit: {"error":{"code":400,"message":"EMAIL_EXISTS","errors":[{"message":
// "EMAIL_EXISTS","domain":"global","reason":"invalid"}]}}
HttpResponse authError(const QString& message);
// Identity Toolkit's answer to a request it cannot read (bad JSON, unknown field, size):
// reason "badRequest" and status INVALID_ARGUMENT.
HttpResponse authBadRequest(const QString& message, int httpStatus = 400);
// Secure Token: {"error":{"code":400,"message":"INVALID_REFRESH_TOKEN","status":"INVALID_ARGUMENT"}}
HttpResponse tokenError(const QString& message);
// Google API status shape, as the document database answers:
// {"error":{"code":403,"message":"...","status":"PERMISSION_DENIED"}}
HttpResponse statusError(int httpStatus, const QString& status, const QString& message);
// 500 INTERNAL; the detail goes to standard error only.
HttpResponse internalError(const char* detail);

} // namespace cv::localcloud
