#pragma once

#include "look/AppLanguage.h"

#include <QFrame>

namespace briefing {

class ElidingLabel;
class IconButton;

// One chosen entry: its label and a close (×) icon button that asks for its removal.
class RemovableChip final : public QFrame {
    Q_OBJECT
public:
    explicit RemovableChip(QWidget* parent = nullptr);

    // entry: the text kept in the selection; caption: its label in the language.
    void setEntry(AppLanguage language, const QString& entry, const QString& caption);
    const QString& entry() const { return entry_; }
    IconButton* closeButton() const { return close_; }

signals:
    void removeRequested(const QString& entry);

private:
    QString entry_;
    ElidingLabel* caption_;
    IconButton* close_;
};

} // namespace briefing
