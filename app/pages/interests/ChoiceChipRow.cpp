#include "pages/interests/ChoiceChipRow.h"

#include "look/AccessibleToggle.h"
#include "pages/interests/ChoiceChip.h"
#include "pages/interests/WrappingRowLayout.h"

namespace briefing {

ChoiceChipRow::ChoiceChipRow(bool exclusive, QWidget* parent) : QWidget(parent), exclusive_(exclusive)
{
    new WrappingRowLayout(this, 8);
    // One chip made with the page holds the row's place in the Tab order; the chips
    // made later are put after it.
    addChip()->hide();
}

ChoiceChip* ChoiceChipRow::addChip()
{
    auto* chip = new ChoiceChip(this);
    chip->setAutoExclusive(exclusive_);
    if (exclusive_)
        AccessibleToggle::expose(*chip, QAccessible::RadioButton);
    chip->setShowsCheckMark(!exclusive_);
    // The key is copied into the signal: the rebuild that the tap starts relabels the
    // chip while the tap is still being handled.
    connect(chip, &QAbstractButton::clicked, this, [this, chip] { emit chosen(QString(chip->key())); });
    layout()->addWidget(chip);
    if (!pool_.isEmpty())
        QWidget::setTabOrder(pool_.last(), chip);
    pool_.append(chip);
    return chip;
}

void ChoiceChipRow::setEntries(const QList<Entry>& entries)
{
    while (pool_.size() < entries.size())
        addChip();
    for (qsizetype i = 0; i < pool_.size(); ++i) {
        ChoiceChip* chip = pool_.at(i);
        if (i < entries.size()) {
            chip->setKey(entries.at(i).key);
            chip->setCaption(entries.at(i).caption);
            chip->setOn(entries.at(i).on);
        }
        chip->setVisible(i < entries.size());
    }
    shown_ = entries.size();
}

QList<ChoiceChip*> ChoiceChipRow::shownChips() const
{
    return pool_.mid(0, shown_);
}

} // namespace briefing
