#pragma once

#include <QColor>
#include <QString>

class QLineEdit;

namespace briefing {

// The look of an input field: white fill, a thin light rounded outline, 14 of space
// around the text and the hint in a muted colour while the field is empty.
struct FieldLook {
    QString hint;
    QColor hintColour;
    int padding = 14;
    QString styleSheet;

    // Applies what differs from the field's present look, so a rebuild costs nothing
    // when nothing changed.
    void applyTo(QLineEdit& field) const;
};

FieldLook fieldDecoration(const QString& hint);

} // namespace briefing
