/*
 * Builds the account screen inside a scrolling page: header texts, the mode row, the fields card,
 * an error line, and a send button and a login button. Everything the page shows is derived from
 * inputs_ and state_. refresh() rewrites every text, visibility and enabled state from them, and
 * it runs after each change: edits, mode, password toggle, inputs and countdown ticks. Sending and
 * logging in run as coroutines started detached. Each holds a QPointer so that, after its await,
 * it stops if the page has been destroyed. Resizes choose the compact metrics by page height.
 */
#include "pages/account/AccountPage.h"

#include "look/Buttons.h"
#include "look/ScrollingPage.h"
#include "look/TextElements.h"
#include "look/Theme.h"
#include "pages/account/AccountFieldsCard.h"
#include "pages/account/AccountModeRow.h"
#include "pages/account/AccountRules.h"
#include "pages/account/AccountTexts.h"
#include "pages/account/AuthErrorText.h"
#include "pages/account/PasswordField.h"
#include "support/Unhandled.h"

#include <corvalind/cloud/CloudError.h>

#include <QPointer>
#include <QResizeEvent>
#include <QScopeGuard>
#include <QVBoxLayout>

namespace briefing {

// The countdown's callback is refresh, so every tick rewrites the send button's caption and its
// enabled state.
AccountPage::AccountPage(cv::engine::TimerSource& timers, AccountPageActions actions, QWidget* parent)
    : QWidget(parent), actions_(std::move(actions)), state_{.cooldown = ResendCountdown(timers, [this] { refresh(); })}
{
    setObjectName(QStringLiteral("account-page"));
    page_ = new ScrollingPage(1040, this);
    QWidget* body = page_->body();

    eyebrow_ = new Eyebrow(body);
    eyebrow_->setObjectName(QStringLiteral("account-eyebrow"));
    title_ = new HeroText(body);
    title_->setObjectName(QStringLiteral("account-title"));
    notice_ = new MutedText(body);
    notice_->setObjectName(QStringLiteral("account-notice"));
    modeRow_ = new AccountModeRow(body);
    fields_ = new AccountFieldsCard(body);
    // The error line stays hidden until refresh finds an error text.
    error_ = makeTextLabel(body, theme::font(13, QFont::Bold), theme::error);
    error_->setObjectName(QStringLiteral("account-error"));
    error_->hide();
    send_ = new OutlinedButton(body);
    send_->setObjectName(QStringLiteral("account-send"));
    send_->setGlyph(Glyph::markEmailRead);
    login_ = new PrimaryButton(body);
    login_->setObjectName(QStringLiteral("account-login"));

    // These point at the card's own fields, so formCanSubmit and the send and login coroutines
    // always read the live texts.
    state_.emailController = fields_->emailField();
    state_.ageController = fields_->ageField();
    state_.passwordController = fields_->passwordField();

    header_ = new QVBoxLayout;
    header_->addWidget(eyebrow_);
    header_->addWidget(title_);
    header_->addWidget(notice_);
    // The error line shares the form's spacing only while it is shown.
    form_ = new QVBoxLayout;
    form_->addWidget(fields_);
    form_->addWidget(error_);
    form_->addWidget(send_);
    form_->addWidget(login_);
    QVBoxLayout* column = page_->column();
    column->addLayout(header_);
    column->addWidget(modeRow_);
    column->addLayout(form_);
    column->addStretch(1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(page_);

    // Every click, even on the mode already shown, goes through selectMode and so clears the error
    // line.
    connect(modeRow_, &AccountModeRow::modeChosen, this, &AccountPage::selectMode);
    connect(modeRow_, &AccountModeRow::languageChosen, this,
            [this](AppLanguage language) { runIfSet(actions_.onLanguageChanged, language); });
    connect(fields_, &AccountFieldsCard::passwordVisibilityToggled, this, &AccountPage::togglePasswordVisibility);
    connect(fields_, &AccountFieldsCard::textsEdited, this, &AccountPage::refresh);
    connect(send_, &QPushButton::clicked, this, [this] {
        // The enabled state that refresh sets is checked again here, and the action also requires
        // that onStartVerification is set.
        if (actions_.onStartVerification && canSend(formCanSubmit(), state_.sending, state_.cooldown.seconds()))
            runDetached(sendVerification(), QStringLiteral("sending the verification e-mail"));
    });
    connect(login_, &QPushButton::clicked, this, [this] {
        // Login runs only when onLogin is set and the required fields are non-empty.
        if (actions_.onLogin && formCanSubmit())
            runDetached(logIn(), QStringLiteral("logging in"));
    });

    // Enter in the form's last field runs its action, when that action is enabled.
    connect(fields_->passwordField(), &QLineEdit::returnPressed, this,
            [this] { (state_.mode == AccountMode::create ? static_cast<QPushButton*>(send_) : login_)->click(); });
    // The page is entered at its first field.
    setFocusProxy(fields_->emailField());

    // Applies the full-size metrics before any resize. From here on, resizeEvent only reapplies
    // them when the height crosses the limit.
    setCompactLayout(false);
    // Fills every text and state for the first time.
    refresh();
}

AccountPage::~AccountPage() = default;

void AccountPage::setInputs(AccountPageInputs inputs)
{
    inputs_ = std::move(inputs);
    refresh();
}

void AccountPage::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // For example, a height of 560 is compact and 570 is not.
    const bool compact = isCompactLayout(event->size().height());
    if (compactLayout_ != compact)
        setCompactLayout(compact);
}

bool AccountPage::formCanSubmit() const
{
    // The texts are not trimmed here, so a field holding only spaces still counts as filled.
    return canSubmit(state_.mode, state_.emailController->text(), state_.ageController->text(),
                     state_.passwordController->text());
}

void AccountPage::refresh()
{
    const AppLanguage l = inputs_.language;
    const bool create = state_.mode == AccountMode::create;
    // Computed once, so the send and login buttons in this pass use the same answer.
    const bool submittable = formCanSubmit();

    eyebrow_->setText((create ? AccountTexts::kEyebrowCreate : AccountTexts::kEyebrowLogin).in(l));
    title_->setText(AccountTexts::kTitle.in(l));
    notice_->setText((create ? AccountTexts::kNoticeCreate : AccountTexts::kNoticeLogin).in(l));
    modeRow_->setInputs(l, state_.mode);
    fields_->setInputs(l, state_.mode, state_.obscurePassword);

    // Kept in the language it was produced in.
    error_->setText(state_.errorText.value_or(QString()));
    // Shown only while an error text is held. A selected mode or a new send clears it.
    error_->setVisible(state_.errorText.has_value());

    // While busy, the caption reads "Sending…". With 42 seconds left, it reads "Resend in 42 s" in
    // English.
    send_->setCaption(sendButtonLabel(l, state_.sending, state_.cooldown.seconds()));
    send_->setEnabled(canSend(submittable, state_.sending, state_.cooldown.seconds()));
    // Only the current mode's action button is visible.
    send_->setVisible(create);
    login_->setCaption(AccountTexts::kLogin.in(l));
    login_->setEnabled(submittable);
    login_->setVisible(!create);
}

void AccountPage::setCompactLayout(bool compact)
{
    compactLayout_ = compact;
    QVBoxLayout* column = page_->column();
    // Compact margins are 12 at the top and 16 at the bottom. Otherwise both are 24.
    column->setContentsMargins(0, compact ? 12 : 24, 0, compact ? 16 : 24);
    column->setSpacing(compact ? 12 : 20);
    header_->setSpacing(compact ? 4 : 8);
    form_->setSpacing(compact ? 8 : 16);
    title_->setPixelSize(compact ? 24 : 31);
    // The child widgets keep their own early return or metrics for the compact flag.
    modeRow_->setCompact(compact);
    fields_->setCompact(compact);
    send_->setCompact(compact);
}

void AccountPage::selectMode(AccountMode mode)
{
    state_.mode = mode;
    // Switching mode drops an error that belonged to the other action.
    state_.errorText.reset();
    refresh();
}

void AccountPage::togglePasswordVisibility()
{
    // refresh passes the new flag to the fields card, which updates the field's echo mode and the
    // eye button.
    state_.obscurePassword = !state_.obscurePassword;
    refresh();
}

QCoro::Task<> AccountPage::sendVerification()
{
    // The QPointer becomes null if the page is destroyed during the await, and every later step
    // checks it before touching members.
    QPointer<AccountPage> self(this);
    state_.sending = true;
    state_.errorText.reset();
    // Marks the page busy before the call, so the button is disabled and shows "Sending…" while
    // the call is in flight.
    refresh();
    // The call keeps the texts of the press; later typing does not reach it.
    const QString email = state_.emailController->text().trimmed();
    const QString age = state_.ageController->text().trimmed();
    const QString password = state_.passwordController->text();
    // However the send ends, the busy state ends with it.
    const auto sent = qScopeGuard([&] {
        if (self) {
            state_.sending = false;
            refresh();
        }
    });
    try {
        co_await actions_.onStartVerification(email, age, password);
    } catch (const cv::cloud::AuthError& error) {
        if (!self)
            co_return;
        // The message is produced in the language current at the time of the error, and it stays
        // in that language afterwards.
        state_.errorText = authErrorText(inputs_.language, error);
        co_return;
    }
    if (!self)
        co_return;
    // Only a successful send starts the cooldown. After an error, the button is ready again once
    // sending is cleared.
    state_.cooldown.restart();
}

// There is no busy flag: the login button stays enabled during the await. Exceptions other than
// AuthError leave the coroutine.
QCoro::Task<> AccountPage::logIn()
{
    QPointer<AccountPage> self(this);
    // The email is trimmed and the password is passed as typed. The age is not sent when logging
    // in.
    const QString email = state_.emailController->text().trimmed();
    const QString password = state_.passwordController->text();
    try {
        co_await actions_.onLogin(email, password);
    } catch (const cv::cloud::AuthError& error) {
        if (!self)
            co_return;
        state_.errorText = authErrorText(inputs_.language, error);
        // This refresh is needed here, since no scope guard refreshes on this path.
        refresh();
    }
}

} // namespace briefing
