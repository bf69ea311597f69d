#pragma once

#include <QScrollArea>

class QVBoxLayout;

namespace briefing {

class PagePadding;

// A page body that scrolls vertically inside the page column (PagePadding).
class ScrollingPage : public QScrollArea {
    Q_OBJECT
public:
    explicit ScrollingPage(qreal maxContentWidth, QWidget* parent = nullptr);

    // The column's layout, top to bottom.
    QVBoxLayout* column() const { return column_; }
    // For a body narrower than the page column: a column at most maxWidth wide, centred
    // in it, with room below; returns its layout.
    QVBoxLayout* addCentredColumn(int maxWidth);
    QWidget* body() const { return body_; }
    PagePadding* padding() const { return padding_; }

protected:
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    bool layoutDeferred_ = false;
    QWidget* body_;
    QVBoxLayout* column_;
    PagePadding* padding_;
};

} // namespace briefing
