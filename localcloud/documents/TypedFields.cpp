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
    node.kind = Kind::Map;
    node.fields = std::make_unique<TypedFields>(std::move(fields));
    return node;
}

TypedNode TypedNode::array(std::vector<TypedNode> elements)
{
    TypedNode node;
    node.kind = Kind::Array;
    node.elements = std::move(elements);
    return node;
}

TypedNode TypedNode::clone() const
{
    switch (kind) {
    case Kind::Scalar:
        return scalar(json);
    case Kind::Map:
        return map(fields->clone());
    case Kind::Array: {
        std::vector<TypedNode> copies;
        copies.reserve(elements.size());
        for (const TypedNode& element : elements)
            copies.push_back(element.clone());
        return array(std::move(copies));
    }
    }
    return {};
}

void TypedNode::writeJson(QByteArray& out, qsizetype& values) const
{
    switch (kind) {
    case Kind::Scalar:
        out += json;
        return;
    case Kind::Map:
        if (fields->isEmpty()) {
            out += R"({"mapValue":{}})";
            return;
        }
        out += R"({"mapValue":{"fields":)";
        fields->writeJson(out, values);
        out += "}}";
        return;
    case Kind::Array:
        if (elements.empty()) {
            out += R"({"arrayValue":{}})";
            return;
        }
        out += R"({"arrayValue":{"values":[)";
        for (size_t i = 0; i < elements.size(); ++i) {
            if (i)
                out += ',';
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
    const auto it = m_index.constFind(name);
    return it == m_index.constEnd() ? nullptr : &m_entries[size_t(*it)].value;
}

const TypedNode* TypedFields::find(const QString& name) const
{
    const auto it = m_index.constFind(name);
    return it == m_index.constEnd() ? nullptr : &m_entries[size_t(*it)].value;
}

TypedNode& TypedFields::set(const QString& name, TypedNode value)
{
    const auto it = m_index.constFind(name);
    if (it != m_index.constEnd()) {
        TypedNode& slot = m_entries[size_t(*it)].value;
        slot = std::move(value);
        return slot;
    }
    m_index.insert(name, qsizetype(m_entries.size()));
    m_entries.push_back(Entry{name, std::move(value)});
    return m_entries.back().value;
}

void TypedFields::remove(const QString& name)
{
    const auto it = m_index.constFind(name);
    if (it == m_index.constEnd())
        return;
    Entry& entry = m_entries[size_t(*it)];
    entry.removed = true;
    entry.value = TypedNode();
    m_index.erase(it);
    // Removed entries keep their place until they outnumber the live ones.
    if (m_entries.size() > 16 && qsizetype(m_entries.size()) > 2 * m_index.size())
        compact();
}

void TypedFields::compact()
{
    std::vector<Entry> kept;
    kept.reserve(size_t(m_index.size()));
    for (Entry& entry : m_entries) {
        if (!entry.removed) {
            m_index[entry.name] = qsizetype(kept.size());
            kept.push_back(std::move(entry));
        }
    }
    m_entries = std::move(kept);
}

void TypedFields::reserve(qsizetype fields)
{
    m_entries.reserve(size_t(fields));
    m_index.reserve(fields);
}

TypedFields TypedFields::clone() const
{
    TypedFields copy;
    copy.reserve(m_index.size());
    for (const Entry& entry : m_entries) {
        if (!entry.removed)
            copy.set(entry.name, entry.value.clone());
    }
    return copy;
}

void TypedFields::writeJson(QByteArray& out, qsizetype& values) const
{
    out += '{';
    bool first = true;
    for (const Entry& entry : m_entries) {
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
