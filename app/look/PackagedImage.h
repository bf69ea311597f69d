#pragma once

#include <QIcon>
#include <QImage>
#include <QString>

namespace briefing {

// An image packaged with the app (a PNG file among its resources), read as PNG outright:
// left to guess the format, Qt first loads every image plugin it has (SVG, GIF, JPEG,
// …) to ask each whether it reads the file, which costs the first frame time and memory.
QImage packagedImage(const QString& path);
QIcon packagedIcon(const QString& path);

} // namespace briefing
