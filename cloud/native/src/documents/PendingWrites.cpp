/*
 * Holds the rules for kept writes: folding a later merge into an earlier one, projecting a stored
 * document through the queued writes, and turning one document's writes into a JSON file and back.
 * Server times are the special case throughout: overlayPending never invents a value for them, and
 * the file stores them as a fixed marker map that decodeKept turns back into
 * channel::serverTimestamp().
 */
#include "documents/PendingWrites.h"

#include <corvalind/cloud/channel/ChannelCodec.h>
#include <corvalind/cloud/common/DocumentValues.h>
#include <corvalind/cloud/common/OrderedJson.h>

#include <QCborArray>

namespace cv::cloud::native {

namespace {

const QString kServerTimestamp = QStringLiteral("serverTimestamp");
const QString kRequestTime = QStringLiteral("REQUEST_TIME");

} // namespace

bool foldMerge(CommitCall& earlier, const CommitCall& later)
{
    if (!earlier.merge || !later.merge || earlier.documentName != later.documentName)
        return false;
    // A key keeps its place; new keys go to the end, as the database keeps them.
    for (auto it = later.data.constBegin(); it != later.data.constEnd(); ++it)
        earlier.data.insert(it.key(), it.value());
    return true;
}

QCborMap overlayPending(QCborMap stored, const std::vector<CommitCall>& writes)
{
    for (const CommitCall& write : writes) {
        // A merge starts from the document as it stands; a whole write starts empty, so keys it
        // does not name disappear.
        QCborMap next = write.merge ? stored : QCborMap();
        for (auto it = write.data.constBegin(); it != write.data.constEnd(); ++it) {
            // A server time keeps the value already read, if there is one, else leaves the key
            // absent, e.g. stored {t:5} with a write {t:serverTimestamp} keeps t at 5.
            if (!channel::isServerTimestamp(it.value()))
                next.insert(it.key(), it.value());
            else if (stored.contains(it.key()))
                next.insert(it.key(), stored.value(it.key()));
            else
                next.remove(it.key());
        }
        stored = next;
    }
    return stored;
}

QByteArray encodeKept(const KeptDocument& kept)
{
    QCborArray writes;
    for (const CommitCall& write : kept.writes) {
        QCborMap fields;
        for (auto it = write.data.constBegin(); it != write.data.constEnd(); ++it) {
            // decodeKept recognises exactly this one-entry marker map and restores the sentinel
            // from it.
            if (channel::isServerTimestamp(it.value())) {
                QCborMap marker;
                marker.insert(kServerTimestamp, kRequestTime);
                fields.insert(it.key(), marker);
            } else {
                fields.insert(it.key(), cv::cloud::values::encodeValue(it.value()));
            }
        }
        QCborMap entry;
        entry.insert(QStringLiteral("merge"), write.merge);
        entry.insert(QStringLiteral("fields"), fields);
        writes.append(entry);
    }
    QCborMap file;
    file.insert(QStringLiteral("uid"), kept.uid);
    file.insert(QStringLiteral("document"), kept.documentName);
    file.insert(QStringLiteral("writes"), writes);
    // The file holds exactly three keys, and decodeKept demands no more and no fewer.
    return cv::cloud::json::serialize(file);
}

std::optional<KeptDocument> decodeKept(const QByteArray& bytes)
{
    const std::optional<QCborValue> parsed = cv::cloud::json::parse(bytes);
    if (!parsed || !parsed->isMap())
        return std::nullopt;
    const QCborMap file = parsed->toMap();
    const QCborValue uid = file.value(QStringLiteral("uid"));
    const QCborValue document = file.value(QStringLiteral("document"));
    const QCborValue writes = file.value(QStringLiteral("writes"));
    // An extra top-level key or an empty uid or document name rejects the whole file, which
    // loadAll then deletes.
    if (file.size() != 3 || !uid.isString() || uid.toString().isEmpty() || !document.isString() || document.toString().isEmpty()
        || !writes.isArray())
        return std::nullopt;
    KeptDocument kept{uid.toString(), document.toString(), {}};
    for (const QCborValue& item : writes.toArray()) {
        // An entry that is not a map becomes an empty map and fails the size check below.
        const QCborMap entry = item.toMap();
        const QCborValue merge = entry.value(QStringLiteral("merge"));
        const QCborValue fields = entry.value(QStringLiteral("fields"));
        if (entry.size() != 2 || !merge.isBool() || !fields.isMap())
            return std::nullopt;
        // Every write takes the file's document name, so a loaded write cannot point at another
        // document.
        CommitCall write{kept.documentName, QCborMap(), merge.toBool()};
        const QCborMap typed = fields.toMap();
        for (auto it = typed.constBegin(); it != typed.constEnd(); ++it) {
            const QCborMap value = it.value().toMap();
            // Only a one-entry map holding exactly the marker counts as a server time; any other
            // map goes to decodeValue.
            if (value.size() == 1 && value.value(kServerTimestamp) == QCborValue(kRequestTime)) {
                write.data.insert(it.key(), channel::serverTimestamp());
                continue;
            }
            const std::optional<QCborValue> plain = cv::cloud::values::decodeValue(it.value());
            // One bad field or non-string key rejects the whole file, not just that write.
            if (!it.key().isString() || !plain)
                return std::nullopt;
            write.data.insert(it.key(), *plain);
        }
        kept.writes.push_back(std::move(write));
    }
    return kept;
}

} // namespace cv::cloud::native
