/*
 * Builds two field looks, each a style sheet paired with the hint text. applyTo puts one on a
 * QLineEdit, changing the style sheet and palette only where they differ from what the field has.
 */
#include "look/FieldDecoration.h"

#include "look/Theme.h"

#include <QLineEdit>
#include <QPalette>

namespace briefing {

namespace {
// Space around the text in the full-size field. The focus rule uses one less, so 14 inside a
// 1-pixel border and 13 inside a 2-pixel border both put the text 15 from the outer edge.
constexpr int kPadding = 14;
} // namespace

// Each chained arg fills the lowest marker still left: ink and border take %1 and %2, 14 takes %3,
// the accent takes both %4s, and 13 takes %5.
FieldDecoration fieldDecoration(const QString& hintText)
{
    // The focused outline is one pixel wider, so the text keeps its place.
    const QString sheet = QStringLiteral("QLineEdit { background: white; color: %1; border: 1px solid %2; border-radius: 12px;"
                                         " padding: %3px; selection-background-color: %4; }"
                                         "QLineEdit:focus { border: 2px solid %4; padding: %5px; }")
                              .arg(theme::css(theme::ink), theme::css(theme::border))
                              .arg(kPadding)
                              .arg(theme::css(theme::accent))
                              .arg(kPadding - 1);
    return FieldDecoration{hintText, sheet};
}

FieldDecoration compactFieldDecoration(const QString& hintText)
{
    // The outline stays light when focused too; the caret shows where typing goes.
    const QString sheet =
        QStringLiteral("QLineEdit, QLineEdit:focus, QLineEdit:hover, QLineEdit:disabled {"
                       " background: white; color: %1; border: 1px solid %2; border-radius: 10px; padding: 6px 12px;"
                       " selection-background-color: %3; selection-color: white; }")
            .arg(theme::css(theme::ink), theme::css(theme::border), theme::css(theme::accent));
    // One rule covers the plain, focus, hover and disabled states, so no state falls back to a
    // different look.
    return FieldDecoration{hintText, sheet};
}

void FieldDecoration::applyTo(QLineEdit& field) const
{
    if (field.styleSheet() != styleSheet)
        field.setStyleSheet(styleSheet);
    // The hint's colour is set in the palette, not the sheet. The palette is copied, changed and
    // set back only when that colour differs.
    if (field.palette().color(QPalette::PlaceholderText) != theme::muted) {
        QPalette palette = field.palette();
        palette.setColor(QPalette::PlaceholderText, theme::muted);
        field.setPalette(palette);
    }
    // The hint text is set on every call; the field shows it only while it is empty.
    field.setPlaceholderText(hintText);
}

} // namespace briefing
