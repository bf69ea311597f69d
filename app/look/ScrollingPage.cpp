#include "look/ScrollingPage.h"

#include "look/PagePadding.h"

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

} // namespace briefing
