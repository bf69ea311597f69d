#pragma once

#include "look/AppLanguage.h"
#include "support/Actions.h"
#include "support/ResendCountdown.h"

#include <QCoroTask>
#include <QWidget>

#include <memory>
#include <optional>

class QLabel;

namespace cv::cloud {
class CoreClient;
}
namespace cv::engine {
class PeriodicTimer;
class TimerSource;
} // namespace cv::engine

namespace briefing {

class DescriptionText;
class Eyebrow;
class HeroText;
class LargeBackButton;
class MutedText;
class OutlinedButton;
class ProgressSpinner;

struct VerificationPageInputs {
    AppLanguage language = AppLanguage::ja;
    QString pendingEmail;
    bool active = false;
};

struct VerificationPageActions {
    Action onBack;
    AsyncAction onCompleteVerification;
    AsyncAction onResendVerification;
};

// Screen 5: waits for the address to be verified, and offers to send the e-mail again.
// While `active`, it asks every 3 seconds to complete the verification and counts down
// the seconds before a resend; both start afresh at each entry and stop when it is left.
class VerificationPage final : public QWidget {
    Q_OBJECT
public:
    VerificationPage(cv::engine::TimerSource& timers, const cv::cloud::CoreClient& core, VerificationPageActions actions,
                     QWidget* parent = nullptr);
    ~VerificationPage() override;

    void setInputs(VerificationPageInputs inputs);

private:
    void refresh();
    void start();
    void stop();
    void pressResend();
    QCoro::Task<> checkVerification();
    QCoro::Task<> resend();

    cv::engine::TimerSource& timers_;
    const cv::cloud::CoreClient& core_;
    const VerificationPageActions actions_;
    VerificationPageInputs inputs_;

    struct State {
        std::unique_ptr<cv::engine::PeriodicTimer> pollTimer;
        ResendCountdown cooldown;
        // Counts the entries to the screen.
        int visit = 0;
        bool checking = false;
        bool resending = false;
        std::optional<QString> errorText;
    };
    State state_;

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
