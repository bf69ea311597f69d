/*
 * Builds a two-label heading in a vertical layout: a one-line accent kicker over a wrapped bold
 * title; setTexts only replaces the two texts.
 */
#include "look/SectionTitle.h"

#include "look/TextElements.h"
#include "look/Theme.h"

#include <QLabel>
#include <QVBoxLayout>

namespace briefing {

SectionTitle::SectionTitle(QWidget* parent)
    : QWidget(parent), kicker_(makeTextLabel(this, kickerFont(), theme::accent, TextLines::one)),
      title_(makeTextLabel(this, theme::font(20, QFont::Bold), theme::ink))
{
    setObjectName(QStringLiteral("section-title"));

    auto* layout = new QVBoxLayout(this);
    // Fourteen pixels above and eight below set the heading off from its neighbours, with two
    // between kicker and title.
    layout->setContentsMargins(0, 14, 0, 8);
    layout->setSpacing(2);
    layout->addWidget(kicker_);
    layout->addWidget(title_);
}

void SectionTitle::setTexts(const QString& kicker, const QString& title)
{
    kicker_->setText(kicker);
    title_->setText(title);
}

} // namespace briefing
