/*
 * Builds an input-field look from a hint and applies it to a line edit, changing only the parts
 * that differ.
 */
#include "pages/interests/FieldDecoration.h"

#include "look/Theme.h"

#include <QLineEdit>
#include <QPalette>

namespace briefing {

FieldLook fieldDecoration(const QString& hint)
{
    FieldLook decoration;
    decoration.hint = hint;
    decoration.hintColour = theme::muted;
    // arg fills the lowest-numbered placeholder left, and both %4 get the accent. The focused
    // border is 1 thicker, so its padding is 1 less: 1 + 14 and 2 + 13 keep the text in the same
    // place.
    decoration.styleSheet = QStringLiteral("QLineEdit { background: white; color: %1; border: 1px solid %2; border-radius: 12px;"
                                           " padding: %3px; selection-background-color: %4; }"
                                           "QLineEdit:focus { border: 2px solid %4; padding: %5px; }")
                                .arg(theme::css(theme::ink), theme::css(theme::border))
                                .arg(decoration.padding)
                                .arg(theme::css(theme::accent))
                                .arg(decoration.padding - 1);
    return decoration;
}

void FieldLook::applyTo(QLineEdit& field) const
{
    if (field.styleSheet() != styleSheet)
        field.setStyleSheet(styleSheet);
    // The hint colour is set through the palette, not the style sheet, and the palette is replaced
    // only when that colour differs.
    if (field.palette().color(QPalette::PlaceholderText) != hintColour) {
        QPalette palette = field.palette();
        palette.setColor(QPalette::PlaceholderText, hintColour);
        field.setPalette(palette);
    }
    field.setPlaceholderText(hint);
}

} // namespace briefing
