/*
 * Builds a two-segment selector whose checked state is always set from language_ and never left to
 * the buttons. The segments are checkable and styled by object name into one joined pill. A click
 * calls choose, which first restores both checks from language_ and then emits languageChosen only
 * for the other language. The check moves only when setInputs brings the new language.
 */
#include "look/LanguageSelector.h"

#include "look/AccessibleText.h"
#include "look/AccessibleToggle.h"
#include "look/FocusRing.h"
#include "look/MaterialIcon.h"
#include "look/Theme.h"

#include <QHBoxLayout>
#include <QPushButton>

namespace briefing {

namespace {

// Corner radius of the pill's outer ends, shared by the style sheet and the focus ring so the ring
// follows the same curve.
constexpr int kRadius = 19;

// A segment draws the focus ring over its style-sheet look.
class Segment final : public QPushButton {
public:
    using QPushButton::QPushButton;

protected:
    void paintEvent(QPaintEvent* event) override
    {
        QPushButton::paintEvent(event);
        // Drawn after the base paint, so the ring lies over the sheet's fill and border.
        FocusRing::paintOver(*this, kRadius);
    }
};

QPushButton* makeSegment(const QString& label, const QString& objectName, QWidget* parent)
{
    // Each segment makes sure the focus watch exists; calls after the first do nothing.
    FocusRing::install();
    auto* button = new Segment(parent);
    // One of two: a radio button to assistive technology, whose actions are clicks.
    AccessibleToggle::expose(*button, QAccessible::RadioButton);
    button->setText(label);
    button->setObjectName(objectName);
    updateAccessibleName(*button, label);
    // Checkable so the sheet's :checked rule applies; updateLook sets the check itself after every
    // click.
    button->setCheckable(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setFont(theme::font(14, QFont::Bold));
    button->setIconSize(QSize(18, 18));
    button->setMinimumHeight(38);
    return button;
}

} // namespace

LanguageSelector::LanguageSelector(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("language-selector"));
    japanese_ = makeSegment(QStringLiteral("日本語"), QStringLiteral("language-ja"), this);
    english_ = makeSegment(QStringLiteral("English"), QStringLiteral("language-en"), this);
    japanese_->setIcon(materialIcon(Glyph::translate, theme::ink, 18));
    english_->setIcon(materialIcon(Glyph::language, theme::ink, 18));

    // The Japanese segment has no right border, so the pair shows only the English segment's left
    // border as a single 1-pixel divider, and only the outer corners are rounded.
    const QString sheet =
        QStringLiteral(
            "QPushButton { background: white; color: %1; border: 1px solid %2; padding: 4px 14px; }"
            "QPushButton:checked { background: %3; color: %4; border-color: %5; }"
            "QPushButton#language-ja { border-top-left-radius: %6px; border-bottom-left-radius: %6px; border-right: none; }"
            "QPushButton#language-en { border-top-right-radius: %6px; border-bottom-right-radius: %6px; }")
            .arg(theme::css(theme::ink), theme::css(theme::border), theme::css(theme::accentTint),
                 theme::css(theme::accent.darker(115)), theme::css(theme::accent))
            .arg(kRadius);
    setStyleSheet(sheet);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(japanese_);
    row->addWidget(english_);
    // Fixed both ways: the pill keeps its size hint and no row stretches it.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);

    connect(japanese_, &QPushButton::clicked, this, [this] { choose(AppLanguage::ja); });
    connect(english_, &QPushButton::clicked, this, [this] { choose(AppLanguage::en); });
    updateLook();
}

QPushButton* LanguageSelector::segment(AppLanguage language) const
{
    // Any language other than ja gives the English segment.
    return language == AppLanguage::ja ? japanese_ : english_;
}

void LanguageSelector::setInputs(AppLanguage language)
{
    language_ = language;
    updateLook();
}

void LanguageSelector::choose(AppLanguage language)
{
    // A click toggles the button itself; the selection shown is only ever `language`.
    updateLook();
    if (language != language_)
        emit languageChosen(language);
}

void LanguageSelector::updateLook()
{
    // Each segment's check is set outright from language_, undoing whatever toggle a click made.
    japanese_->setChecked(language_ == AppLanguage::ja);
    english_->setChecked(language_ == AppLanguage::en);
}

} // namespace briefing
