#pragma once

#include <QString>

class QWidget;

namespace briefing {

// What assistive technology reads for a widget. Every set is announced as a change, so
// these set only what differs from what the widget already says.
void updateAccessibleName(QWidget& widget, const QString& name);
void updateAccessibleDescription(QWidget& widget, const QString& description);

} // namespace briefing
