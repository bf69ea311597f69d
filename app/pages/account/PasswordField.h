#pragma once

#include "support/Actions.h"

#include <QLineEdit>

#include <optional>

class QToolButton;

namespace briefing {

struct FieldDecoration;

// A text field whose characters show as bullets while obscured, with the eye button
// that shows or hides them inside its end.
class PasswordField final : public QLineEdit {
    Q_OBJECT
public:
    explicit PasswordField(QWidget* parent = nullptr);

    // The shared field look, with each hidden character shown as "•".
    void setDecoration(const FieldDecoration& decoration);

    // toggleTip names what the eye button does now; onToggle runs when it is pressed.
    void setInputs(bool obscured, const QString& toggleTip, Action onToggle);

    QToolButton* visibilityButton() const { return eye_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void placeEye();

    QToolButton* eye_;
    Action onToggle_;
    std::optional<bool> obscured_;
};

} // namespace briefing
