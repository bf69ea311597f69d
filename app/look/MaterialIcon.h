#pragma once

#include <QColor>
#include <QIcon>
#include <QString>

namespace briefing {

// The glyphs of the bundled standard icon fonts that the app uses: the filled set by
// their codepoints, the outlined set by kOutlinedSet plus theirs. Each font is read when
// its first glyph is drawn (the first screen draws none of the outlined set).
inline constexpr char32_t kOutlinedSet = 0x10000;
enum class Glyph : char32_t {
    arrowBack = 0xe5c4,
    arrowForward = 0xe5c8,
    badge = 0xea67,
    check = 0xe5ca,
    checkCircle = 0xe86c,
    chevronRight = 0xe5cc,
    close = 0xe5cd,
    edit = 0xe3c9,
    errorOutline = 0xe001,
    language = 0xe894,
    lock = 0xe897,
    lockOutline = 0xe899,
    logout = 0xe9ba,
    markEmailRead = 0xf18c,
    militaryTech = 0xea3f,
    notifications = 0xe7f4,
    notificationsNone = 0xe7f5,
    schedule = 0xe8b5,
    send = 0xe163,
    translate = 0xe8e2,
    tune = 0xe429,
    wbSunny = 0xe430,
    workspacePremium = 0xe7af,
    // Outlined.
    settingsOutline = 0x1e8b8,
    wbSunnyOutline = 0x1e430,
};

// The glyph's character in its own font.
QString glyphText(Glyph glyph);
bool isOutlined(Glyph glyph);
// The glyph drawn in one colour, for buttons and labels.
QIcon materialIcon(Glyph glyph, const QColor& colour, int pixelSize = 20);

} // namespace briefing
