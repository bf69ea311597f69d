/*
 * Walks the accessibility tree under one root widget, as an assistive reader would. visit does a
 * depth-first pre-order walk; find and all filter that walk for shown nodes. readTree records each
 * node's id and child count, and rereadByOldCounts replays those counts after the screen changes.
 * It collects into faults any node that answers for an index it no longer has or returns an
 * invalid child, while act runs a named action.
 */
#include "ScreenReader.h"

#include <QAccessibleActionInterface>
#include <QWidget>

ScreenReader::ScreenReader(QWidget* root) : root_(root) {}

void ScreenReader::visit(QAccessibleInterface* node, const std::function<void(QAccessibleInterface*)>& each) const
{
    // A null or invalid node is skipped together with its whole subtree.
    if (!node || !node->isValid())
        return;
    each(node);
    const int count = node->childCount();
    for (int i = 0; i < count; ++i)
        visit(node->child(i), each);
}

void ScreenReader::readTree()
{
    // Only the most recent read is remembered.
    nodes_.clear();
    visit(QAccessible::queryAccessibleInterface(root_), [this](QAccessibleInterface* node) {
        // uniqueId registers the interface with Qt under an id, so it can be looked up again later
        // even after the widgets change.
        nodes_.push_back(Node{QAccessible::uniqueId(node), node->childCount()});
    });
}

void ScreenReader::rereadByOldCounts()
{
    for (const Node& remembered : nodes_) {
        // The node may be gone by now. A null or invalid answer for the id is skipped rather than
        // counted as a fault.
        QAccessibleInterface* node = QAccessible::accessibleInterface(remembered.id);
        if (!node || !node->isValid())
            continue;
        const int now = node->childCount();
        // The loop goes by the remembered count, not the current one. If a node had 5 children and
        // now has 3, indexes 3 and 4 must answer null, and any child returned for them is a fault.
        for (int i = 0; i < remembered.childCount; ++i) {
            QAccessibleInterface* child = node->child(i);
            if (i >= now && child)
                faults_ << QStringLiteral("%1 (%2) answered for child %3 of %4")
                               .arg(node->text(QAccessible::Name), QString::number(node->role()))
                               .arg(i)
                               .arg(now);
            else if (child && !child->isValid())
                faults_ << QStringLiteral("child %1 of %2 is not valid").arg(i).arg(node->text(QAccessible::Name));
            else if (child)
                child->text(QAccessible::Name);
        }
    }
}

bool ScreenReader::shown(const QAccessibleInterface* node)
{
    return node && node->isValid() && !node->state().invisible && !node->state().offscreen;
}

QAccessibleInterface* ScreenReader::find(const QString& name, QAccessible::Role role) const
{
    QAccessibleInterface* found = nullptr;
    int matches = 0;
    visit(QAccessible::queryAccessibleInterface(root_), [&](QAccessibleInterface* node) {
        if (node->role() == role && node->text(QAccessible::Name) == name && shown(node)) {
            found = node;
            ++matches;
        }
    });
    // Zero matches or two or more return null, so an ambiguous name is never picked.
    return matches == 1 ? found : nullptr;
}

std::vector<QAccessibleInterface*> ScreenReader::all(std::initializer_list<QAccessible::Role> roles) const
{
    std::vector<QAccessibleInterface*> found;
    visit(QAccessible::queryAccessibleInterface(root_), [&](QAccessibleInterface* node) {
        // Matching nodes come back in the walk's pre-order.
        if (std::find(roles.begin(), roles.end(), node->role()) != roles.end() && shown(node))
            found.push_back(node);
    });
    return found;
}

bool ScreenReader::act(QAccessibleInterface* node, const QString& action)
{
    QAccessibleActionInterface* actions = node ? node->actionInterface() : nullptr;
    // Returns false when the node has no action interface or does not list the action by that
    // name.
    if (!actions || !actions->actionNames().contains(action))
        return false;
    actions->doAction(action);
    return true;
}
