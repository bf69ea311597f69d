#pragma once

#include <QAccessible>
#include <QAccessibleInterface>
#include <QList>
#include <QString>

#include <functional>
#include <vector>

class QWidget;

// The app as a screen reader meets it over the accessibility bus: nodes by id (an
// interface may go at any moment), children by index, from counts read earlier.
class ScreenReader {
public:
    explicit ScreenReader(QWidget* root);

    // Reads the whole tree, remembering each node and how many children it had.
    void readTree();
    // Asks again for every child by the counts of the last read, as a reader does whose
    // requests cross a change of the screen. Each answer must be a valid node, or none
    // for an index the node no longer has.
    void rereadByOldCounts();

    // The one shown node with this name and role, or null.
    QAccessibleInterface* find(const QString& name, QAccessible::Role role) const;
    // Every shown node of one of these roles.
    std::vector<QAccessibleInterface*> all(std::initializer_list<QAccessible::Role> roles) const;

    // Runs an action by name, as the bus does; false when the node does not offer it.
    static bool act(QAccessibleInterface* node, const QString& action);
    static bool shown(const QAccessibleInterface* node);

    // Answers that broke the rules in rereadByOldCounts, as readable lines.
    const QStringList& faults() const { return faults_; }

private:
    struct Node {
        QAccessible::Id id;
        int childCount;
    };
    void visit(QAccessibleInterface* node, const std::function<void(QAccessibleInterface*)>& each) const;

    QWidget* root_;
    std::vector<Node> nodes_;
    QStringList faults_;
};
