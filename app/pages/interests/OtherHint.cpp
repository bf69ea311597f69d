/*
 * Shows a fixed, non-interactive hint card: an edit icon beside a bold title and a muted line, on
 * an accent-tinted rounded frame. setInputs only swaps the two texts for the language.
 */
#include "pages/interests/OtherHint.h"

#include "look/MaterialIcon.h"
#include "look/TextElements.h"
#include "look/Theme.h"
#include "pages/interests/InterestsTexts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace briefing {

OtherHint::OtherHint(QWidget* parent)
    : QFrame(parent), title_(makeTextLabel(this, theme::font(15, QFont::Bold), theme::ink)),
      text_(makeTextLabel(this, theme::font(13), theme::muted))
{
    setObjectName(QStringLiteral("other-hint"));
    // Labels get a transparent background so the frame's tint shows through behind the text.
    setStyleSheet(QStringLiteral("QFrame#other-hint { background: %1; border-radius: 16px; }"
                                 "QLabel { background: transparent; }")
                      .arg(theme::css(theme::accentTint)));
    auto* icon = new QLabel(this);
    icon->setPixmap(materialIcon(Glyph::edit, theme::accent, 22).pixmap(22, 22));

    auto* lines = new QVBoxLayout;
    lines->setSpacing(2);
    lines->addWidget(title_);
    lines->addWidget(text_);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 14, 16, 14);
    row->setSpacing(12);
    // The icon is aligned to the top so it stays beside the title when the text runs to several
    // lines.
    row->addWidget(icon, 0, Qt::AlignTop);
    row->addLayout(lines, 1);
}

void OtherHint::setInputs(AppLanguage l)
{
    title_->setText(InterestsTexts::kOtherHintTitle.in(l));
    text_->setText(InterestsTexts::kOtherHintText.in(l));
}

} // namespace briefing
