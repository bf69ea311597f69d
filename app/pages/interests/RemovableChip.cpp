/*
 * Builds one chip for a selected entry: an eliding caption and a 24×24 close icon button on an
 * accent-tinted frame. setEntry stores the entry kept in the selection apart from its shown
 * caption, and a click on close reports that stored entry through removeRequested.
 */
#include "pages/interests/RemovableChip.h"

#include "look/Buttons.h"
#include "look/ElidingLabel.h"
#include "look/MaterialIcon.h"
#include "look/TextElements.h"
#include "look/Theme.h"
#include "pages/interests/InterestsTexts.h"

#include <QHBoxLayout>
#include <QLabel>

namespace briefing {

RemovableChip::RemovableChip(QWidget* parent) : QFrame(parent), caption_(new ElidingLabel(this)), close_(new IconButton(12, this))
{
    setObjectName(QStringLiteral("removable-chip"));
    // A fixed size policy and a height of 36 keep every chip the same height whatever its caption.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setFixedHeight(36);
    setStyleSheet(QStringLiteral("QFrame#removable-chip { background: %1; border: 1px solid %2; border-radius: 10px; }")
                      .arg(theme::css(theme::accentTint), theme::css(theme::accent.lighter(160))));
    setTextLook(*caption_, theme::font(14, QFont::DemiBold), theme::ink, TextLines::one);

    close_->setObjectName(QStringLiteral("remove-chip"));
    close_->setCursor(Qt::PointingHandCursor);
    close_->setIcon(materialIcon(Glyph::close, theme::muted, 16));
    close_->setIconSize(QSize(16, 16));
    close_->setFixedSize(24, 24);
    close_->setAutoRaise(true);
    close_->setStyleSheet(QStringLiteral("QToolButton { border: none; border-radius: 12px; background: transparent; }"
                                         "QToolButton:hover { background: rgba(241, 90, 36, 0.16); }"));

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(14, 0, 6, 0);
    row->setSpacing(4);
    row->addWidget(caption_);
    row->addWidget(close_);

    // The signal carries a copy of entry_. A receiver that calls setEntry on this same chip then
    // cannot change the string it was handed.
    connect(close_, &QToolButton::clicked, this, [this] { emit removeRequested(QString(entry_)); });
}

void RemovableChip::setEntry(AppLanguage language, const QString& entry, const QString& caption)
{
    entry_ = entry;
    caption_->setFullText(caption);
    // The tip names the caption, not the stored entry, so the reader sees the label in their own
    // language.
    close_->setTip(InterestsTexts::kRemoveEntry.in(language).arg(caption));
}

} // namespace briefing
