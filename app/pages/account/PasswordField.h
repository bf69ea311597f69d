#pragma once

#include <QLineEdit>

#include <optional>

namespace briefing {

class IconButton;

// A text field whose characters show as bullets while obscured (the app's style gives
// every line edit "•" for them), with the eye button that shows or hides them inside its
// end.
class PasswordField final : public QLineEdit {
    Q_OBJECT
public:
    explicit PasswordField(QWidget* parent = nullptr);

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
