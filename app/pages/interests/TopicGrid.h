#pragma once

#include "look/AppLanguage.h"

#include <QWidget>

#include <optional>

namespace briefing {

class TopicTile;

// The six topics in three columns at every width, 9 apart both ways. It shows which
// topic is open, not which are selected.
class TopicGrid final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kColumns = 3;
    static constexpr int kSpacing = 9;

    explicit TopicGrid(QWidget* parent = nullptr);

    void setInputs(AppLanguage language, const std::optional<QString>& openTopic);
    const QList<TopicTile*>& tiles() const { return tiles_; }

signals:
    void tapped(const QString& topic);

private:
    QList<TopicTile*> tiles_;
};

} // namespace briefing
