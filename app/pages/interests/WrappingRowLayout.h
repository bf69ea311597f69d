#pragma once

#include <QLayout>
#include <QList>

namespace briefing {

// Lays its items out left to right and wraps onto a new line when the width runs out,
// with the same space between items and between lines. Hidden items take no room, so
// a pool of chips can show any number of them.
class WrappingRowLayout final : public QLayout {
public:
    explicit WrappingRowLayout(QWidget* parent = nullptr, int spacing = 8);
    ~WrappingRowLayout() override;

    void addItem(QLayoutItem* item) override;
    int count() const override { return static_cast<int>(items_.size()); }
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;

    Qt::Orientations expandingDirections() const override { return {}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    void setGeometry(const QRect& rect) override;

private:
    int arrange(const QRect& rect, bool apply) const;

    QList<QLayoutItem*> items_;
};

} // namespace briefing
