#include "pages/interests/InterestsPage.h"

#include "look/Buttons.h"
#include "look/ScrollingPage.h"

#include <QVBoxLayout>

namespace briefing {

InterestsPage::InterestsPage(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("interests-page"));
    auto* page = new ScrollingPage(1040, this);
    QWidget* body = page->body();
    back_ = new LargeBackButton(body);
    back_->setObjectName(QStringLiteral("interests-back"));
    planNoteButton_ = new TextButton(body);
    planNoteButton_->setObjectName(QStringLiteral("interests-plan-note-button"));
    notifications_ = new OutlinedButton(body);
    notifications_->setObjectName(QStringLiteral("setup-notifications"));
    weather_ = new OutlinedButton(body);
    weather_->setObjectName(QStringLiteral("setup-weather"));
    viewNews_ = new PrimaryButton(body);
    viewNews_->setObjectName(QStringLiteral("interests-view-news"));
    skip_ = new OutlinedButton(body);
    skip_->setObjectName(QStringLiteral("interests-skip"));
    skip_->setGlyph(Glyph::arrowForward);

    page->column()->addWidget(back_, 0, Qt::AlignLeft);
    page->column()->addWidget(planNoteButton_, 0, Qt::AlignLeft);
    page->column()->addWidget(notifications_, 0, Qt::AlignLeft);
    page->column()->addWidget(weather_, 0, Qt::AlignLeft);
    page->column()->addWidget(viewNews_);
    page->column()->addWidget(skip_);
    page->column()->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(page);

    connect(back_, &QPushButton::clicked, this, [this] { fireIfSet(inputs_.onBack); });
    connect(planNoteButton_, &QPushButton::clicked, this, [this] {
        fireIfSet(inputs_.isPlusPreview ? inputs_.onReturnToFree : inputs_.onViewPlus);
    });
    connect(notifications_, &QPushButton::clicked, this, [this] { fireIfSet(inputs_.onEnableNotifications); });
    connect(weather_, &QPushButton::clicked, this, [this] { fireIfSet(inputs_.onEnableWeather); });
    connect(viewNews_, &QPushButton::clicked, this, [this] { fireIfSet(inputs_.onViewNews); });
    connect(skip_, &QPushButton::clicked, this, [this] { fireIfSet(inputs_.onViewNews); });
}

void InterestsPage::setInputs(InterestsPageInputs inputs)
{
    inputs_ = std::move(inputs);
    const AppLanguage l = inputs_.language;
    back_->setCaption(tr2(l, QStringLiteral("戻る"), QStringLiteral("Back")));
    planNoteButton_->setCaption(inputs_.isPlusPreview ? tr2(l, QStringLiteral("Free表示に戻す"), QStringLiteral("Return to Free view"))
                                                      : tr2(l, QStringLiteral("Plusを見る"), QStringLiteral("View Plus")));
    notifications_->setCaption(inputs_.notificationsEnabled
                                   ? tr2(l, QStringLiteral("通知を許可済み"), QStringLiteral("Notifications enabled"))
                                   : tr2(l, QStringLiteral("ニュースの通知を許可"), QStringLiteral("Allow briefing notifications")));
    notifications_->setEnabled(!inputs_.notificationsEnabled);
    weather_->setCaption(inputs_.weatherEnabled ? tr2(l, QStringLiteral("天気表示を許可済み"), QStringLiteral("Weather enabled"))
                                                : tr2(l, QStringLiteral("現在地の天気を表示"), QStringLiteral("Show local weather")));
    weather_->setEnabled(!inputs_.weatherEnabled);
    viewNews_->setCaption(tr2(l, QStringLiteral("選んだ話題でニュースを見る"), QStringLiteral("View news with these interests")));
    skip_->setCaption(tr2(l, QStringLiteral("今は選ばず、ニュースを見る"), QStringLiteral("Skip for now and view news")));
}

} // namespace briefing
