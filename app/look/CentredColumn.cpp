#include "look/CentredColumn.h"

#include <QEvent>
#include <QVBoxLayout>

#include <algorithm>

namespace briefing {

CentredColumn::CentredColumn(int maxWidth, QWidget* parent)
    : QWidget(parent), maxWidth_(maxWidth), body_(new QWidget(this)), column_(new QVBoxLayout(body_))
{
    body_->setObjectName(QStringLiteral("centred-column-body"));
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(12);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

int CentredColumn::bodyWidth(int width) const
{
    return std::clamp(width, 0, maxWidth_);
}

int CentredColumn::heightForWidth(int width) const
{
    // The body is laid out at its own, narrower width: wrapped texts grow taller there.
    if (!column_->hasHeightForWidth())
        return column_->totalSizeHint().height();
    return column_->totalHeightForWidth(bodyWidth(width));
}

QSize CentredColumn::sizeHint() const
{
    return QSize(maxWidth_, heightForWidth(maxWidth_));
}

QSize CentredColumn::minimumSizeHint() const
{
    return QSize(0, column_->totalMinimumSize().height());
}

void CentredColumn::resizeEvent(QResizeEvent*)
{
    const int width = bodyWidth(this->width());
    body_->setGeometry((this->width() - width) / 2, 0, width, height());
}

bool CentredColumn::event(QEvent* event)
{
    // What the body shows changes its height; the enclosing layout must ask again.
    if (event->type() == QEvent::LayoutRequest)
        updateGeometry();
    return QWidget::event(event);
}

} // namespace briefing
