/*
 * Builds a card with an icon badge, a title and text column and an allow button in one row, and
 * forwards the button's click as enableWeatherChosen. setInputs picks the on or off texts from the
 * weather flag and hides the button once weather is on. The card never changes that flag itself;
 * its owner must call setInputs again.
 */
#include "pages/feed/WeatherCard.h"

#include "look/Buttons.h"
#include "look/SurfaceCard.h"
#include "look/TextElements.h"
#include "look/Theme.h"
#include "pages/feed/FeedTexts.h"
#include "pages/feed/IconBadge.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace briefing {

WeatherCard::WeatherCard(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("weather-card"));
    auto* card = new SurfaceCard(this);
    card->setPadding(16);

    icon_ = new QLabel(card);
    // The badge is drawn at 40, the same as the fixed size of the label below.
    icon_->setPixmap(iconBadge(Glyph::wbSunny, theme::accent, theme::lightOrange, 40, 24));
    icon_->setFixedSize(40, 40);
    title_ = makeTextLabel(card, theme::font(16, QFont::Bold), theme::ink);
    title_->setObjectName(QStringLiteral("weather-title"));
    text_ = new MutedText(card, 13);
    text_->setObjectName(QStringLiteral("weather-text"));
    allow_ = new TextButton(card);
    allow_->setObjectName(QStringLiteral("weather-allow"));

    auto* lines = new QVBoxLayout;
    lines->setSpacing(2);
    lines->addWidget(title_);
    lines->addWidget(text_);
    auto* row = new QHBoxLayout;
    row->setSpacing(16);
    row->addWidget(icon_, 0, Qt::AlignVCenter);
    // Stretch 1 gives the text column all the spare width, so the icon and the button keep their
    // natural size.
    row->addLayout(lines, 1);
    row->addWidget(allow_, 0, Qt::AlignVCenter);
    card->contentLayout()->addLayout(row);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(card);

    connect(allow_, &QPushButton::clicked, this, &WeatherCard::enableWeatherChosen);
}

void WeatherCard::setInputs(AppLanguage language, bool weatherEnabled)
{
    const AppLanguage l = language;
    if (weatherEnabled) {
        title_->setText(FeedTexts::kWeatherOnTitle.in(l));
        text_->setText(FeedTexts::kWeatherOnText.in(l));
    } else {
        title_->setText(FeedTexts::kWeatherOffTitle.in(l));
        text_->setText(FeedTexts::kWeatherOffText.in(l));
    }
    // The caption is set even while the button is hidden, so it is already in the right language
    // if weather is turned off again.
    allow_->setCaption(FeedTexts::kAllowWeather.in(l));
    allow_->setVisible(!weatherEnabled);
}

} // namespace briefing
