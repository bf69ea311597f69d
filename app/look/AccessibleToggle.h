#pragma once

#include <QAccessible>
#include <QAccessibleWidget>

class QAbstractButton;

namespace briefing {

// How assistive technology meets a button whose on state the page decides (a mode, a
// language segment, a topic tile, a chip): as a check box or a radio button whose every
// action is a click, exactly as the reader's own tap, and whose checked state is the one
// the page shows. Qt's own interface toggles such a button behind the page's back: the
// control then reports itself checked while nothing happened.
class AccessibleToggle final : public QAccessibleWidget {
public:
    explicit AccessibleToggle(QAbstractButton* button);

    // Call first thing when the button is made, before anything asks for its interface;
    // again to change the role.
    static void expose(QAbstractButton& button, QAccessible::Role role);

    QAccessible::Role role() const override;
    QAccessible::State state() const override;
    QString text(QAccessible::Text t) const override;
    QStringList actionNames() const override;
    void doAction(const QString& actionName) override;
    QStringList keyBindingsForAction(const QString& actionName) const override;

private:
    QAbstractButton* button() const;
};

} // namespace briefing
