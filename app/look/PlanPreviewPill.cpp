/*
 * Builds the dark preview bar: a badge, a text label that stretches and a text button in one row,
 * with the wording set by setInputs in the language it is given. A click on the button is passed
 * on as freeViewChosen.
 */
#include "look/PlanPreviewPill.h"

#include "look/Buttons.h"
#include "look/MaterialIcon.h"
#include "look/TextElements.h"
#include "look/Theme.h"

#include <QHBoxLayout>
#include <QLabel>

namespace briefing {

namespace {
constexpr TwoLanguageText kText{u"Corvalind+を体験中　詳細設定は無制限です",
                                u"Previewing Corvalind+ · Detailed preferences are unlimited"};
constexpr TwoLanguageText kFreeView{u"Freeに戻す", u"Free view"};
} // namespace

PlanPreviewPill::PlanPreviewPill(QWidget* parent)
    : QFrame(parent), badge_(new QLabel(this)), text_(makeTextLabel(this, theme::font(14, QFont::Bold), Qt::white)),
      freeView_(new TextButton(this))
{
    setObjectName(QStringLiteral("plan-preview-pill"));
    // Selected by class, so a page that renames the pill keeps its look.
    setStyleSheet(
        QStringLiteral("briefing--PlanPreviewPill { background: %1; border-radius: 18px; }").arg(theme::css(theme::nearBlack)));
    // The icon is drawn once into a fixed 20-pixel pixmap, so the badge is a still image and not a
    // scalable icon.
    badge_->setPixmap(materialIcon(Glyph::workspacePremium, theme::lightAccentOnDark, 20).pixmap(20, 20));
    freeView_->setObjectName(QStringLiteral("preview-pill-free-view"));
    freeView_->setTextColour(theme::lightAccentOnDark);

    auto* row = new QHBoxLayout(this);
    // The left gets 16 and the other sides 8, which leaves room for the bar's 18-pixel rounded
    // ends.
    row->setContentsMargins(16, 8, 8, 8);
    row->setSpacing(12);
    row->addWidget(badge_);
    // Stretch factor 1: the text takes all spare width, so the badge and button keep their own
    // sizes.
    row->addWidget(text_, 1);
    row->addWidget(freeView_);

    // A click on the button is passed straight on as the pill's own signal.
    connect(freeView_, &QPushButton::clicked, this, &PlanPreviewPill::freeViewChosen);
}

void PlanPreviewPill::setFreeViewObjectName(const QString& name)
{
    freeView_->setObjectName(name);
}

void PlanPreviewPill::setInputs(AppLanguage language, bool offersFreeView)
{
    text_->setText(kText.in(language));
    freeView_->setCaption(kFreeView.in(language));
    // When the button is hidden, the stretching text takes its width.
    freeView_->setVisible(offersFreeView);
}

} // namespace briefing
