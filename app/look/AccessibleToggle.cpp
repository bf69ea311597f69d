/*
 * Replaces Qt's accessible interface for chosen buttons. expose tags a button with a role property
 * and, once per process, installs a factory that answers only for tagged buttons, with an
 * AccessibleToggle. The interface reads its role back from that property and reports checked and
 * pressed from the button. Every toggle or press action becomes a plain click.
 */
#include "look/AccessibleToggle.h"

#include <QAbstractButton>
#include <QVariant>

namespace briefing {

namespace {

const char* const kRoleProperty = "briefingToggleRole";

QAccessibleInterface* accessibleToggle(const QString&, QObject* object)
{
    auto* button = qobject_cast<QAbstractButton*>(object);
    if (!button)
        return nullptr;
    // An untagged button gets nullptr, which leaves it to any other factory or to Qt's default
    // interface.
    if (!button->property(kRoleProperty).isValid())
        return nullptr;
    return new AccessibleToggle(button);
}

} // namespace

AccessibleToggle::AccessibleToggle(QAbstractButton* button) : QAccessibleWidget(button, QAccessible::CheckBox) {}

void AccessibleToggle::expose(QAbstractButton& button, QAccessible::Role role)
{
    // A function-local static installs the factory on the first expose only; later calls skip the
    // lambda.
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(accessibleToggle);
        return true;
    }();
    Q_UNUSED(factoryInstalled);
    // The property is set before any stale interface is dropped, so the factory finds the tag when
    // it is next asked.
    button.setProperty(kRoleProperty, static_cast<int>(role));
    // An interface made before this (a text set while the button was built) would be
    // Qt's own: drop it, so the next question makes ours.
    if (QAccessibleInterface* existing = QAccessible::queryAccessibleInterface(&button);
        existing && !dynamic_cast<AccessibleToggle*>(existing))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(existing));
}

QAbstractButton* AccessibleToggle::button() const
{
    return static_cast<QAbstractButton*>(widget());
}

QAccessible::Role AccessibleToggle::role() const
{
    return static_cast<QAccessible::Role>(button()->property(kRoleProperty).toInt());
}

QAccessible::State AccessibleToggle::state() const
{
    QAccessible::State state = QAccessibleWidget::state();
    state.checkable = true;
    state.checked = button()->isChecked();
    state.pressed = button()->isDown();
    return state;
}

QString AccessibleToggle::text(QAccessible::Text t) const
{
    QString text = QAccessibleWidget::text(t);
    // An explicitly set accessible name wins; the caption is only the fallback.
    if (t == QAccessible::Name && text.isEmpty()) {
        // The caption as shown: '&&' is a plain '&' here.
        text = button()->text();
        text.replace(QLatin1String("&&"), QLatin1String("&"));
    }
    return text;
}

QStringList AccessibleToggle::actionNames() const
{
    QStringList names;
    // A disabled button offers no toggle or press action, leaving only the base class's actions.
    if (widget()->isEnabled())
        names << toggleAction() << pressAction();
    return names + QAccessibleWidget::actionNames();
}

void AccessibleToggle::doAction(const QString& actionName)
{
    if (actionName == toggleAction() || actionName == pressAction()) {
        // The page decides what a tap means and sets the checked state from its own.
        if (widget()->isEnabled())
            button()->click();
        return;
    }
    QAccessibleWidget::doAction(actionName);
}

QStringList AccessibleToggle::keyBindingsForAction(const QString& actionName) const
{
    if (actionName == toggleAction() || actionName == pressAction())
        return {QStringLiteral("Space"), QStringLiteral("Return")};
    return QAccessibleWidget::keyBindingsForAction(actionName);
}

} // namespace briefing
