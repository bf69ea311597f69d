#include "pages/verification/VerificationPage.h"

#include "look/Buttons.h"
#include "look/MaterialIcon.h"
#include "look/ScrollingPage.h"
#include "look/SnackBar.h"
#include "look/SurfaceCard.h"
#include "look/TextElements.h"
#include "look/Theme.h"
#include "pages/verification/ProgressSpinner.h"
#include "pages/verification/VerificationTexts.h"
#include "support/Unhandled.h"

#include <corvalind/cloud/CloudError.h>
#include <corvalind/cloud/CoreClient.h>
#include <corvalind/engine/TimerSource.h>

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QScopeGuard>
#include <QVBoxLayout>

#include <chrono>

namespace briefing {

namespace {

constexpr std::chrono::seconds kPollInterval{3};
constexpr int kColumnWidth = 560;

QLabel* iconLabel(Glyph glyph, const QColor& colour, int size, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setPixmap(materialIcon(glyph, colour, size).pixmap(size, size));
    label->setFixedSize(size, size);
    return label;
}

// A tinted box with an icon at the start of its text.
QFrame* tintedBox(const QString& objectName, const QColor& background, Glyph glyph, const QColor& iconColour, QLabel* text,
                  QWidget* parent)
{
    auto* box = new QFrame(parent);
    box->setObjectName(objectName);
    box->setStyleSheet(
        QStringLiteral("QFrame#%1 { background: %2; border-radius: 12px; }").arg(objectName, theme::css(background)));
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(16, 14, 16, 14);
    row->setSpacing(12);
    row->addWidget(iconLabel(glyph, iconColour, 22, box), 0, Qt::AlignTop);
    text->setParent(box);
    row->addWidget(text, 1);
    return box;
}

} // namespace

VerificationPage::VerificationPage(cv::engine::TimerSource& timers, const cv::cloud::CoreClient& core,
                                   VerificationPageActions actions, QWidget* parent)
    : QWidget(parent), timers_(timers), core_(core),
      actions_(std::move(actions)), state_{.cooldown = ResendCountdown(timers, [this] { refresh(); })}
{
    setObjectName(QStringLiteral("verification-page"));
    state_.cooldown.rewind();

    auto* page = new ScrollingPage(1040, this);
    QVBoxLayout* column = page->addCentredColumn(kColumnWidth);
    QWidget* body = column->parentWidget();

    back_ = new LargeBackButton(body);
    back_->setObjectName(QStringLiteral("verification-back"));
    column->addWidget(back_, 0, Qt::AlignLeft);
    column->addSpacing(14);

    eyebrow_ = new Eyebrow(body);
    title_ = new HeroText(body);
    description_ = new DescriptionText(body);
    description_->setObjectName(QStringLiteral("verification-description"));
    column->addWidget(eyebrow_);
    column->addWidget(title_);
    column->addWidget(description_);

    auto* card = new SurfaceCard(body);
    hint_ = makeTextLabel(nullptr, theme::font(15, QFont::DemiBold), theme::ink);
    card->contentLayout()->addWidget(
        tintedBox(QStringLiteral("verification-hint"), theme::lightOrange, Glyph::markEmailRead, theme::accent, hint_, card));
    column->addWidget(card);

    noticeText_ = makeTextLabel(nullptr, theme::font(14, QFont::Bold), theme::error);
    noticeText_->setObjectName(QStringLiteral("verification-notice-text"));
    notice_ = tintedBox(QStringLiteral("verification-notice"), QColor(0xFD, 0xEC, 0xEC), Glyph::errorOutline, theme::error,
                        noticeText_, body);
    notice_->hide();
    column->addWidget(notice_);

    column->addSpacing(14);
    spinner_ = new ProgressSpinner(theme::accent, 40, body);
    column->addWidget(spinner_, 0, Qt::AlignHCenter);
    column->addSpacing(4);
    autoContinue_ = new MutedText(body, 14);
    autoContinue_->setAlignment(Qt::AlignHCenter);
    column->addWidget(autoContinue_);
    column->addSpacing(14);

    resend_ = new OutlinedButton(body);
    resend_->setObjectName(QStringLiteral("verification-resend"));
    resend_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    column->addWidget(resend_);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(page);

    connect(back_, &QPushButton::clicked, this, [this] { runIfSet(actions_.onBack); });
    connect(resend_, &QPushButton::clicked, this, [this] { pressResend(); });
    refresh();
}

VerificationPage::~VerificationPage()
{
    // Checks and resends under way outlive the page; they find it gone and stop there.
    stop();
}

void VerificationPage::setInputs(VerificationPageInputs inputs)
{
    // Unlike the other pages, a change of `active` also starts or stops the timers.
    const bool wasActive = inputs_.active;
    inputs_ = std::move(inputs);
    if (inputs_.active && !wasActive)
        start();
    else if (!inputs_.active && wasActive)
        stop();
    refresh();
}

void VerificationPage::refresh()
{
    const AppLanguage language = inputs_.language;
    const int seconds = state_.cooldown.seconds();
    back_->setCaption(VerificationTexts::kBack.in(language));
    eyebrow_->setText(VerificationTexts::kEyebrow.in(language));
    title_->setText(VerificationTexts::kTitle.in(language));
    description_->setText(verificationDescription(language, inputs_.pendingEmail));
    hint_->setText(VerificationTexts::kHint.in(language));

    // Kept in the language it was produced in.
    noticeText_->setText(state_.errorText.value_or(QString()));
    notice_->setVisible(state_.errorText.has_value());

    autoContinue_->setText(VerificationTexts::kAutoContinue.in(language));

    resend_->setCaption(resendButtonLabel(language, seconds));
    resend_->setGlyph(seconds > 0 ? Glyph::schedule : Glyph::send);
    resend_->setEnabled(resendButtonEnabled(seconds, state_.resending));
}

void VerificationPage::start()
{
    // A check or resend from an earlier visit keeps its flag until it ends; what a check
    // finds applies to its own visit only.
    stop();
    ++state_.visit;
    state_.cooldown.rewind();
    state_.errorText.reset();
    if (!core_.hasApp())
        return;
    state_.pollTimer = timers_.startPeriodic(
        kPollInterval, [this] { runDetached(checkVerification(), QStringLiteral("checking the e-mail verification")); });
    state_.cooldown.resume();
}

void VerificationPage::stop()
{
    state_.pollTimer.reset();
    state_.cooldown.stop();
}

QCoro::Task<> VerificationPage::checkVerification()
{
    if (state_.checking || !actions_.onCompleteVerification)
        co_return;
    QPointer<VerificationPage> self(this);
    // A check that ends in a later visit may have ended for another reader: it leaves
    // that visit's poll and notice alone.
    const int visit = state_.visit;
    state_.checking = true;
    // However the check ends; the next tick may start another.
    const auto checked = qScopeGuard([&] {
        if (self)
            state_.checking = false;
    });
    try {
        co_await actions_.onCompleteVerification();
    } catch (const cv::cloud::AuthError&) {
        // Not verified yet, nobody signed in, or the reload failed: the poll goes on.
        co_return;
    } catch (const cv::cloud::CloudError&) {
        // Verified, but the profile was not written: the next check repeats the whole
        // completion.
        if (!self || state_.visit != visit)
            co_return;
        state_.errorText = profileNotSavedNotice(inputs_.language);
        refresh();
        co_return;
    }
    if (!self || state_.visit != visit)
        co_return;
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
    // However the resend ends, the button is offered again.
    const auto resent = qScopeGuard([&] {
        if (self) {
            state_.resending = false;
            refresh();
        }
    });
    try {
        co_await actions_.onResendVerification();
    } catch (const cv::cloud::AuthError& error) {
        // The countdown stays at 0: the button is offered again at once.
        if (self && snackBarHost)
            SnackBar::showMessage(snackBarHost, resendFailedMessage(error.message()), timers_);
        co_return;
    }
    if (!self)
        co_return;
    state_.cooldown.rewind();
    if (inputs_.active)
        state_.cooldown.resume();
}

} // namespace briefing
