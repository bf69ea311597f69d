#pragma once

#include "NativeError.h"
#include "rest/RestResponse.h"

#include <QString>

namespace cv::cloud::native {

// The authentication client's code for a backend message such as "EMAIL_EXISTS" or
// "WEAK_PASSWORD : Password should be at least 6 characters" (its first word decides);
// "internal-error" for a message the table does not know.
QString authCodeForMessage(const QString& backendMessage);

// The error that an auth call answers for a response that is not a success: the code of
// the backend's message (with its " : detail" as the message), internal-error with the
// backend's message for a message the table does not know. Without an answer
// (network-request-failed) or without a backend message (internal-error) there is no
// message: the reader can do nothing about either.
NativeError authFailure(const RestResponse& response);

// The same for the document database: the error's status in lower case with hyphens
// ("PERMISSION_DENIED" -> "permission-denied"), else a code for the HTTP status;
// unavailable, with no message, without an answer.
NativeError documentsFailure(const RestResponse& response);

} // namespace cv::cloud::native
