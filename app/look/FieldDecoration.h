#pragma once

#include <QString>

class QLineEdit;

namespace briefing {

// The look of an input field: its hint, in a muted colour while the field is empty, and
// its fill and outline.
struct FieldDecoration {
    QString hintText;
    QString styleSheet;

    // Applies what differs from the field's present look, so a rebuild that changes
    // nothing costs nothing.
    void applyTo(QLineEdit& field) const;
};

// White fill, a thin light rounded outline (the accent while focused) and 14 of space
// around the text.
FieldDecoration fieldDecoration(const QString& hintText);
// Dense and white, with a thin light outline in every state.
FieldDecoration compactFieldDecoration(const QString& hintText);

} // namespace briefing
