#pragma once

#include "look/MaterialIcon.h"

#include <QPushButton>
#include <QToolButton>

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

protected:
    void paintEvent(QPaintEvent* event) override;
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
    void paintEvent(QPaintEvent* event) override;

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

protected:
    void paintEvent(QPaintEvent* event) override;
};

// A button that shows only an icon; its tooltip text is also its accessible name.
class IconButton final : public QToolButton {
    Q_OBJECT
public:
    // radius: of the look its style sheet gives it, for the focus ring.
    explicit IconButton(int radius, QWidget* parent = nullptr);
    void setTip(const QString& tip);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int radius_;
};

} // namespace briefing
