/*
 * Builds one step chip: a heavy accent number and a medium ink caption, centred on a 40-high,
 * accent-tinted rounded frame. setInputs sets both texts.
 */
#include "pages/interests/Step.h"

#include "look/TextElements.h"
#include "look/Theme.h"

#include <QHBoxLayout>
#include <QLabel>

namespace briefing {

Step::Step(QWidget* parent)
    : QFrame(parent), number_(makeTextLabel(this, theme::font(14, QFont::Black), theme::accent, TextLines::one)),
      caption_(makeTextLabel(this, theme::font(14, QFont::Medium), theme::ink, TextLines::one))
{
    setObjectName(QStringLiteral("step"));
    setStyleSheet(QStringLiteral("QFrame#step { background: %1; border-radius: 12px; }"
                                 "QLabel { color: %2; background: transparent; }")
                      .arg(theme::css(theme::accentTint), theme::css(theme::ink)));
    setFixedHeight(40);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(8, 0, 8, 0);
    // The width of two blanks between number and caption.
    row->setSpacing(caption_->fontMetrics().horizontalAdvance(QStringLiteral("  ")));
    // The stretches on both sides keep the number and caption centred in the chip.
    row->addStretch();
    row->addWidget(number_);
    row->addWidget(caption_);
    row->addStretch();
}

void Step::setInputs(const QString& number, const QString& caption)
{
    number_->setText(number);
    caption_->setText(caption);
}

} // namespace briefing
