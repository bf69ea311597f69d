/*
 * Walks and edits nested TypedFields by field path. parentOf steps through every segment but the
 * last, stopping at a missing or non-map level or, when creating, making maps there; setFieldAt
 * and removeFieldAt act on the map it returns. applyMask uses these to merge a written document
 * into a stored one path by path, skipping paths that another mask entry already decides.
 */
#include "documents/DocumentFields.h"

#include <QSet>

namespace cv::localcloud {

namespace {

// The map a value holds, made into one (replacing whatever it was) when `create` is set.
TypedFields* innerFields(TypedNode& node, bool create)
{
    if (node.kind != TypedNode::Kind::map) {
        if (!create)
            return nullptr;
        node = TypedNode::map(TypedFields());
    }
    return node.fields.get();
}

// The map that holds the path's last segment.
TypedFields* parentOf(TypedFields& fields, const QStringList& path, bool create)
{
    TypedFields* level = &fields;
    for (qsizetype i = 0; i + 1 < path.size(); ++i) {
        TypedNode* child = level->find(path[i]);
        if (!child) {
            if (!create)
                return nullptr;
            // A missing segment becomes an empty map, and an existing non-map one is replaced
            // through innerFields: setting a.b where a is a string turns a into a map holding b.
            child = &level->set(path[i], TypedNode::map(TypedFields()));
        }
        level = innerFields(*child, create);
        if (!level)
            return nullptr;
    }
    return level;
}

// True when the mask also names the path itself earlier, or a path that holds it: that
// one already decides everything beneath it.
bool coveredByAnother(const QStringList& path, const QSet<QStringList>& earlier, const QSet<QStringList>& all)
{
    if (earlier.contains(path))
        return true;
    for (qsizetype length = 1; length < path.size(); ++length) {
        if (all.contains(path.first(length)))
            return true;
    }
    return false;
}

} // namespace

const TypedNode* fieldAt(const TypedFields& fields, const QStringList& path)
{
    const TypedFields* level = &fields;
    for (qsizetype i = 0; i < path.size(); ++i) {
        const TypedNode* node = level->find(path[i]);
        if (!node)
            return nullptr;
        if (i + 1 == path.size())
            return node;
        if (node->kind != TypedNode::Kind::map)
            return nullptr;
        level = node->fields.get();
    }
    // Reached only for an empty path, which names no field.
    return nullptr;
}

void setFieldAt(TypedFields& fields, const QStringList& path, TypedNode value)
{
    if (path.isEmpty())
        return;
    parentOf(fields, path, true)->set(path.back(), std::move(value));
}

void removeFieldAt(TypedFields& fields, const QStringList& path)
{
    if (path.isEmpty())
        return;
    if (TypedFields* parent = parentOf(fields, path, false))
        parent->remove(path.back());
}

void applyMask(TypedFields& document, TypedFields& written, const QList<QStringList>& mask)
{
    const QSet<QStringList> all(mask.begin(), mask.end());
    QSet<QStringList> earlier;
    for (const QStringList& path : mask) {
        // With mask [a.b, a, a], a.b is skipped because a holds it, a is applied once, and the
        // second a is skipped as a duplicate.
        const bool covered = coveredByAnother(path, earlier, all);
        earlier.insert(path);
        if (covered)
            continue;
        // A path absent from written, or one with a non-map on its way there, is removed from
        // document.
        if (TypedFields* parent = parentOf(written, path, false); parent && parent->find(path.back()))
            setFieldAt(document, path, std::move(*parent->find(path.back())));
        else
            removeFieldAt(document, path);
    }
}

} // namespace cv::localcloud
