#pragma once

#include "look/AppLanguage.h"

#include <QWidget>

class QLabel;

namespace briefing {

class OrderedStringSet;
class RemovableChip;

// The chosen detailed preferences: the count against the limit ("Selected 2/3",
// "Selected 5 / ∞") over one removable chip per entry, in the order chosen.
class SelectionRow final : public QWidget {
    Q_OBJECT
public:
    explicit SelectionRow(QWidget* parent = nullptr);

    void setInputs(AppLanguage language, const OrderedStringSet& details, bool isPlusPreview);
    QLabel* countLabel() const { return count_; }
    // The chips shown, in order.
    QList<RemovableChip*> shownChips() const;

signals:
    void removeRequested(const QString& entry);

private:
    RemovableChip* addChip();

    QLabel* count_;
    QWidget* chips_;
    QList<RemovableChip*> pool_;
    qsizetype shown_ = 0;
};

} // namespace briefing
