#include "look/MaterialIcon.h"

#include <QImage>
#include <QPixmap>

#include <gtest/gtest.h>

using briefing::Glyph;

namespace {

int inkedPixels(Glyph glyph)
{
    const QImage image = briefing::materialIcon(glyph, Qt::black, 48).pixmap(48, 48).toImage();
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            count += qAlpha(image.pixel(x, y)) > 128;
    }
    return count;
}

// The outlined forms come from their own bundled font: drawn, and lighter than the
// filled form of the same icon.
TEST(MaterialIcon, TheOutlinedSunIsDrawnAsAnOutline)
{
    const int outline = inkedPixels(Glyph::wbSunnyOutline);
    const int filled = inkedPixels(Glyph::wbSunny);
    EXPECT_GT(outline, 100);
    EXPECT_LT(outline, filled * 3 / 4);
}

TEST(MaterialIcon, TheOutlinedGearIsDrawn)
{
    EXPECT_GT(inkedPixels(Glyph::settingsOutline), 100);
}

} // namespace
