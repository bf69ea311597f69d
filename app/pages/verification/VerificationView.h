#pragma once

#include "look/AppLanguage.h"

#include <QWidget>

#include <optional>

class QLabel;

namespace briefing {

class DescriptionText;
class Eyebrow;
class HeroText;
class LargeBackButton;
class MutedText;
class OutlinedButton;
class ProgressSpinner;

// What the verification screen shows at one moment.
struct VerificationViewModel {
    AppLanguage language = AppLanguage::ja;
    QString pendingEmail;
    int cooldownSeconds = 0;
    bool resending = false;
    std::optional<QString> errorText;
};

// The widgets of the verification screen, updated in place from a model; the page
// decides what they show and what their buttons do.
class VerificationView final : public QWidget {
    Q_OBJECT
public:
    explicit VerificationView(QWidget* parent = nullptr);

    void present(const VerificationViewModel& model);

    LargeBackButton* backButton() const { return back_; }
    OutlinedButton* resendButton() const { return resend_; }

private:
    LargeBackButton* back_;
    Eyebrow* eyebrow_;
    HeroText* title_;
    DescriptionText* description_;
    QLabel* hint_;
    QWidget* notice_;
    QLabel* noticeText_;
    ProgressSpinner* spinner_;
    MutedText* autoContinue_;
    OutlinedButton* resend_;
};

} // namespace briefing
