// A document's typed fields as a commit edits them: scalars kept as their REST JSON, maps
// with their fields indexed by name (in the order they were written), arrays as lists.
// Lookups and edits by name cost the same however many fields a map holds.
#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>

#include <memory>
#include <vector>

namespace cv::localcloud {

class TypedFields;

struct TypedNode {
    enum class Kind { scalar, map, array };

    TypedNode();
    TypedNode(TypedNode&&) noexcept;
    TypedNode& operator=(TypedNode&&) noexcept;
    ~TypedNode();

    static TypedNode scalar(QByteArray json);
    static TypedNode map(TypedFields fields);
    static TypedNode array(std::vector<TypedNode> elements);

    // Appends the REST JSON of the value; `values` grows by the fields and array elements
    // inside it.
    void writeJson(QByteArray& out, qsizetype& values) const;

    Kind kind = Kind::scalar;
    QByteArray json;                     // Scalar: e.g. {"stringValue":"a"}
    std::unique_ptr<TypedFields> fields; // Map: never null
    std::vector<TypedNode> elements;     // Array
};

class TypedFields {
public:
    TypedFields();
    TypedFields(TypedFields&&) noexcept;
    TypedFields& operator=(TypedFields&&) noexcept;
    ~TypedFields();

    TypedNode* find(const QString& name);
    const TypedNode* find(const QString& name) const;
    // Replaces a field's value where it stands, or appends the field.
    TypedNode& set(const QString& name, TypedNode value);
    void remove(const QString& name);
    qsizetype size() const { return index_.size(); }
    bool isEmpty() const { return index_.isEmpty(); }
    void reserve(qsizetype fields);
    // Calls `visit(name, value)` for each field, in order.
    template<typename Visit>
    void forEach(Visit visit) const
    {
        for (const Entry& entry : entries_) {
            if (!entry.removed)
                visit(entry.name, entry.value);
        }
    }

    // The "fields" object, e.g. {"a":{"integerValue":"1"}}; `values` grows by every
    // field and array element at every level.
    void writeJson(QByteArray& out, qsizetype& values) const;
    QByteArray toJson() const;

private:
    struct Entry {
        QString name;
        TypedNode value;
        bool removed = false;
    };
    void compact();

    std::vector<Entry> entries_;
    QHash<QString, qsizetype> index_; // name -> position in entries_
};

} // namespace cv::localcloud
