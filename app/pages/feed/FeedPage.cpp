#include "pages/feed/FeedPage.h"

#include "look/Buttons.h"
#include "look/MaterialIcon.h"
#include "look/ScrollingPage.h"
#include "look/Theme.h"
#include "pages/feed/PlanPreviewPill.h"

#include <QToolButton>
#include <QVBoxLayout>

namespace briefing {

FeedPage::FeedPage(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("feed-page"));
    auto* page = new ScrollingPage(1040, this);
    QWidget* body = page->body();
    settings_ = new QToolButton(body);
    settings_->setObjectName(QStringLiteral("feed-settings"));
    settings_->setIcon(materialIcon(Glyph::settings, theme::ink, 24));
    pill_ = new PlanPreviewPill(body);
    notificationTile_ = new OutlinedButton(body);
    notificationTile_->setObjectName(QStringLiteral("feed-notification-tile"));
    allowWeather_ = new TextButton(body);
    allowWeather_->setObjectName(QStringLiteral("weather-allow"));
    explore_ = new OutlinedButton(body);
    explore_->setObjectName(QStringLiteral("feed-explore-plus"));
    explore_->setGlyph(Glyph::lock);

    for (QWidget* w : std::initializer_list<QWidget*>{settings_, pill_, notificationTile_, allowWeather_, explore_})
        page->column()->addWidget(w, 0, Qt::AlignLeft);
    page->column()->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(page);

    connect(settings_, &QToolButton::clicked, this, [this] { fireIfSet(inputs_.onOpenSettings); });
    connect(notificationTile_, &QPushButton::clicked, this, [this] {
        if (!inputs_.notificationsEnabled)
            fireIfSet(inputs_.onEnableNotifications);
    });
    connect(allowWeather_, &QPushButton::clicked, this, [this] { fireIfSet(inputs_.onEnableWeather); });
    connect(explore_, &QPushButton::clicked, this, [this] { fireIfSet(inputs_.onViewPlus); });
}

void FeedPage::setInputs(FeedPageInputs inputs)
{
    inputs_ = std::move(inputs);
    const AppLanguage l = inputs_.language;
    const QString settingsTip = tr2(l, QStringLiteral("設定"), QStringLiteral("Settings"));
    settings_->setToolTip(settingsTip);
    settings_->setAccessibleName(settingsTip);
    pill_->setInputs(l, [this] { fireIfSet(inputs_.onReturnToFree); });
    pill_->setVisible(inputs_.isPlusPreview);
    notificationTile_->setCaption(inputs_.notificationsEnabled
                                      ? tr2(l, QStringLiteral("通知を許可しました"), QStringLiteral("Notifications enabled"))
                                      : tr2(l, QStringLiteral("モーニングニュースの通知を許可する"), QStringLiteral("Enable morning briefing notifications")));
    allowWeather_->setCaption(tr2(l, QStringLiteral("許可する"), QStringLiteral("Allow")));
    allowWeather_->setVisible(!inputs_.weatherEnabled);
    explore_->setCaption(tr2(l, QStringLiteral("Corvalind+の内容を見る"), QStringLiteral("Explore Corvalind+")));
    explore_->setVisible(!inputs_.isPlusPreview);
}

} // namespace briefing
