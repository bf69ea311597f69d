#pragma once

#include <QWidget>

class QLabel;

namespace briefing {

class ElidingLabel;

// One reviewed detail: a bold caption in a fixed column at the left, and the value in
// the rest of the row, right-aligned and cut with an ellipsis when it does not fit.
class ConfirmationRow final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kCaptionWidth = 118;

    explicit ConfirmationRow(QWidget* parent = nullptr);

    void setTexts(const QString& caption, const QString& value);

    QString caption() const;
    const QString& value() const { return value_; }
    QLabel* captionLabel() const { return captionLabel_; }
    QLabel* valueLabel() const;

private:
    QString value_;
    QLabel* captionLabel_;
    ElidingLabel* valueLabel_;
};

} // namespace briefing
