/*
 * Builds a card with a lock icon, the limit text and a button in one row, and forwards the
 * button's click as viewPlusChosen. setInputs only sets the two texts in the given language.
 * Whether the card is shown is left to its owner.
 */
#include "pages/interests/FreeLimitCard.h"

#include "look/Buttons.h"
#include "look/MaterialIcon.h"
#include "look/SurfaceCard.h"
#include "look/TextElements.h"
#include "look/Theme.h"
#include "pages/interests/InterestsTexts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace briefing {

FreeLimitCard::FreeLimitCard(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("free-limit-card"));
    auto* card = new SurfaceCard(this);
    auto* icon = new QLabel(card);
    icon->setPixmap(materialIcon(Glyph::lock, theme::accent, 22).pixmap(22, 22));
    icon->setAlignment(Qt::AlignTop);
    text_ = makeTextLabel(card, theme::font(14, QFont::Medium), theme::ink);
    viewPlus_ = new TextButton(card);
    viewPlus_->setObjectName(QStringLiteral("limit-card-view-plus"));

    auto* row = new QHBoxLayout;
    row->setSpacing(12);
    row->addWidget(icon, 0, Qt::AlignVCenter);
    // Stretch 1 lets the text take the spare width and pushes the button to the right edge.
    row->addWidget(text_, 1);
    row->addWidget(viewPlus_, 0, Qt::AlignVCenter);
    card->contentLayout()->addLayout(row);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(card);

    connect(viewPlus_, &QPushButton::clicked, this, &FreeLimitCard::viewPlusChosen);
}

void FreeLimitCard::setInputs(AppLanguage l)
{
    text_->setText(InterestsTexts::kFreeLimitReached.in(l));
    viewPlus_->setCaption(InterestsTexts::kViewPlus.in(l));
}

} // namespace briefing
