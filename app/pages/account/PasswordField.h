#pragma once

#include <QLineEdit>

#include <optional>


namespace briefing {

class IconButton;

struct FieldDecoration;

// A text field whose characters show as bullets while obscured, with the eye button
// that shows or hides them inside its end.
class PasswordField final : public QLineEdit {
    Q_OBJECT
public:
    explicit PasswordField(QWidget* parent = nullptr);

    // The shared field look, with each hidden character shown as "•".
    void setDecoration(const FieldDecoration& decoration);

    // toggleTip names what the eye button does now.
    void setInputs(bool obscured, const QString& toggleTip);

    IconButton* visibilityButton() const { return eye_; }

signals:
    // The eye button was pressed.
    void visibilityToggled();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void placeEye();

    IconButton* eye_;
    std::optional<bool> obscured_;
};

} // namespace briefing
