/*
 * Implements a line edit with an eye button placed inside its right end. Pressing the button emits
 * visibilityToggled. setInputs then sets the echo mode and the icon from the obscured flag. The
 * text margin and placeEye keep typed text clear of the button.
 */
#include "pages/account/PasswordField.h"

#include "look/Buttons.h"
#include "look/PackagedImage.h"
#include "look/Theme.h"

#include <QIcon>

namespace briefing {

namespace {
constexpr int kEyeSize = 32;
constexpr int kEyeInset = 4;
} // namespace

// The eye button is a child of the field, so it is drawn over the field and moves with it.
PasswordField::PasswordField(QWidget* parent) : QLineEdit(parent), eye_(new IconButton(8, this))
{
    eye_->setCursor(Qt::PointingHandCursor);
    eye_->setFixedSize(kEyeSize, kEyeSize);
    eye_->setIconSize(QSize(20, 20));
    eye_->setStyleSheet(QStringLiteral("QToolButton { background: %1; border: none; border-radius: 8px; }"
                                       "QToolButton:hover { background: %2; }")
                            .arg(theme::css(theme::lightOrange), theme::css(theme::accentTint)));
    // Typed text stops short of the button.
    setTextMargins(0, 0, kEyeSize + kEyeInset, 0);
    connect(eye_, &QToolButton::clicked, this, &PasswordField::visibilityToggled);
}

void PasswordField::setInputs(bool obscured, const QString& toggleTip)
{
    // The tip is updated on every call, because the language can change even when the flag does
    // not.
    eye_->setTip(toggleTip);
    // obscured_ starts empty, so the first call always sets the echo mode and the icon.
    if (obscured_ == obscured)
        return;
    obscured_ = obscured;
    setEchoMode(obscured ? QLineEdit::Password : QLineEdit::Normal);
    eye_->setIcon(
        packagedIcon(obscured ? QStringLiteral(":/assets/password_eye_off.png") : QStringLiteral(":/assets/password_eye.png")));
}

void PasswordField::resizeEvent(QResizeEvent* event)
{
    QLineEdit::resizeEvent(event);
    placeEye();
}

void PasswordField::placeEye()
{
    // For example, a field 300 wide and 44 high puts the button at x 264, y 6.
    eye_->move(width() - kEyeSize - kEyeInset, (height() - kEyeSize) / 2);
}

} // namespace briefing
