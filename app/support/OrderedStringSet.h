#pragma once

#include <QSet>
#include <QString>
#include <QStringList>

namespace briefing {

// A set of texts that keeps the order in which they were first added; a text removed
// and added again moves to the end.
class OrderedStringSet {
public:
    OrderedStringSet() = default;

    bool contains(const QString& value) const { return members_.contains(value); }
    qsizetype size() const { return order_.size(); }
    bool isEmpty() const { return order_.isEmpty(); }
    const QStringList& values() const { return order_; }

    // Adds at the end when absent, else removes.
    void toggle(const QString& value)
    {
        if (members_.remove(value))
            order_.removeOne(value);
        else {
            members_.insert(value);
            order_.append(value);
        }
    }
    void clear()
    {
        members_.clear();
        order_.clear();
    }
    // A repeated text is taken once, at its first place.
    void assign(const QStringList& values)
    {
        clear();
        for (const QString& value : values) {
            if (!members_.contains(value)) {
                members_.insert(value);
                order_.append(value);
            }
        }
    }

    friend bool operator==(const OrderedStringSet& a, const OrderedStringSet& b) { return a.order_ == b.order_; }

private:
    QStringList order_;
    QSet<QString> members_;
};

} // namespace briefing
