/*
 * Builds one review row: a fixed-width caption beside an eliding value label in a horizontal
 * layout. setTexts fills both labels and keeps the value uncut for value() and for assistive
 * technology.
 */
#include "pages/confirmation/ConfirmationRow.h"

#include "look/AccessibleText.h"
#include "look/ElidingLabel.h"
#include "look/TextElements.h"
#include "look/Theme.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>

namespace briefing {

ConfirmationRow::ConfirmationRow(QWidget* parent)
    : QWidget(parent), captionLabel_(makeTextLabel(this, theme::font(14, QFont::Bold), theme::muted)),
      valueLabel_(new ElidingLabel(this))
{
    setObjectName(QStringLiteral("confirmation-row"));
    captionLabel_->setObjectName(QStringLiteral("confirmation-row-caption"));
    // Every row uses the same kCaptionWidth, so the captions of stacked rows line up in one column
    // whatever their language.
    captionLabel_->setFixedWidth(kCaptionWidth);

    valueLabel_->setObjectName(QStringLiteral("confirmation-row-value"));
    valueLabel_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setTextLook(*valueLabel_, theme::font(15, QFont::DemiBold), theme::ink, TextLines::one);
    // The value takes what the row leaves it; its length never widens the row.
    valueLabel_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    valueLabel_->setMinimumWidth(0);
    // The reader can select and copy a detail with the mouse but cannot edit it.
    valueLabel_->setTextInteractionFlags(Qt::TextSelectableByMouse);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 14, 0, 14);
    row->setSpacing(16);
    row->addWidget(captionLabel_);
    // Stretch 1 gives the value all the width that the caption and the 16-pixel spacing leave.
    row->addWidget(valueLabel_, 1);
}

QLabel* ConfirmationRow::valueLabel() const
{
    return valueLabel_;
}

QString ConfirmationRow::caption() const
{
    return captionLabel_->text();
}

void ConfirmationRow::setTexts(const QString& caption, const QString& value)
{
    captionLabel_->setText(caption);
    // value_ keeps the full string, because the label may show only an elided part of it.
    value_ = value;
    valueLabel_->setFullText(value);
    // Assistive technology reads the value whole, under its caption, however it is cut.
    updateAccessibleName(*valueLabel_, caption);
    updateAccessibleDescription(*valueLabel_, value);
}

} // namespace briefing
