#pragma once

#include <QAbstractButton>

namespace briefing {

// One of the two mode buttons: outlined, 44 high, its label on one line, filled orange
// while its mode is shown. Always enabled: pressing the selected one selects it again.
class AccountModeButton final : public QAbstractButton {
    Q_OBJECT
public:
    explicit AccountModeButton(QWidget* parent = nullptr);

    void setInputs(bool selected, const QString& label);
    bool isSelected() const { return isChecked(); }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    // The selection follows `selected` only, never a click.
    void nextCheckState() override {}

private:
    void updateElision();

    QString label_;
};

} // namespace briefing
