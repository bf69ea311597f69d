#pragma once

#include "look/MaterialIcon.h"

#include <QColor>
#include <QPixmap>

namespace briefing {

// A glyph centred in a filled circle, for the leading icons of the feed's tiles.
QPixmap iconBadge(Glyph glyph, const QColor& glyphColour, const QColor& circleColour, int diameter, int glyphSize);

} // namespace briefing
