#pragma once

#include "look/AppLanguage.h"
#include "support/Actions.h"

#include <QWidget>

namespace cv::cloud {
class CoreClient;
}
namespace cv::engine {
class TimerSource;
}

namespace briefing {

class LargeBackButton;

struct VerificationPageInputs {
    AppLanguage language = AppLanguage::ja;
    QString pendingEmail;
    bool active = false;
    Action onBack;
    AsyncAction onCompleteVerification;
    AsyncAction onResendVerification;
};

// Screen 5: waits for the address to be verified, and offers to send the e-mail again.
class VerificationPage final : public QWidget {
    Q_OBJECT
public:
    VerificationPage(cv::engine::TimerSource& timers, const cv::cloud::CoreClient& core, QWidget* parent = nullptr);
    void setInputs(VerificationPageInputs inputs);

private:
    cv::engine::TimerSource& timers_;
    const cv::cloud::CoreClient& core_;
    VerificationPageInputs inputs_;
    LargeBackButton* back_;
};

} // namespace briefing
