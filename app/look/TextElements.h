#pragma once

#include "look/WrappingLabel.h"

namespace briefing {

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
