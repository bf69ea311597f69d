#include "shell/PageStack.h"

#include <QApplication>
#include <QFocusEvent>

namespace briefing {

namespace {

// The control a page is entered at: the one it names as its focus proxy, else its first
// control in Tab order. Never the page itself, which has no name to announce.
QWidget* arrivalControl(QWidget* page)
{
    if (QWidget* named = page->focusProxy())
        return named;
    for (QWidget* w = page->nextInFocusChain(); w && w != page && page->isAncestorOf(w); w = w->nextInFocusChain()) {
        if ((w->focusPolicy() & Qt::TabFocus) && !w->focusProxy() && w->isEnabled() && w->isVisibleTo(page))
            return w;
    }
    return nullptr;
}

} // namespace

PageStack::PageStack(QWidget* parent) : QWidget(parent) {}

void PageStack::setPage(int index, QWidget* page)
{
    // A page made here already: moving it in again would only style it a second time.
    if (page->parentWidget() != this)
        page->setParent(this);
    page->hide();
    if (pages_.size() <= index)
        pages_.resize(index + 1);
    pages_[index] = page;
}

void PageStack::setCurrentIndex(int index)
{
    if (index == current_ || index < 0 || index >= pages_.size() || !pages_[index])
        return;
    QWidget* previous = pages_.value(current_);
    QWidget* next = pages_[index];
    current_ = index;
    next->setGeometry(rect());
    next->show();
    // Focus that was on the page being left, or on nothing in particular, moves to the
    // new page's first control.
    if (previous) {
        QWidget* focused = QApplication::focusWidget();
        if (!focused || focused == this || previous->isAncestorOf(focused) || focused->isAncestorOf(this))
            enterCurrentPage(Qt::OtherFocusReason);
        previous->hide();
    }
}

void PageStack::enterCurrentPage(Qt::FocusReason reason)
{
    QWidget* page = pages_.value(current_);
    if (QWidget* control = page ? arrivalControl(page) : nullptr)
        control->setFocus(reason);
}

void PageStack::focusInEvent(QFocusEvent* event)
{
    // The app's containers hand their focus down to here: pass it on to a control.
    enterCurrentPage(event->reason());
}

void PageStack::resizeEvent(QResizeEvent*)
{
    if (QWidget* page = pages_.value(current_))
        page->setGeometry(rect());
}

} // namespace briefing
