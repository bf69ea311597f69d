#include "look/SectionTitle.h"

#include "look/Theme.h"
#include "look/WrappingLabel.h"

#include <QLabel>
#include <QVBoxLayout>

namespace briefing {

SectionTitle::SectionTitle(QWidget* parent)
    : QWidget(parent), kicker_(new QLabel(this)), title_(new WrappingLabel(this))
{
    setObjectName(QStringLiteral("section-title"));
    QFont kickerFont = theme::font(12, QFont::Black);
    kickerFont.setLetterSpacing(QFont::AbsoluteSpacing, 1.2);
    kicker_->setFont(kickerFont);
    kicker_->setTextFormat(Qt::PlainText);
    kicker_->setStyleSheet(QStringLiteral("color: %1;").arg(theme::css(theme::accent)));
    title_->setFont(theme::font(20, QFont::Bold));
    title_->setTextFormat(Qt::PlainText);
    title_->setWordWrap(true);
    title_->setStyleSheet(QStringLiteral("color: %1;").arg(theme::css(theme::ink)));

    auto* layout = new QVBoxLayout(this);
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
