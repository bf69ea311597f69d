#pragma once

#include "look/MaterialIcon.h"

#include <QPushButton>

#include <functional>
#include <optional>

namespace briefing {

// Sets a button's visible text as given ('&' is not a shortcut marker here) and its
// accessible name to the same text.
void setButtonCaption(QAbstractButton& button, const QString& caption);

// The page's main action: filled in the accent colour, heavy white caption, as wide as
// the column. Disabled, it ignores presses and fades to the accent at 35 %.
class PrimaryButton final : public QPushButton {
    Q_OBJECT
public:
    explicit PrimaryButton(QWidget* parent = nullptr);
    void setCaption(const QString& caption) { setButtonCaption(*this, caption); }
    void setDisabledLook(bool disabled) { setEnabled(!disabled); }
};

// An outlined button with an optional leading icon.
class OutlinedButton : public QPushButton {
    Q_OBJECT
public:
    explicit OutlinedButton(QWidget* parent = nullptr);
    void setCaption(const QString& caption) { setButtonCaption(*this, caption); }
    void setGlyph(std::optional<Glyph> glyph);
    // The toolkit's compact density: less height and inner space.
    void setCompact(bool compact);

protected:
    void changeEvent(QEvent* event) override;

private:
    void updateIcon();
    std::optional<Glyph> glyph_;
};

// A back arrow before a heavy caption, sitting at the start of the column.
class LargeBackButton final : public OutlinedButton {
    Q_OBJECT
public:
    explicit LargeBackButton(QWidget* parent = nullptr);
};

// A flat button with accent text.
class TextButton final : public QPushButton {
    Q_OBJECT
public:
    explicit TextButton(QWidget* parent = nullptr);
    void setCaption(const QString& caption) { setButtonCaption(*this, caption); }
    // Text colour on dark backgrounds.
    void setTextColour(const QColor& colour);
};

} // namespace briefing
