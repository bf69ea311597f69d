/*
 * Both setters first compare with the text the widget already has and call the Qt setter only when
 * it differs, so setting the same text again does nothing.
 */
#include "look/AccessibleText.h"

#include <QWidget>

namespace briefing {

void updateAccessibleName(QWidget& widget, const QString& name)
{
    if (widget.accessibleName() != name)
        widget.setAccessibleName(name);
}

void updateAccessibleDescription(QWidget& widget, const QString& description)
{
    if (widget.accessibleDescription() != description)
        widget.setAccessibleDescription(description);
}

} // namespace briefing
