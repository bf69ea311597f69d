#pragma once

#include <QString>

class QWidget;

namespace cv::test {

// Saves what the widget's window shows as a PNG named name.png in the screenshot folder:
// $CORVALIND_SCREENSHOT_DIR, else screenshots/ in the build tree. Returns the path, or
// an empty text when it could not be written.
QString saveScreenshot(QWidget* widget, const QString& name);

} // namespace cv::test
