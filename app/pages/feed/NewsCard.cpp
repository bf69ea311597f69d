/*
 * Builds one news card on a padded surface. The card holds the number and category line, the
 * headline, a spaced details caption with its text, a tinted key-point box repeating the headline,
 * and the source line. The constructor makes every label once. setInputs fills them from a
 * NewsCardInputs value and skips all work when an equal value arrives again. The card and its
 * key-point box both take their height hint from columnSizeHint, so wrapped text sizes by the
 * width they are given.
 */
#include "pages/feed/NewsCard.h"

#include "look/AccessibleText.h"
#include "look/ColumnSizeHint.h"
#include "look/SurfaceCard.h"
#include "look/TextElements.h"
#include "look/Theme.h"
#include "pages/feed/FeedTexts.h"
#include "pages/feed/NewsCardRules.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace briefing {

namespace {

// This wraps makeTextLabel and names the label so it can be found by object name. Text wraps
// unless one line is asked for.
QLabel* makeLabel(QWidget* parent, const char* objectName, const QFont& font, const QColor& colour,
                  TextLines lines = TextLines::wrapped)
{
    QLabel* label = makeTextLabel(parent, font, colour, lines);
    label->setObjectName(QString::fromLatin1(objectName));
    return label;
}

// The tinted box of the key point, in the card's column.
class KeyPointBox final : public QFrame {
public:
    using QFrame::QFrame;
    // The box uses the same column-based hint as the card, so its wrapped key point grows the box
    // to fit the given width.
    QSize sizeHint() const override { return columnSizeHint(*this); }
};

QFont spaced(QFont font)
{
    // A fixed 1-pixel letter spacing is used for the small captions above the details and the key
    // point.
    font.setLetterSpacing(QFont::AbsoluteSpacing, 1.0);
    return font;
}

} // namespace

NewsCard::NewsCard(QWidget* parent) : QWidget(parent), surface_(new SurfaceCard(this))
{
    setObjectName(QStringLiteral("news-card"));
    surface_->setPadding(24);
    QVBoxLayout* content = surface_->contentLayout();
    content->setSpacing(0);

    number_ = makeLabel(surface_, "news-card-number", theme::font(14, QFont::Black), theme::accent, TextLines::one);
    category_ = makeLabel(surface_, "news-card-category", theme::font(13, QFont::Medium), theme::muted, TextLines::one);
    auto* topLine = new QHBoxLayout;
    topLine->setSpacing(8);
    topLine->addWidget(number_);
    topLine->addWidget(category_, 1);
    content->addLayout(topLine);
    content->addSpacing(8);

    headline_ = makeLabel(surface_, "news-card-headline", theme::font(22, QFont::Black), theme::ink);
    content->addWidget(headline_);
    content->addSpacing(16);

    detailsLabel_ =
        makeLabel(surface_, "news-card-details-label", spaced(theme::font(12, QFont::Black)), theme::muted, TextLines::one);
    content->addWidget(detailsLabel_);
    content->addSpacing(4);
    details_ = makeLabel(surface_, "news-card-details", theme::font(15), theme::ink);
    content->addWidget(details_);
    content->addSpacing(16);

    auto* keyPointBox = new KeyPointBox(surface_);
    keyPointBox->setObjectName(QStringLiteral("news-card-key-point-box"));
    // The id selector matters because QLabel is itself a QFrame. A bare QFrame rule would also
    // paint the labels inside the box.
    keyPointBox->setStyleSheet(QStringLiteral("QFrame#news-card-key-point-box { background: %1; border-radius: 12px; }")
                                   .arg(theme::css(theme::lightOrange)));
    auto* keyPointLayout = new QVBoxLayout(keyPointBox);
    keyPointLayout->setContentsMargins(16, 12, 16, 12);
    keyPointLayout->setSpacing(4);
    keyPointLabel_ =
        makeLabel(keyPointBox, "news-card-key-point-label", spaced(theme::font(12, QFont::Black)), theme::accent, TextLines::one);
    keyPoint_ = makeLabel(keyPointBox, "news-card-key-point", theme::font(15, QFont::Bold), theme::ink);
    keyPointLayout->addWidget(keyPointLabel_);
    keyPointLayout->addWidget(keyPoint_);
    content->addWidget(keyPointBox);
    content->addSpacing(16);

    source_ = makeLabel(surface_, "news-card-source", theme::font(13), theme::muted);
    content->addWidget(source_);

    auto* layout = new QVBoxLayout(this);
    // The 12-pixel bottom margin is the only gap between stacked cards, since the grid's layout
    // has zero spacing.
    layout->setContentsMargins(0, 0, 0, 12);
    layout->setSpacing(0);
    layout->addWidget(surface_);
}

QSize NewsCard::sizeHint() const
{
    return columnSizeHint(*this);
}

void NewsCard::setInputs(const NewsCardInputs& inputs)
{
    // The feed rebuilds every card at every change of the shell; most change nothing.
    if (shown_ && inputs == inputs_)
        return;
    // shown_ makes the first call always fill the labels, even when the inputs equal the
    // default-constructed inputs_.
    shown_ = true;
    inputs_ = inputs;
    const AppLanguage l = inputs.language;
    number_->setText(inputs.number);
    category_->setText(inputs.category);
    headline_->setText(inputs.headline);
    detailsLabel_->setText(FeedTexts::kDetails.in(l));
    // The briefing:: qualification reaches the free function from NewsCardRules. Without it, the
    // lookup would find the member detailText() of the same name.
    details_->setText(briefing::detailText(inputs.headline, inputs.summary));
    keyPointLabel_->setText(FeedTexts::kKeyPoint.in(l));
    keyPoint_->setText(inputs.headline);
    // The source's name replaces %1 in the localised template.
    source_->setText(FeedTexts::kSource.in(l).arg(inputs.source));
    // Assistive technology hears the number, one space, then the headline, for example "03"
    // followed by the headline.
    updateAccessibleName(*this, inputs.number + QLatin1Char(' ') + inputs.headline);
}

QString NewsCard::detailText() const
{
    return details_->text();
}

} // namespace briefing
