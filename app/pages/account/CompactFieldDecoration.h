#pragma once

#include <QString>

class QLineEdit;

namespace briefing {

// The look shared by the account page's fields: dense, white, a thin light outline in
// every state, and a muted hint.
struct FieldDecoration {
    QString hintText;
    QString styleSheet;
};

FieldDecoration compactFieldDecoration(const QString& hintText);

// Gives the field that look.
void decorateField(QLineEdit& field, const FieldDecoration& decoration);

} // namespace briefing
