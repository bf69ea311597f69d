#pragma once

#include <corvalind/engine/AppBinding.h>

#include <QCborMap>
#include <QCborValue>
#include <QCoroTask>

namespace cv::cloud::detail {

enum class ErrorKind { cloud, auth };

// Sends one call on a channel and waits for its reply on the event loop. An error
// reply becomes an AuthError (kind Auth) or a CloudError; a message to a channel that
// no plugin handles is always a CloudError.
QCoro::Task<QCborValue> callChannel(engine::AppMessenger& messenger, const char* channel, QString method, QCborMap args,
                                    ErrorKind kind);

} // namespace cv::cloud::detail
