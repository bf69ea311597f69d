/*
 * Saves a PNG of the widget's whole window into CORVALIND_SCREENSHOT_DIR, or into the built-in
 * default folder when that is unset or empty. Returns the file's path, or an empty string when
 * saving fails.
 */
#include "support/Screenshot.h"

#include <QCoreApplication>
#include <QDir>
#include <QLayout>
#include <QPixmap>
#include <QWidget>

namespace cv::test {

QString saveScreenshot(QWidget* widget, const QString& name)
{
    QString folder = qEnvironmentVariable("CORVALIND_SCREENSHOT_DIR");
    if (folder.isEmpty())
        folder = QStringLiteral(CORVALIND_DEFAULT_SCREENSHOT_DIR);
    QDir().mkpath(folder);
    QWidget* window = widget->window();
    // Polishing and activating the layout first gives the window its final styles and sizes, even
    // if it has never been shown.
    window->ensurePolished();
    if (window->layout())
        window->layout()->activate();
    const QPixmap picture = window->grab();
    const QString path = QDir(folder).filePath(name + QStringLiteral(".png"));
    return picture.save(path, "PNG") ? path : QString();
}

} // namespace cv::test
