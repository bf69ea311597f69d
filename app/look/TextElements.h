#pragma once

#include "look/WrappingLabel.h"

class QColor;
class QFont;

namespace briefing {

// Plain text in one font and colour, wrapped over as many lines as it needs or kept to
// one line.
enum class TextLines { wrapped, one };
void setTextLook(QLabel& label, const QFont& font, const QColor& colour, TextLines lines = TextLines::wrapped);
// A label with that look; a wrapped one remembers its heights.
QLabel* makeTextLabel(QWidget* parent, const QFont& font, const QColor& colour, TextLines lines = TextLines::wrapped);
// The colour alone, for a label whose colour follows a state.
void setTextColour(QLabel& label, const QColor& colour);
// A kicker's face: small, heavy and letter-spaced.
QFont kickerFont();

// A short kicker above a page's title: small, heavy, letter-spaced, in the accent colour.
class Eyebrow final : public WrappingLabel {
    Q_OBJECT
public:
    explicit Eyebrow(QWidget* parent = nullptr);
};

// A page's title: very large and heavy; a line break gives two lines.
class HeroText final : public WrappingLabel {
    Q_OBJECT
public:
    explicit HeroText(QWidget* parent = nullptr);
    void setPixelSize(int size);
};

// A muted paragraph under a title, with room below it.
class DescriptionText final : public WrappingLabel {
    Q_OBJECT
public:
    explicit DescriptionText(QWidget* parent = nullptr);
};

// A small heavy label above a field or a group of controls.
class FieldLabel final : public WrappingLabel {
    Q_OBJECT
public:
    explicit FieldLabel(QWidget* parent = nullptr);
};

// Small grey text for notes and second lines.
class MutedText final : public WrappingLabel {
    Q_OBJECT
public:
    explicit MutedText(QWidget* parent = nullptr, int pixelSize = 13);
};

} // namespace briefing
