/*
 * Builds the what_ text once, as "code: message", or the bare code when there is no message.
 */
#include <corvalind/cloud/CloudError.h>

namespace cv::cloud {

CloudError::CloudError(QString code, std::optional<QString> message)
    : code_(std::move(code)), message_(std::move(message)),
      what_((message_ ? code_ + QStringLiteral(": ") + *message_ : code_).toStdString())
{
}

} // namespace cv::cloud
