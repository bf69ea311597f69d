#pragma once

#include "pages/interests/PaintedToggle.h"

namespace briefing {

// One topic of the grid: its label centred in bold, highlighted while the topic is open.
class TopicTile final : public PaintedToggle {
    Q_OBJECT
public:
    static constexpr int kHeight = 56;

    TopicTile(const QString& topic, QWidget* parent = nullptr);

    const QString& topic() const { return topic_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintContent(QPainter& painter, const QRect& inner) override;
    bool captionFits() const override;

private:
    QString topic_;
};

} // namespace briefing
