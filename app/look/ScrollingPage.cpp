#include "look/ScrollingPage.h"

#include "look/PagePadding.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QEvent>
#include <QVBoxLayout>

namespace briefing {

namespace {

// A screen reader reads a node's children by index, from a count it took a moment
// earlier. Qt's own interface for scroll areas lists only the scroll bars on show and
// takes any index on trust: when a page is left or grows shorter, its scroll bar goes
// and a read by the old count runs off the end of the list (and crashed the app). The
// plain widget interface lists the same children whether they are shown or not and
// answers nothing for an index out of range.
QAccessibleInterface* accessibleScrollingPage(const QString&, QObject* object)
{
    if (auto* page = qobject_cast<ScrollingPage*>(object))
        return new QAccessibleWidget(page, QAccessible::Client);
    return nullptr;
}

} // namespace

ScrollingPage::ScrollingPage(qreal maxContentWidth, QWidget* parent) : QScrollArea(parent)
{
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(accessibleScrollingPage);
        return true;
    }();
    Q_UNUSED(factoryInstalled);

    // The page's controls take the focus, never the unnamed area around them.
    setFocusPolicy(Qt::NoFocus);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setWidgetResizable(true);
    viewport()->setAutoFillBackground(false);

    body_ = new QWidget;
    body_->setObjectName(QStringLiteral("page-body"));
    column_ = new QVBoxLayout(body_);
    column_->setContentsMargins(0, 24, 0, 32);
    column_->setSpacing(12);

    padding_ = new PagePadding(body_, maxContentWidth);
    padding_->setObjectName(QStringLiteral("page-body"));
    setWidget(padding_);
}

QVBoxLayout* ScrollingPage::addCentredColumn(int maxWidth)
{
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    column_->addWidget(new PagePadding(body, maxWidth, PagePadding::Sides::unpadded, body_));
    column_->addStretch();
    return column;
}

void ScrollingPage::resizeEvent(QResizeEvent* event)
{
    // The column is measured on the whole page area, so a scroll bar coming or going
    // neither narrows it nor moves it off centre.
    padding_->setPageWidth(width());
    QScrollArea::resizeEvent(event);
}

bool ScrollingPage::event(QEvent* event)
{
    // A page that is not on screen does not lay its whole text out again at every
    // change: the scroll area catches up once, when the page is shown.
    switch (event->type()) {
    case QEvent::LayoutRequest:
        if (!isVisible()) {
            layoutDeferred_ = true;
            return true;
        }
        break;
    case QEvent::StyleChange:
        if (!isVisible()) {
            layoutDeferred_ = true;
            return QAbstractScrollArea::event(event);
        }
        break;
    case QEvent::Show:
        if (layoutDeferred_) {
            layoutDeferred_ = false;
            QEvent request(QEvent::LayoutRequest);
            QScrollArea::event(&request);
        }
        break;
    default:
        break;
    }
    return QScrollArea::event(event);
}

} // namespace briefing
