/*
 * Builds the verification screen's widgets once, in a fixed-width column inside a scrolling page,
 * and updates them in place each time present is called with a VerificationViewModel. The
 * constructor only creates and lays out widgets and leaves the texts empty. present sets every
 * caption, shows the notice box only when the model carries an error text, and sets the resend
 * button's caption, icon and enabled state from the countdown and the resending flag. The back and
 * resend buttons are reached through accessors, so the owner connects their clicks.
 */
#include "pages/verification/VerificationView.h"

#include "look/Buttons.h"
#include "look/MaterialIcon.h"
#include "look/ScrollingPage.h"
#include "look/SurfaceCard.h"
#include "look/TextElements.h"
#include "look/Theme.h"
#include "pages/verification/ProgressSpinner.h"
#include "pages/verification/VerificationTexts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace briefing {

namespace {

// Width of the centred column that every widget below sits in.
constexpr int kColumnWidth = 560;

QLabel* iconLabel(Glyph glyph, const QColor& colour, int size, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setPixmap(materialIcon(glyph, colour, size).pixmap(size, size));
    // A fixed size keeps the row layout from stretching or squeezing the icon beside wrapped text.
    label->setFixedSize(size, size);
    return label;
}

// A tinted box with an icon at the start of its text.
QFrame* tintedBox(const QString& objectName, const QColor& background, Glyph glyph, const QColor& iconColour, QLabel* text,
                  QWidget* parent)
{
    auto* box = new QFrame(parent);
    box->setObjectName(objectName);
    // The selector names this frame's object name because QLabel derives from QFrame: a bare
    // QFrame rule would also tint and round the text label placed inside.
    box->setStyleSheet(QStringLiteral("QFrame#%1 { background: %2; border-radius: 12px; }").arg(objectName, theme::css(background)));
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(16, 14, 16, 14);
    row->setSpacing(12);
    // AlignTop keeps the icon beside the first line when the text wraps to several lines.
    row->addWidget(iconLabel(glyph, iconColour, 22, box), 0, Qt::AlignTop);
    // The label arrives without a parent and is reparented here, so the box owns it and deleting
    // the box deletes the label.
    text->setParent(box);
    row->addWidget(text, 1);
    return box;
}

} // namespace

VerificationView::VerificationView(QWidget* parent)
    : QWidget(parent)
{
    auto* page = new ScrollingPage(1040, this);
    QVBoxLayout* column = page->addCentredColumn(kColumnWidth);
    // Every widget is parented to the column's own widget so that the column layout can place it.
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
    // Made without a parent; tintedBox adopts it into the hint box.
    hint_ = makeTextLabel(nullptr, theme::font(15, QFont::DemiBold), theme::ink);
    card->contentLayout()->addWidget(
        tintedBox(QStringLiteral("verification-hint"), theme::lightOrange, Glyph::markEmailRead, theme::accent, hint_, card));
    column->addWidget(card);

    noticeText_ = makeTextLabel(nullptr, theme::font(14, QFont::Bold), theme::error);
    noticeText_->setObjectName(QStringLiteral("verification-notice-text"));
    notice_ = tintedBox(QStringLiteral("verification-notice"), QColor(0xFD, 0xEC, 0xEC), Glyph::errorOutline, theme::error,
                        noticeText_, body);
    // Stays hidden until present receives a model with an error text.
    notice_->hide();
    column->addWidget(notice_);

    column->addSpacing(14);
    // The spinner turns by itself whenever it is visible; nothing here starts or stops it.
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
}

void VerificationView::present(const VerificationViewModel& model)
{
    const AppLanguage language = model.language;
    back_->setCaption(tr2(language, QStringLiteral("戻る"), QStringLiteral("Back")));
    eyebrow_->setText(tr2(language, QStringLiteral("メールを確認"), QStringLiteral("CHECK YOUR EMAIL")));
    title_->setText(tr2(language, QStringLiteral("メールを認証"), QStringLiteral("Verify your email")));
    description_->setText(verificationDescription(language, model.pendingEmail));
    hint_->setText(tr2(language, QStringLiteral("メールのリンクを開いた後、この画面で認証済みか確認します。"),
                       QStringLiteral("After opening the email link, check verification on this screen.")));

    // An absent errorText both empties the label and hides the box; a present but empty string
    // shows an empty box.
    noticeText_->setText(model.errorText.value_or(QString()));
    notice_->setVisible(model.errorText.has_value());

    autoContinue_->setText(tr2(language, QStringLiteral("認証が終わると自動で次へ進みます。"),
                               QStringLiteral("You will continue automatically after verification.")));

    // With cooldownSeconds 12 the button shows the countdown with 12, the schedule glyph, and is
    // disabled; with 0 and resending true it offers to resend with the send glyph but stays
    // disabled.
    resend_->setCaption(resendButtonLabel(language, model.cooldownSeconds));
    resend_->setGlyph(model.cooldownSeconds > 0 ? Glyph::schedule : Glyph::send);
    resend_->setEnabled(resendButtonEnabled(model.cooldownSeconds, model.resending));
}

} // namespace briefing
