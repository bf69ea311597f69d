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

    void addPage(QWidget* page);
    void setCurrentIndex(int index);
    int currentIndex() const { return current_; }
    QWidget* widget(int index) const { return pages_.value(index); }
    int count() const { return static_cast<int>(pages_.size()); }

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
