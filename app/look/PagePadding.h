#pragma once

#include <QWidget>

namespace briefing {

// The page column for an available width: side padding 40 from 720 up, else 24; the
// padded column is never wider than maxContentWidth and is centred.
struct PageColumn {
    int padding = 0;
    int columnWidth = 0; // padding included
    int contentWidth = 0;
    int contentLeft = 0;
};
PageColumn pageColumn(int availableWidth, qreal maxContentWidth);

// Lays its one child (the page's body) out in the page column, applied afresh on every
// layout; the child keeps the full height.
class PagePadding final : public QWidget {
    Q_OBJECT
public:
    PagePadding(QWidget* content, qreal maxContentWidth, QWidget* parent = nullptr);

    QWidget* content() const { return content_; }
    qreal maxContentWidth() const { return maxContentWidth_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;

private:
    void place();

    QWidget* content_;
    qreal maxContentWidth_;
};

} // namespace briefing
