#pragma once

#include <QColor>
#include <QFont>
#include <QSize>
#include <QString>

class QWidget;

namespace briefing::theme {

// The accent colour, also the seed of the app's colour scheme.
inline const QColor accent{0xF1, 0x5A, 0x24};
inline const QColor pageBackground{0xFF, 0xF8, 0xEE};
inline const QColor ink{0x2A, 0x1F, 0x1A};
inline const QColor muted{0x7B, 0x6B, 0x61};
inline const QColor border{0xEC, 0xDF, 0xD3};
inline const QColor accentTint{0xFD, 0xEC, 0xE4};
inline const QColor lightOrange{0xFF, 0xF0, 0xE6};
inline const QColor lightGreen{0xE7, 0xF5, 0xEA};
inline const QColor success{0x2E, 0x7D, 0x32};
inline const QColor nearBlack{0x1F, 0x1A, 0x17};
inline const QColor lightAccentOnDark{0xFF, 0xB5, 0x8F};
inline const QColor error{0xC6, 0x28, 0x28};

// The smallest window at which every page stays whole: three topic tiles to a row with
// their labels, the plan note's button beside its text, the limit sheet in full.
inline constexpr QSize minimumWindowSize{480, 420};

// The text face: Japanese forms of kanji first, then the generic sans face.
QFont baseFont(qreal pointSize = 10.5);
QFont font(int pixelSize, int weight = QFont::Normal);

// The width a text takes in a font, rounded up: what an ellipsis-cutting measure needs to
// see the whole text fit.
int textWidth(const QFont& font, const QString& text);

// Colours, fonts and the style sheet of the app's whole widget tree.
void applyTo(QWidget& root);

// #RRGGBB or rgba(...) text for style sheets.
QString css(const QColor& colour);

} // namespace briefing::theme
