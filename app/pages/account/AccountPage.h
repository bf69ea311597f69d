/*
 * Declares the account page together with its inputs, which hold the display language (Japanese by
 * default), and its actions. The actions are callbacks for a language change, for starting
 * verification and for logging in. Both of the latter return a task, which the page awaits. The
 * page's private State gathers the field pointers, mode, echo flag, busy flag, countdown and error
 * text that refresh() reads. The widget pointers are set once, in the constructor.
 */
#pragma once

#include "look/AppLanguage.h"
#include "pages/account/AccountMode.h"
#include "support/Actions.h"
#include "support/ResendCountdown.h"

#include <QCoroTask>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QVBoxLayout;

namespace cv::engine {
class TimerSource;
}

namespace briefing {

class AccountFieldsCard;
class AccountModeRow;
class Eyebrow;
class HeroText;
class MutedText;
class OutlinedButton;
class PasswordField;
class PrimaryButton;
class ScrollingPage;

struct AccountPageInputs {
    AppLanguage language = AppLanguage::ja;
};

// A callback may be left empty. The page tests onStartVerification and onLogin before starting
// them, and it passes onLanguageChanged through runIfSet.
struct AccountPageActions {
    std::function<void(AppLanguage)> onLanguageChanged;
    // The page passes the email and age trimmed, and the password untouched.
    std::function<QCoro::Task<>(QString email, QString age, QString password)> onStartVerification;
    std::function<QCoro::Task<>(QString email, QString password)> onLogin;
};

// Screen 0: sign up or log in, and choose the display language. The page keeps its
// texts, mode, resend countdown and error line for the whole run.
class AccountPage final : public QWidget {
    Q_OBJECT
public:
    AccountPage(cv::engine::TimerSource& timers, AccountPageActions actions, QWidget* parent = nullptr);
    ~AccountPage() override;

    void setInputs(AccountPageInputs inputs);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    struct State {
        // These point at fields owned by the fields card, not by State.
        QLineEdit* emailController = nullptr;
        QLineEdit* ageController = nullptr;
        PasswordField* passwordController = nullptr;
        AccountMode mode = AccountMode::create;
        bool obscurePassword = true;
        bool sending = false;
        // Constructed with the page's timer source. Its seconds() value is 0 when no countdown is
        // running.
        ResendCountdown cooldown;
        // Empty means no error, and the error line is hidden.
        std::optional<QString> errorText;
    };

    void refresh();
    bool formCanSubmit() const;
    void setCompactLayout(bool compact);

    void selectMode(AccountMode mode);
    void togglePasswordVisibility();
    QCoro::Task<> sendVerification();
    QCoro::Task<> logIn();

    // Const, because the callbacks are fixed for the page's lifetime.
    const AccountPageActions actions_;
    AccountPageInputs inputs_;
    State state_;
    // Empty only until the constructor first calls setCompactLayout.
    std::optional<bool> compactLayout_;

    ScrollingPage* page_;
    QVBoxLayout* header_;
    QVBoxLayout* form_;
    Eyebrow* eyebrow_;
    HeroText* title_;
    MutedText* notice_;
    AccountModeRow* modeRow_;
    AccountFieldsCard* fields_;
    QLabel* error_;
    OutlinedButton* send_;
    PrimaryButton* login_;
};

} // namespace briefing
