#include "look/ScrollingPage.h"

#include "look/PagePadding.h"

#include <QEvent>
#include <QVBoxLayout>

namespace briefing {

ScrollingPage::ScrollingPage(qreal maxContentWidth, QWidget* parent)
    : QScrollArea(parent)
{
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
