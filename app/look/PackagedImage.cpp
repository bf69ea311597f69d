/*
 * Reads resource images with the PNG reader only, with format detection off; a read that fails
 * gives a null image, and packagedIcon wraps the result in an icon.
 */
#include "look/PackagedImage.h"

#include <QImageReader>
#include <QPixmap>

namespace briefing {

QImage packagedImage(const QString& path)
{
    QImageReader reader(path, QByteArrayLiteral("png"));
    reader.setAutoDetectImageFormat(false);
    return reader.read();
}

QIcon packagedIcon(const QString& path)
{
    return QIcon(QPixmap::fromImage(packagedImage(path)));
}

} // namespace briefing
