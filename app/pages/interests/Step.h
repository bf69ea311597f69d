#pragma once

#include <QFrame>

class QLabel;

namespace briefing {

// One step of the guide: its number, two blanks and its caption, centred on a rounded
// chip tinted with the accent; the number heavier than the caption.
class Step final : public QFrame {
    Q_OBJECT
public:
    explicit Step(QWidget* parent = nullptr);

    void setInputs(const QString& number, const QString& caption);
    QLabel* numberLabel() const { return number_; }
    QLabel* captionLabel() const { return caption_; }

private:
    QLabel* number_;
    QLabel* caption_;
};

} // namespace briefing
