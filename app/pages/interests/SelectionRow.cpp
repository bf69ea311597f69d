/*
 * Shows the selected details as a count label above a wrapping row of RemovableChips. The chips
 * come from a pool that grows as needed and never shrinks: setInputs fills the first chips in
 * selection order and hides the rest. Every chip's removeRequested is forwarded as the row's own
 * signal.
 */
#include "pages/interests/SelectionRow.h"

#include "look/Buttons.h"
#include "look/TextElements.h"
#include "look/Theme.h"
#include "pages/interests/InterestRules.h"
#include "pages/interests/InterestsPage.h"
#include "pages/interests/RemovableChip.h"
#include "pages/interests/WrappingRowLayout.h"
#include "support/OrderedStringSet.h"

#include <QLabel>
#include <QVBoxLayout>

namespace briefing {

SelectionRow::SelectionRow(QWidget* parent)
    : QWidget(parent), count_(makeTextLabel(this, theme::font(15, QFont::Black), theme::ink, TextLines::one)),
      chips_(new QWidget(this))
{
    setObjectName(QStringLiteral("selection-row"));
    count_->setObjectName(QStringLiteral("selection-count"));
    new WrappingRowLayout(chips_, 8);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 12, 0, 4);
    column->setSpacing(10);
    column->addWidget(count_);
    column->addWidget(chips_);
    // One chip made with the page holds the row's place in the Tab order; the chips
    // made later are put after it.
    addChip()->hide();
}

RemovableChip* SelectionRow::addChip()
{
    auto* chip = new RemovableChip(chips_);
    connect(chip, &RemovableChip::removeRequested, this, &SelectionRow::removeRequested);
    chips_->layout()->addWidget(chip);
    if (!pool_.isEmpty())
        QWidget::setTabOrder(pool_.last()->closeButton(), chip->closeButton());
    pool_.append(chip);
    return chip;
}

void SelectionRow::setInputs(AppLanguage language, const OrderedStringSet& details, bool isPlusPreview)
{
    count_->setText(selectionCountText(language, details.size(), isPlusPreview));
    const QStringList& entries = details.values();
    // The pool only grows; chips beyond the entries are hidden, not deleted.
    while (pool_.size() < entries.size())
        addChip();
    for (qsizetype i = 0; i < pool_.size(); ++i) {
        RemovableChip* chip = pool_.at(i);
        if (i < entries.size())
            chip->setEntry(language, entries.at(i), InterestsPage::label(language, entries.at(i)));
        // Example: a pool of 3 chips with 1 entry fills chip 0 and hides chips 1 and 2.
        chip->setVisible(i < entries.size());
    }
    shown_ = entries.size();
}

QList<RemovableChip*> SelectionRow::shownChips() const
{
    // shown_ equals the entry count, so this returns only the visible chips, in order.
    return pool_.mid(0, shown_);
}

} // namespace briefing
