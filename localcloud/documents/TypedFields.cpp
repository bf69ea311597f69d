/*
 * Holds a document's fields as a tree. TypedFields keeps named entries in insertion order with a
 * hash index of their positions. Each TypedNode is a scalar holding its typed JSON as text, a map
 * of nested TypedFields, or an array of nodes. writeJson rebuilds the REST form from the tree,
 * counting fields and array elements as it goes, and removal marks entries dead until compaction.
 */
#include "documents/TypedFields.h"

#include <corvalind/cloud/common/OrderedJson.h>

namespace cv::localcloud {

TypedNode::TypedNode() = default;
TypedNode::TypedNode(TypedNode&&) noexcept = default;
TypedNode& TypedNode::operator=(TypedNode&&) noexcept = default;
TypedNode::~TypedNode() = default;

TypedNode TypedNode::scalar(QByteArray json)
{
    TypedNode node;
    node.json = std::move(json);
    return node;
}

TypedNode TypedNode::map(TypedFields fields)
{
    TypedNode node;
    node.kind = Kind::map;
    node.fields = std::make_unique<TypedFields>(std::move(fields));
    return node;
}

TypedNode TypedNode::array(std::vector<TypedNode> elements)
{
    TypedNode node;
    node.kind = Kind::array;
    node.elements = std::move(elements);
    return node;
}

// Scalars are written verbatim from their stored JSON; maps and arrays wrap their contents in the
// typed mapValue or arrayValue form.
void TypedNode::writeJson(QByteArray& out, qsizetype& values) const
{
    switch (kind) {
    case Kind::scalar:
        out += json;
        return;
    case Kind::map:
        // An empty map or array is written without its fields or values member.
        if (fields->isEmpty()) {
            out += R"({"mapValue":{}})";
            return;
        }
        out += R"({"mapValue":{"fields":)";
        fields->writeJson(out, values);
        out += "}}";
        return;
    case Kind::array:
        if (elements.empty()) {
            out += R"({"arrayValue":{}})";
            return;
        }
        out += R"({"arrayValue":{"values":[)";
        for (size_t i = 0; i < elements.size(); ++i) {
            if (i)
                out += ',';
            // Each array element counts once; map fields are counted by TypedFields::writeJson.
            ++values;
            elements[i].writeJson(out, values);
        }
        out += "]}}";
        return;
    }
}

TypedFields::TypedFields() = default;
TypedFields::TypedFields(TypedFields&&) noexcept = default;
TypedFields& TypedFields::operator=(TypedFields&&) noexcept = default;
TypedFields::~TypedFields() = default;

TypedNode* TypedFields::find(const QString& name)
{
    const auto it = index_.constFind(name);
    // The index maps a name to its position in entries_, so a lookup never lands on a removed
    // entry.
    return it == index_.constEnd() ? nullptr : &entries_[size_t(*it)].value;
}

const TypedNode* TypedFields::find(const QString& name) const
{
    const auto it = index_.constFind(name);
    return it == index_.constEnd() ? nullptr : &entries_[size_t(*it)].value;
}

TypedNode& TypedFields::set(const QString& name, TypedNode value)
{
    const auto it = index_.constFind(name);
    // Overwriting keeps the entry's original position, so the output order stays the order of
    // first insertion.
    if (it != index_.constEnd()) {
        TypedNode& slot = entries_[size_t(*it)].value;
        slot = std::move(value);
        return slot;
    }
    index_.insert(name, qsizetype(entries_.size()));
    entries_.push_back(Entry{name, std::move(value)});
    return entries_.back().value;
}

void TypedFields::remove(const QString& name)
{
    const auto it = index_.constFind(name);
    if (it == index_.constEnd())
        return;
    Entry& entry = entries_[size_t(*it)];
    entry.removed = true;
    // The entry keeps its slot so that the others' index positions stay valid; only its value is
    // dropped now.
    entry.value = TypedNode();
    // Compaction runs only past 16 entries, and only when dead ones are the majority. For example,
    // 20 entries with 9 live compacts, while 20 with 10 live does not.
    index_.erase(it);
    // Removed entries keep their place until they outnumber the live ones.
    if (entries_.size() > 16 && qsizetype(entries_.size()) > 2 * index_.size())
        compact();
}

void TypedFields::compact()
{
    std::vector<Entry> kept;
    kept.reserve(size_t(index_.size()));
    for (Entry& entry : entries_) {
        if (!entry.removed) {
            // Every live name is re-pointed to its new position as its entry moves.
            index_[entry.name] = qsizetype(kept.size());
            kept.push_back(std::move(entry));
        }
    }
    entries_ = std::move(kept);
}

void TypedFields::reserve(qsizetype fields)
{
    entries_.reserve(size_t(fields));
    index_.reserve(fields);
}

void TypedFields::writeJson(QByteArray& out, qsizetype& values) const
{
    out += '{';
    bool first = true;
    // Removed entries are skipped, and each live field adds one to values.
    for (const Entry& entry : entries_) {
        if (entry.removed)
            continue;
        if (!first)
            out += ',';
        first = false;
        cloud::json::appendString(out, entry.name.toUtf8());
        out += ':';
        ++values;
        entry.value.writeJson(out, values);
    }
    out += '}';
}

QByteArray TypedFields::toJson() const
{
    QByteArray out;
    qsizetype values = 0;
    writeJson(out, values);
    return out;
}

} // namespace cv::localcloud
