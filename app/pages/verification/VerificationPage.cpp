#include "pages/verification/VerificationPage.h"

#include "look/Buttons.h"
#include "look/SnackBar.h"
#include "pages/verification/VerificationTexts.h"
#include "pages/verification/VerificationView.h"
#include "support/Unhandled.h"

#include <corvalind/cloud/CloudError.h>
#include <corvalind/cloud/CoreClient.h>
#include <corvalind/engine/TimerSource.h>

#include <QPointer>
#include <QVBoxLayout>

#include <chrono>

namespace briefing {

namespace {
constexpr std::chrono::seconds kPollInterval{3};
} // namespace

VerificationPage::VerificationPage(cv::engine::TimerSource& timers, const cv::cloud::CoreClient& core,
                                   VerificationPageActions actions, QWidget* parent)
    : QWidget(parent), timers_(timers), core_(core), actions_(std::move(actions)), view_(new VerificationView(this)),
      state_{.cooldown = ResendCountdown(timers, [this] { refresh(); })}
{
    setObjectName(QStringLiteral("verification-page"));
    state_.cooldown.rewind();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(view_);
    connect(view_->backButton(), &QPushButton::clicked, this, [this] { runIfSet(actions_.onBack); });
    connect(view_->resendButton(), &QPushButton::clicked, this, [this] { pressResend(); });
    refresh();
}

VerificationPage::~VerificationPage()
{
    // Checks and resends under way outlive the page; they find it gone and stop there.
    stop();
}

void VerificationPage::setInputs(VerificationPageInputs inputs)
{
    const bool wasActive = inputs_.active;
    inputs_ = std::move(inputs);
    if (inputs_.active && !wasActive)
        start();
    else if (!inputs_.active && wasActive)
        stop();
    refresh();
}

void VerificationPage::start()
{
    // A check or resend from an earlier visit keeps its flag and finishes as usual.
    stop();
    state_.cooldown.rewind();
    state_.errorText.reset();
    if (!core_.hasApp())
        return;
    state_.pollTimer = timers_.startPeriodic(kPollInterval, [this] {
        runDetached(checkVerification(), QStringLiteral("checking the e-mail verification"));
    });
    state_.cooldown.run();
}

void VerificationPage::stop()
{
    state_.pollTimer.reset();
    state_.cooldown.stop();
}

QCoro::Task<> VerificationPage::checkVerification()
{
    if (state_.checking)
        co_return;
    if (!actions_.onCompleteVerification)
        co_return;
    state_.checking = true;
    QPointer<VerificationPage> self(this);
    try {
        co_await actions_.onCompleteVerification();
    } catch (const cv::cloud::AuthError&) {
        // Not verified yet, nobody signed in, or the reload failed: the poll goes on.
        if (self)
            state_.checking = false;
        co_return;
    } catch (const cv::cloud::CloudError&) {
        // Verified, but the profile was not written: the next check repeats the whole
        // completion.
        if (!self)
            co_return;
        state_.checking = false;
        state_.errorText = profileNotSavedNotice(inputs_.language);
        refresh();
        co_return;
    } catch (...) {
        if (self)
            state_.checking = false;
        throw;
    }
    if (!self)
        co_return;
    state_.checking = false;
    state_.pollTimer.reset();
}

void VerificationPage::pressResend()
{
    if (!actions_.onResendVerification || !resendButtonEnabled(state_.cooldown.seconds(), state_.resending))
        return;
    runDetached(resend(), QStringLiteral("resending the verification e-mail"));
}

QCoro::Task<> VerificationPage::resend()
{
    QPointer<VerificationPage> self(this);
    const QPointer<QWidget> snackBarHost = SnackBar::hostOf(this);
    state_.resending = true;
    refresh();
    std::exception_ptr unhandled;
    try {
        co_await actions_.onResendVerification();
        if (self) {
            state_.cooldown.rewind();
            if (inputs_.active)
                state_.cooldown.run();
        }
    } catch (const cv::cloud::AuthError& error) {
        // The countdown stays at 0: the button is offered again at once.
        if (self && snackBarHost)
            SnackBar::showMessage(snackBarHost, resendFailedMessage(error.message()), timers_);
    } catch (...) {
        unhandled = std::current_exception();
    }
    if (self) {
        state_.resending = false;
        refresh();
    }
    if (unhandled)
        std::rethrow_exception(unhandled);
}

void VerificationPage::refresh()
{
    view_->present(VerificationViewModel{inputs_.language, inputs_.pendingEmail, state_.cooldown.seconds(), state_.resending,
                                         state_.errorText});
}

} // namespace briefing
