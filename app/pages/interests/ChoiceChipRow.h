#pragma once

#include <QWidget>

namespace briefing {

class ChoiceChip;

// A wrapping row of chips, 8 apart. The chips are a pool: each rebuild relabels as
// many as it needs and hides the rest, so no chip is ever deleted, least of all
// while its own tap is being handled.
class ChoiceChipRow final : public QWidget {
    Q_OBJECT
public:
    struct Entry {
        QString key;
        QString caption;
        bool on = false;
    };

    // exclusive: one of the chips is the choice (areas); otherwise each chip stands
    // for itself and shows a check mark while on (details).
    explicit ChoiceChipRow(bool exclusive, QWidget* parent = nullptr);

    void setEntries(const QList<Entry>& entries);
    // The chips shown, in order.
    QList<ChoiceChip*> shownChips() const;

signals:
    void chosen(const QString& key);

private:
    ChoiceChip* addChip();

    bool exclusive_;
    QList<ChoiceChip*> pool_;
    qsizetype shown_ = 0;
};

} // namespace briefing
