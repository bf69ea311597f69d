/*
 * Builds the feed screen once inside a scrolling column, then updates its widgets in place
 * whenever setInputs arrives. The constructor stacks the eyebrow row with its settings button, the
 * title, the plan pill, the weather card, the notification tile, three news groups and the
 * invitation card. It also connects each control to its action. refresh() restates every text and
 * visibility from inputs_. The costly story cards go through refreshStories(), which waits while
 * the page is hidden and runs from showEvent. Stories are rebuilt only when the language or the
 * preview flag changes.
 */
#include "pages/feed/FeedPage.h"

#include "look/Buttons.h"
#include "look/MaterialIcon.h"
#include "look/PlanPreviewPill.h"
#include "look/ScrollingPage.h"
#include "look/SectionTitle.h"
#include "look/SurfaceCard.h"
#include "look/TextElements.h"
#include "look/Theme.h"
#include "pages/feed/FeedStoryGroups.h"
#include "pages/feed/FeedTexts.h"
#include "pages/feed/NewsGrid.h"
#include "pages/feed/NotificationTile.h"
#include "pages/feed/WeatherCard.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace briefing {

FeedPage::FeedPage(FeedPageActions actions, QWidget* parent) : QWidget(parent), actions_(std::move(actions))
{
    setObjectName(QStringLiteral("feed-page"));
    auto* page = new ScrollingPage(1040, this);
    page->setObjectName(QStringLiteral("feed-scroll"));
    QWidget* body = page->body();
    QVBoxLayout* column = page->column();

    eyebrow_ = new Eyebrow(body);
    eyebrow_->setObjectName(QStringLiteral("feed-eyebrow"));
    settings_ = new IconButton(20, body);
    settings_->setObjectName(QStringLiteral("feed-settings"));
    settings_->setIcon(materialIcon(Glyph::settingsOutline, theme::ink, 22));
    settings_->setIconSize(QSize(22, 22));
    settings_->setFixedSize(40, 40);
    settings_->setCursor(Qt::PointingHandCursor);
    // This makes a circle: the button is a 40-pixel square with a 20-pixel radius. Hover and press
    // replace the white background with theme tints.
    settings_->setStyleSheet(QStringLiteral("QToolButton { background: white; border: 1px solid %1; border-radius: 20px; }"
                                            "QToolButton:hover { background: %2; }"
                                            "QToolButton:pressed { background: %3; }")
                                 .arg(theme::css(theme::border), theme::css(theme::lightOrange), theme::css(theme::accentTint)));
    auto* eyebrowRow = new QHBoxLayout;
    eyebrowRow->setSpacing(12);
    eyebrowRow->addWidget(eyebrow_, 1, Qt::AlignVCenter);
    eyebrowRow->addWidget(settings_, 0, Qt::AlignVCenter);
    column->addLayout(eyebrowRow);

    title_ = new HeroText(body);
    title_->setObjectName(QStringLiteral("feed-title"));
    column->addWidget(title_);
    column->addSpacing(8);

    pill_ = new PlanPreviewPill(body);
    column->addWidget(pill_);
    weather_ = new WeatherCard(body);
    column->addWidget(weather_);
    notifications_ = new NotificationTile(body);
    column->addWidget(notifications_);
    column->addSpacing(12);

    // Each array slot is taken by reference, so the new grid is stored straight into groups_.
    for (NewsGrid*& group : groups_) {
        group = new NewsGrid(body);
        column->addWidget(group);
    }

    invitationTitle_ = new SectionTitle(body);
    invitationTitle_->setObjectName(QStringLiteral("feed-invitation-title"));
    column->addWidget(invitationTitle_);
    invitation_ = new SurfaceCard(body);
    invitation_->setPadding(24);
    invitationHeading_ = makeTextLabel(invitation_, theme::font(18, QFont::Bold), theme::ink);
    invitationHeading_->setObjectName(QStringLiteral("feed-invitation-heading"));
    invitationText_ = new MutedText(invitation_, 15);
    invitationText_->setObjectName(QStringLiteral("feed-invitation-text"));
    explore_ = new OutlinedButton(invitation_);
    explore_->setObjectName(QStringLiteral("feed-explore-plus"));
    explore_->setGlyph(Glyph::lock);
    explore_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    QVBoxLayout* card = invitation_->contentLayout();
    card->setSpacing(8);
    card->addWidget(invitationHeading_);
    card->addWidget(invitationText_);
    card->addSpacing(8);
    card->addWidget(explore_, 0, Qt::AlignLeft);
    column->addWidget(invitation_);
    // The final stretch keeps the content at the top when the viewport is taller than the feed.
    column->addStretch();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(page);

    // Each control only forwards to its action. The page shows nothing new until fresh inputs come
    // back through setInputs.
    connect(settings_, &QToolButton::clicked, this, [this] { runIfSet(actions_.onOpenSettings); });
    connect(explore_, &QPushButton::clicked, this, [this] { runIfSet(actions_.onViewPlus); });
    connect(pill_, &PlanPreviewPill::freeViewChosen, this, [this] { runIfSet(actions_.onReturnToFree); });
    connect(weather_, &WeatherCard::enableWeatherChosen, this, [this] { runIfSet(actions_.onEnableWeather); });
    connect(notifications_, &NotificationTile::enableNotificationsChosen, this,
            [this] { runIfSet(actions_.onEnableNotifications); });
}

void FeedPage::setInputs(FeedPageInputs inputs)
{
    inputs_ = std::move(inputs);
    refresh();
}

void FeedPage::showEvent(QShowEvent* event)
{
    // Stories put off while the page was hidden are filled in before the base handler runs the
    // show.
    if (storiesPending_)
        refreshStories();
    QWidget::showEvent(event);
}

void FeedPage::refresh()
{
    const AppLanguage l = inputs_.language;
    const bool preview = inputs_.isPlusPreview;

    eyebrow_->setText((preview ? FeedTexts::kEyebrowPreview : FeedTexts::kEyebrowFree).in(l));
    settings_->setTip(FeedTexts::kSettings.in(l));
    title_->setText(FeedTexts::kTitle.in(l));

    // The pill's second argument is fixed at true here. Whether the pill appears follows the
    // preview flag alone.
    pill_->setInputs(l, true);
    pill_->setVisible(preview);
    weather_->setInputs(l, inputs_.weatherEnabled);
    notifications_->setInputs(l, inputs_.notificationsEnabled);

    // Twenty cards of text cost a layout each: a feed the page stack keeps hidden fills
    // them in when it is next shown.
    if (isHidden())
        storiesPending_ = true;
    else
        refreshStories();

    // The kicker reads the same in both languages, so it goes in as one plain string instead of a
    // language lookup.
    invitationTitle_->setTexts(FeedTexts::kInvitationKicker.toString(), FeedTexts::kInvitationTitle.in(l));
    invitationHeading_->setText(FeedTexts::kInvitationHeading.in(l));
    invitationText_->setText(FeedTexts::kInvitationText.in(l));
    explore_->setCaption(FeedTexts::kExplorePlus.in(l));
    // The invitation appears only on the Free view and is hidden during the preview.
    invitationTitle_->setVisible(!preview);
    invitation_->setVisible(!preview);
}

void FeedPage::refreshStories()
{
    // The flag is cleared before the early return, so a later show does not retry work that turned
    // out to be unneeded.
    storiesPending_ = false;
    const StoryChoice wanted{inputs_.language, inputs_.isPlusPreview};
    // storiesShown_ starts empty, so the first call always builds. After that, a change to
    // notifications or weather alone returns here without touching the cards.
    if (storiesShown_ == wanted)
        return;
    storiesShown_ = wanted;
    const std::array<StoryGroup, 3> stories = feedStoryGroups(inputs_.language, inputs_.isPlusPreview);
    // groups_ and the result both hold three entries, so index i pairs them. For example, on the
    // Free view with 5, 3 and 2 stories, the groups are numbered from 1, 6 and 9.
    for (std::size_t i = 0; i < groups_.size(); ++i)
        groups_[i]->setInputs(stories[i].items, inputs_.language, stories[i].startNumber);
}

} // namespace briefing
