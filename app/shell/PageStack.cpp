#include "shell/PageStack.h"

#include <QApplication>

namespace briefing {

PageStack::PageStack(QWidget* parent)
    : QWidget(parent)
{
}

void PageStack::addPage(QWidget* page)
{
    page->setParent(this);
    page->hide();
    pages_.append(page);
    if (current_ < 0)
        setCurrentIndex(0);
}

void PageStack::setCurrentIndex(int index)
{
    if (index == current_ || index < 0 || index >= pages_.size())
        return;
    QWidget* previous = pages_.value(current_);
    QWidget* next = pages_[index];
    current_ = index;
    next->setGeometry(rect());
    next->show();
    // The page being left keeps the focus only if it no longer matters.
    if (previous) {
        if (previous->isAncestorOf(QApplication::focusWidget()))
            next->setFocus();
        previous->hide();
    }
}

void PageStack::resizeEvent(QResizeEvent*)
{
    if (QWidget* page = pages_.value(current_))
        page->setGeometry(rect());
}

} // namespace briefing
