#pragma once

#include <QList>
#include <QWidget>

namespace briefing {

// Holds every page for the whole run and shows only the current one, filling the stack.
// Unlike a stacked layout it never asks the hidden pages for their sizes, so pages that
// are not shown cost no layout work.
class PageStack final : public QWidget {
    Q_OBJECT
public:
    explicit PageStack(QWidget* parent = nullptr);

    // Puts a page in its slot; slots may be filled in any order. The page stays hidden
    // until it is made current.
    void setPage(int index, QWidget* page);
    void setCurrentIndex(int index);
    int currentIndex() const { return current_; }
    // Null for a slot not filled yet.
    QWidget* widget(int index) const { return pages_.value(index); }

    // The window, not the pages, decides the size: every page scrolls.
    QSize sizeHint() const override { return QSize(960, 600); }
    QSize minimumSizeHint() const override { return QSize(0, 0); }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    void enterCurrentPage(Qt::FocusReason reason);

    QList<QWidget*> pages_;
    int current_ = -1;
};

} // namespace briefing
