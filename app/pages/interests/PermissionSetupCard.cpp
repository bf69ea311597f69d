/*
 * Builds the setup card with its two demonstration buttons and maps two flags onto each button's
 * glyph, caption and enabled state. A click only emits enableNotificationsChosen or
 * enableWeatherChosen and changes nothing on the card. A button shows as enabled only after
 * setInputs is called again with its flag set to true.
 */
#include "pages/interests/PermissionSetupCard.h"

#include "look/Buttons.h"
#include "look/SurfaceCard.h"
#include "look/TextElements.h"
#include "pages/interests/InterestsTexts.h"
#include "pages/interests/WrappingRowLayout.h"

#include <QVBoxLayout>

namespace briefing {

PermissionSetupCard::PermissionSetupCard(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("permission-setup-card"));
    auto* card = new SurfaceCard(this);
    title_ = new FieldLabel(card);
    line_ = new MutedText(card, 13);
    auto* buttons = new QWidget(card);
    notifications_ = new OutlinedButton(buttons);
    notifications_->setObjectName(QStringLiteral("setup-notifications"));
    notifications_->setCompact(true);
    weather_ = new OutlinedButton(buttons);
    weather_->setObjectName(QStringLiteral("setup-weather"));
    weather_->setCompact(true);
    note_ = new MutedText(card, 12);

    // Both buttons sit in the WrappingRowLayout of their own container, with 8 between them.
    auto* row = new WrappingRowLayout(buttons, 8);
    row->addWidget(notifications_);
    row->addWidget(weather_);
    QVBoxLayout* column = card->contentLayout();
    column->setSpacing(8);
    column->addWidget(title_);
    column->addWidget(line_);
    column->addSpacing(4);
    column->addWidget(buttons);
    column->addSpacing(2);
    column->addWidget(note_);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(card);

    // Each click is forwarded as a signal that carries no arguments; the checked flag from clicked
    // is dropped.
    connect(notifications_, &QPushButton::clicked, this, &PermissionSetupCard::enableNotificationsChosen);
    connect(weather_, &QPushButton::clicked, this, &PermissionSetupCard::enableWeatherChosen);
}

void PermissionSetupCard::setInputs(AppLanguage l, bool notificationsEnabled, bool weatherEnabled)
{
    title_->setText(InterestsTexts::kSetupTitle.in(l));
    line_->setText(InterestsTexts::kSetupLine.in(l));
    notifications_->setGlyph(notificationsEnabled ? Glyph::check : Glyph::notificationsNone);
    notifications_->setCaption(
        (notificationsEnabled ? InterestsTexts::kNotificationsEnabled : InterestsTexts::kAllowNotifications).in(l));
    // Once its flag is true, the button is disabled and can no longer emit clicked, so each signal
    // fires only until the caller turns its flag on.
    notifications_->setEnabled(!notificationsEnabled);
    weather_->setGlyph(weatherEnabled ? Glyph::check : Glyph::wbSunnyOutline);
    weather_->setCaption((weatherEnabled ? InterestsTexts::kWeatherEnabled : InterestsTexts::kShowWeather).in(l));
    weather_->setEnabled(!weatherEnabled);
    // The note text stays the same whatever the flags are.
    note_->setText(InterestsTexts::kSetupNote.in(l));
}

} // namespace briefing
