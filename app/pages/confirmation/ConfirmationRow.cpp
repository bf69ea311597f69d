#include "pages/confirmation/ConfirmationRow.h"

#include "look/Theme.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>

namespace briefing {

ConfirmationRow::ConfirmationRow(QWidget* parent)
    : QWidget(parent), captionLabel_(new QLabel(this)), valueLabel_(new QLabel(this))
{
    setObjectName(QStringLiteral("confirmation-row"));
    captionLabel_->setObjectName(QStringLiteral("confirmation-row-caption"));
    captionLabel_->setTextFormat(Qt::PlainText);
    captionLabel_->setWordWrap(true);
    captionLabel_->setFixedWidth(kCaptionWidth);
    captionLabel_->setFont(theme::font(14, QFont::Bold));
    captionLabel_->setStyleSheet(QStringLiteral("color: %1;").arg(theme::css(theme::muted)));

    valueLabel_->setObjectName(QStringLiteral("confirmation-row-value"));
    valueLabel_->setTextFormat(Qt::PlainText);
    valueLabel_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    valueLabel_->setFont(theme::font(15, QFont::DemiBold));
    valueLabel_->setStyleSheet(QStringLiteral("color: %1;").arg(theme::css(theme::ink)));
    // The value takes what the row leaves it; its length never widens the row.
    valueLabel_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    valueLabel_->setMinimumWidth(0);
    valueLabel_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    valueLabel_->installEventFilter(this);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 14, 0, 14);
    row->setSpacing(16);
    row->addWidget(captionLabel_);
    row->addWidget(valueLabel_, 1);
}

QString ConfirmationRow::caption() const
{
    return captionLabel_->text();
}

void ConfirmationRow::setTexts(const QString& caption, const QString& value)
{
    captionLabel_->setText(caption);
    // Assistive technology reads the value whole, under its caption, however it is cut.
    valueLabel_->setAccessibleName(caption);
    if (value == value_)
        return;
    value_ = value;
    valueLabel_->setAccessibleDescription(value);
    elide();
}

bool ConfirmationRow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == valueLabel_ && (event->type() == QEvent::Resize || event->type() == QEvent::FontChange))
        elide();
    return QWidget::eventFilter(watched, event);
}

void ConfirmationRow::elide()
{
    const int room = valueLabel_->contentsRect().width();
    const QString shown = valueLabel_->fontMetrics().elidedText(value_, Qt::ElideRight, room);
    valueLabel_->setText(shown);
    // Escaped: a tooltip would read an address with markup in it as rich text.
    valueLabel_->setToolTip(shown == value_ ? QString()
                                            : QStringLiteral("<p style='white-space:pre'>%1</p>").arg(value_.toHtmlEscaped()));
}

} // namespace briefing
