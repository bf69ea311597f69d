// The short two-language page answered when a verification link is opened.
#pragma once

#include <QByteArray>
#include <QString>

namespace cv::localcloud {

QByteArray verificationSucceededPage(const QString& email);
QByteArray verificationFailedPage();

} // namespace cv::localcloud
