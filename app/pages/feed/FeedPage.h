#pragma once

#include "look/AppLanguage.h"
#include "support/Actions.h"

#include <QWidget>

#include <array>
#include <optional>

class QLabel;

namespace briefing {

class Eyebrow;
class HeroText;
class IconButton;
class NewsGrid;
class NotificationTile;
class OutlinedButton;
class PlanPreviewPill;
class SectionTitle;
class SurfaceCard;
class WeatherCard;

struct FeedPageInputs {
    AppLanguage language = AppLanguage::ja;
    bool notificationsEnabled = false;
    bool weatherEnabled = false;
    bool isPlusPreview = false;
};

struct FeedPageActions {
    Action onReturnToFree;
    Action onEnableNotifications;
    Action onEnableWeather;
    Action onViewPlus;
    Action onOpenSettings;
};

// Screen 2: the morning briefing. It holds no state: everything it shows follows its
// inputs, and its widgets are made once and updated in place.
class FeedPage final : public QWidget {
    Q_OBJECT
public:
    explicit FeedPage(FeedPageActions actions, QWidget* parent = nullptr);
    void setInputs(FeedPageInputs inputs);

protected:
    void showEvent(QShowEvent* event) override;

private:
    // The stories the groups show follow these two inputs alone.
    struct StoryChoice {
        AppLanguage language;
        bool isPlusPreview;
        friend bool operator==(const StoryChoice&, const StoryChoice&) = default;
    };

    void refresh();
    void refreshStories();

    const FeedPageActions actions_;
    FeedPageInputs inputs_;
    std::optional<StoryChoice> storiesShown_;
    bool storiesPending_ = false;
    Eyebrow* eyebrow_;
    IconButton* settings_;
    HeroText* title_;
    PlanPreviewPill* pill_;
    WeatherCard* weather_;
    NotificationTile* notifications_;
    std::array<NewsGrid*, 3> groups_;
    SectionTitle* invitationTitle_;
    SurfaceCard* invitation_;
    QLabel* invitationHeading_;
    QLabel* invitationText_;
    OutlinedButton* explore_;
};

} // namespace briefing
