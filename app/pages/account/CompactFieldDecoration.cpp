/*
 * Builds the shared look for the account fields as hint text plus a style sheet, and applies it to
 * a line edit.
 */
#include "pages/account/CompactFieldDecoration.h"

#include "look/Theme.h"

#include <QLineEdit>
#include <QPalette>

namespace briefing {

FieldDecoration compactFieldDecoration(const QString& hintText)
{
    // The outline stays light when focused too; the caret shows where typing goes.
    const QString sheet = QStringLiteral(
        "QLineEdit, QLineEdit:focus, QLineEdit:hover, QLineEdit:disabled {"
        " background: white; color: %1; border: 1px solid %2; border-radius: 10px; padding: 6px 12px;"
        " selection-background-color: %3; selection-color: white; }")
                              .arg(theme::css(theme::ink), theme::css(theme::border), theme::css(theme::accent));
    // The result holds only strings, so the same decoration can be applied to several fields.
    return FieldDecoration{hintText, sheet};
}

void decorateField(QLineEdit& field, const FieldDecoration& decoration)
{
    field.setPlaceholderText(decoration.hintText);
    field.setStyleSheet(decoration.styleSheet);
    // The hint's colour is set through the palette's PlaceholderText role, since the sheet does
    // not set it.
    QPalette palette = field.palette();
    palette.setColor(QPalette::PlaceholderText, theme::muted);
    field.setPalette(palette);
}

} // namespace briefing
