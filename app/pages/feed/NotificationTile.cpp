/*
 * Draws the feed's notification prompt as one custom-painted button, with a leading notifications
 * badge, a title and text, and a trailing chevron or check. The child labels and two empty slot
 * widgets only shape the layout. paintEvent draws the background and the icons at the slots'
 * geometry. setInputs switches between two states. Off, the tile is clickable and emits
 * enableNotificationsChosen. On, the tile is disabled and shows a check.
 */
#include "pages/feed/NotificationTile.h"

#include "look/AccessibleText.h"
#include "look/Buttons.h"
#include "look/FocusRing.h"
#include "look/MaterialIcon.h"
#include "look/TextElements.h"
#include "look/Theme.h"
#include "pages/feed/FeedTexts.h"
#include "pages/feed/IconBadge.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace briefing {

namespace {

// These are the pixel sizes of the leading badge and the trailing icon, used both to size the
// slots and to paint.
constexpr int kBadge = 40;
constexpr int kTrailing = 24;

QWidget* iconSlot(QWidget* parent, int size)
{
    auto* slot = new QWidget(parent);
    slot->setFixedSize(size, size);
    // The slots let presses pass through to the tile itself.
    slot->setAttribute(Qt::WA_TransparentForMouseEvents);
    return slot;
}

} // namespace

NotificationTile::NotificationTile(QWidget* parent) : QAbstractButton(parent)
{
    setObjectName(QStringLiteral("feed-notification-tile"));
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // Height-for-width lets the wrapped texts make the tile taller at narrow widths.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    // WA_Hover repaints the tile on enter and leave, which the underMouse() tint in paintEvent
    // needs.
    setAttribute(Qt::WA_Hover);
    setCursor(Qt::PointingHandCursor);
    FocusRing::install();

    // The icons are painted by the tile itself, so they keep their colours while the
    // tile takes no taps.
    leading_ = iconSlot(this, kBadge);
    trailing_ = iconSlot(this, kTrailing);
    title_ = makeTextLabel(this, theme::font(16, QFont::Bold), theme::ink);
    title_->setObjectName(QStringLiteral("notification-title"));
    text_ = new MutedText(this, 13);
    text_->setObjectName(QStringLiteral("notification-text"));
    // The labels let presses through, so a press anywhere on the tile reaches the button.
    for (QLabel* label : {title_, text_})
        label->setAttribute(Qt::WA_TransparentForMouseEvents);

    auto* lines = new QVBoxLayout;
    lines->setSpacing(2);
    lines->addWidget(title_);
    lines->addWidget(text_);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 16, 16, 16);
    row->setSpacing(16);
    row->addWidget(leading_, 0, Qt::AlignVCenter);
    row->addLayout(lines, 1);
    row->addWidget(trailing_, 0, Qt::AlignVCenter);

    connect(this, &QAbstractButton::clicked, this, [this] {
        // A click in the on state emits nothing, even if one arrives while the tile is still
        // enabled.
        if (!notificationsOn_)
            emit enableNotificationsChosen();
    });
}

void NotificationTile::setInputs(AppLanguage language, bool notificationsEnabled)
{
    const QString title =
        (notificationsEnabled ? FeedTexts::kNotificationsOnTitle : FeedTexts::kNotificationsOffTitle).in(language);
    const QString text = (notificationsEnabled ? FeedTexts::kNotificationsOnText : FeedTexts::kNotificationsOffText).in(language);
    title_->setText(title);
    text_->setText(text);
    // The tile reads as one control: its first line names it, the second describes it.
    setButtonCaption(*this, title);
    updateAccessibleDescription(*this, text);
    notificationsOn_ = notificationsEnabled;
    // The state changes only on a real switch. isEnabled() equal to notificationsEnabled means the
    // tile is in the wrong state, for example still enabled once notifications are on.
    if (isEnabled() == notificationsEnabled) {
        // On, there is nothing left to do: the tile is no longer a control.
        setEnabled(!notificationsEnabled);
        setCursor(notificationsEnabled ? Qt::ArrowCursor : Qt::PointingHandCursor);
        update();
    }
}

void NotificationTile::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Press darkens the background more than hover, by a factor of 106 against 103. The on state
    // gets neither tint.
    QColor background = notificationsOn_ ? theme::lightGreen : theme::lightOrange;
    if (!notificationsOn_ && isDown())
        background = background.darker(106);
    else if (!notificationsOn_ && underMouse())
        background = background.darker(103);
    const QColor edge = notificationsOn_ ? theme::lightGreen.darker(108) : theme::lightOrange.darker(106);
    painter.setPen(QPen(edge, 1));
    painter.setBrush(background);
    // The half-pixel inset keeps the 1-pixel edge inside rect(), so it is not clipped at the
    // widget's border.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 16, 16);

    painter.drawPixmap(leading_->geometry().topLeft(), iconBadge(Glyph::notifications, Qt::white, theme::accent, kBadge, 22));
    const Glyph trailing = notificationsOn_ ? Glyph::check : Glyph::chevronRight;
    const QColor trailingColour = notificationsOn_ ? theme::success : theme::muted;
    materialIcon(trailing, trailingColour, kTrailing).paint(&painter, trailing_->geometry());
    // The ring gets radius 16, the same as the background's corners.
    FocusRing::paint(painter, *this, 16);
}

} // namespace briefing
