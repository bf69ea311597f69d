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

// Lays its one child out in a centred column, applied afresh on every layout; the child
// keeps the full height. As the page column (the page's body) it pads the sides by the
// width rule and is worked out from the width of the whole page area, which may be wider
// than this widget (a scroll bar beside it). Without side padding it narrows a body
// inside the page column to maxContentWidth.
class PagePadding final : public QWidget {
    Q_OBJECT
public:
    enum class Sides { padded, unpadded };

    PagePadding(QWidget* content, qreal maxContentWidth, Sides sides = Sides::padded, QWidget* parent = nullptr);

    QWidget* content() const { return content_; }
    qreal maxContentWidth() const { return maxContentWidth_; }
    // The width of the page area; 0: this widget's own width.
    void setPageWidth(int width);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;

private:
    void place();
    PageColumn column(int ownWidth) const;

    QWidget* content_;
    qreal maxContentWidth_;
    Sides sides_;
    int pageWidth_ = 0;
};

} // namespace briefing
