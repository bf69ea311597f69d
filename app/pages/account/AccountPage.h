#pragma once

#include "look/AppLanguage.h"

#include <QCoroTask>
#include <QWidget>

#include <functional>

namespace cv::engine {
class TimerSource;
}

namespace briefing {

class LanguageSelector;

struct AccountPageInputs {
    AppLanguage language = AppLanguage::ja;
    std::function<void(AppLanguage)> onLanguageChanged;
    std::function<QCoro::Task<>(QString email, QString age, QString password)> onStartVerification;
    std::function<QCoro::Task<>(QString email, QString password)> onLogin;
};

// Screen 0: sign up or log in, and choose the display language.
class AccountPage final : public QWidget {
    Q_OBJECT
public:
    AccountPage(cv::engine::TimerSource& timers, QWidget* parent = nullptr);
    void setInputs(AccountPageInputs inputs);

private:
    cv::engine::TimerSource& timers_;
    AccountPageInputs inputs_;
    LanguageSelector* languageSelector_;
};

} // namespace briefing
