/*
 * Serves reads of one document and commits of writes, both limited to the caller's own
 * users/{uid}. A commit is checked in two stages. First, prepareCommit verifies the bearer token,
 * parses the JSON body and each write through parseWrite, and checks ownership, all without the
 * database. Then applyCommit runs later inside GroupCommit's shared transaction: it folds every
 * write into one working copy per document, enforces preconditions, the profile rule and the size
 * limits, and stores the results. The two stages share lastCommitUs_, which keeps commit times
 * rising, and cache_, which holds parsed fields so a later masked write can skip reparsing stored
 * JSON.
 */
#include "documents/DocumentService.h"

#include "documents/DocumentFields.h"
#include "documents/DocumentLimits.h"
#include "documents/FieldPath.h"
#include "documents/ProfileRule.h"
#include "documents/Timestamps.h"
#include "documents/TypedFieldsReader.h"
#include "service/RequestBody.h"
#include "service/ServiceErrors.h"

#include <corvalind/cloud/common/DocumentValues.h>
#include <corvalind/cloud/common/OrderedJson.h>

#include <QCborArray>

#include <map>

namespace cv::localcloud {

namespace {

const QString kUsers = QStringLiteral("users");

// Every refusal of malformed or unsupported input goes out as 400 INVALID_ARGUMENT with the given
// message.
HttpResponse invalidArgument(const QString& message)
{
    return statusError(400, QStringLiteral("INVALID_ARGUMENT"), message);
}

HttpResponse permissionDenied()
{
    return statusError(403, QStringLiteral("PERMISSION_DENIED"), QStringLiteral("Missing or insufficient permissions."));
}

// True when the rules let `uid` touch the document at `segments`.
bool isOwnProfile(const QStringList& segments, const QString& uid)
{
    // Only a top-level users document whose id is the caller's uid qualifies. For uid "abc",
    // ["users","abc"] passes, while ["users","xyz"] or the four-segment
    // ["users","abc","notes","n1"] fails.
    return segments.size() == 2 && segments[0] == kUsers && segments[1] == uid;
}

bool isDocumentPath(const QStringList& segments)
{
    // Document paths alternate collection and id, so they have an even, non-zero count: ["users"]
    // names a collection and is refused. Empty, "." and ".." segments are refused as well.
    if (segments.isEmpty() || segments.size() % 2 != 0)
        return false;
    for (const QString& segment : segments) {
        if (segment.isEmpty() || segment == QLatin1String(".") || segment == QLatin1String(".."))
            return false;
    }
    return true;
}

// A field path within the limits, or the answer to give. `invalid` is the message for a
// path that does not parse.
std::variant<QStringList, HttpResponse> readFieldPath(const QCborValue& value, const QString& where, const QString& invalid)
{
    if (!value.isString())
        return invalidArgument(invalid);
    const QString text = value.toString();
    // A string's UTF-16 length never exceeds its UTF-8 byte count, so a path already too long in
    // UTF-16 units is refused before it is encoded.
    if (text.size() > limits::kMaxFieldPathBytes || text.toUtf8().size() > limits::kMaxFieldPathBytes)
        return invalidArgument(
            QStringLiteral("The field path at %1 is longer than %2 bytes.").arg(where).arg(limits::kMaxFieldPathBytes));
    auto path = parseFieldPath(text);
    if (!path)
        return invalidArgument(invalid);
    // The segment limit is checked after parsing, since a quoted segment may hold dots that do not
    // split it.
    if (path->size() > limits::kMaxFieldPathSegments)
        return invalidArgument(
            QStringLiteral("The field path at %1 has more than %2 segments: maps may be nested at most %2 levels deep.")
                .arg(where)
                .arg(limits::kMaxFieldPathSegments));
    return std::move(*path);
}

// Reads one element of "writes"; the answer to give when it is not acceptable.
std::variant<DocumentService::ParsedWrite, HttpResponse> parseWrite(const QCborValue& value, int index, const QString& root)
{
    // Prefix for every message about this write, e.g. writes[2].
    const QString where = QStringLiteral("writes[%1]").arg(index);
    if (!value.isMap())
        return invalidArgument(QStringLiteral("Invalid value at '%1' (TYPE_MESSAGE)").arg(where));
    const QCborMap write = value.toMap();
    // checkFields returns an empty string when the map passes, otherwise the message to answer
    // with.
    QString error = checkFields(write,
                                {{QLatin1String("update"), JsonType::object},
                                 {QLatin1String("delete"), JsonType::string},
                                 {QLatin1String("transform"), JsonType::object},
                                 {QLatin1String("verify"), JsonType::string},
                                 {QLatin1String("updateMask"), JsonType::object},
                                 {QLatin1String("updateTransforms"), JsonType::array},
                                 {QLatin1String("currentDocument"), JsonType::object}},
                                where);
    if (!error.isEmpty())
        return invalidArgument(error);
    // A write without "update", such as one carrying only "delete" or "transform", is refused here
    // even though those keys passed the type check above.
    if (!write.contains(QStringLiteral("update"))) {
        return invalidArgument(QStringLiteral("%1: the local service accepts only \"update\" writes").arg(where));
    }

    DocumentService::ParsedWrite parsed;
    const QCborMap update = write.value(QStringLiteral("update")).toMap();
    error = checkFields(update,
                        {{QLatin1String("name"), JsonType::string},
                         {QLatin1String("fields"), JsonType::object},
                         {QLatin1String("createTime"), JsonType::string},
                         {QLatin1String("updateTime"), JsonType::string}},
                        where + QStringLiteral(".update"));
    if (!error.isEmpty())
        return invalidArgument(error);
    parsed.name = update.value(QStringLiteral("name")).toString();
    // The slash stops a name under a longer sibling root from matching. With root ".../documents",
    // ".../documents/users/abc" gives segments ["users","abc"], while ".../documentsX/users/abc"
    // fails.
    const QString prefix = root + QLatin1Char('/');
    if (!parsed.name.startsWith(prefix))
        return invalidArgument(QStringLiteral("Document name \"%1\" is not under \"%2\".").arg(parsed.name, root));
    // A trailing slash leaves an empty last segment, which isDocumentPath then refuses.
    parsed.segments = parsed.name.sliced(prefix.size()).split(QLatin1Char('/'));
    if (!isDocumentPath(parsed.segments))
        return invalidArgument(QStringLiteral("Invalid document name \"%1\".").arg(parsed.name));

    QString valueError;
    // A missing "fields" reads as an empty map, so the write carries no fields.
    auto fields = readWrittenFields(update.value(QStringLiteral("fields")).toMap(), &valueError);
    if (!fields)
        return invalidArgument(QStringLiteral("Invalid value at '%1.update.fields': %2").arg(where, valueError));
    parsed.fields = std::move(*fields);

    if (write.contains(QStringLiteral("updateMask"))) {
        const QCborMap mask = write.value(QStringLiteral("updateMask")).toMap();
        error = checkFields(mask, {{QLatin1String("fieldPaths"), JsonType::array}}, where + QStringLiteral(".updateMask"));
        if (!error.isEmpty())
            return invalidArgument(error);
        // An updateMask with an empty fieldPaths list still sets mask, so applyCommit takes the
        // masked branch instead of replacing the whole document.
        parsed.mask.emplace();
        const QCborArray paths = mask.value(QStringLiteral("fieldPaths")).toArray();
        for (qsizetype i = 0; i < paths.size(); ++i) {
            // The message quotes the offending element as JSON, cut to its first 200 bytes so a
            // huge value cannot swell the answer.
            const QString invalid = QStringLiteral("Invalid field path %1 in %2.updateMask.")
                                        .arg(QString::fromUtf8(cloud::json::serialize(paths[i]).left(200)), where);
            auto path = readFieldPath(paths[i], QStringLiteral("%1.updateMask.fieldPaths[%2]").arg(where).arg(i), invalid);
            if (auto* refusal = std::get_if<HttpResponse>(&path))
                return std::move(*refusal);
            parsed.mask->append(std::get<QStringList>(path));
        }
    }

    // An absent updateTransforms reads as an empty array, and the loop does nothing.
    const QCborArray transforms = write.value(QStringLiteral("updateTransforms")).toArray();
    for (qsizetype i = 0; i < transforms.size(); ++i) {
        const QString at = QStringLiteral("%1.updateTransforms[%2]").arg(where).arg(i);
        if (!transforms[i].isMap())
            return invalidArgument(QStringLiteral("Invalid value at '%1' (TYPE_MESSAGE)").arg(at));
        const QCborMap transform = transforms[i].toMap();
        error = checkFields(transform,
                            {{QLatin1String("fieldPath"), JsonType::string},
                             {QLatin1String("setToServerValue"), JsonType::string},
                             {QLatin1String("increment"), JsonType::object},
                             {QLatin1String("maximum"), JsonType::object},
                             {QLatin1String("minimum"), JsonType::object},
                             {QLatin1String("appendMissingElements"), JsonType::object},
                             {QLatin1String("removeAllFromArray"), JsonType::object}},
                            at);
        if (!error.isEmpty())
            return invalidArgument(error);
        auto path = readFieldPath(transform.value(QStringLiteral("fieldPath")), at + QStringLiteral(".fieldPath"),
                                  QStringLiteral("Invalid field path in %1.").arg(at));
        if (auto* refusal = std::get_if<HttpResponse>(&path))
            return std::move(*refusal);
        // Exactly two keys and a REQUEST_TIME value are required.
        // {"fieldPath":"updatedAt","increment":{...}} has two keys but fails the value test, and
        // any third key fails the count.
        if (transform.size() != 2
            || transform.value(QStringLiteral("setToServerValue")) != QCborValue(QStringLiteral("REQUEST_TIME")))
            return invalidArgument(QStringLiteral("%1: the local service supports only setToServerValue REQUEST_TIME.").arg(at));
        // The paths keep request order; applyCommit sets each to the commit time after the write's
        // fields are applied.
        parsed.serverTimeFields.append(std::get<QStringList>(path));
    }

    if (write.contains(QStringLiteral("currentDocument"))) {
        const QCborMap precondition = write.value(QStringLiteral("currentDocument")).toMap();
        error = checkFields(precondition,
                            {{QLatin1String("exists"), JsonType::boolean}, {QLatin1String("updateTime"), JsonType::string}},
                            where + QStringLiteral(".currentDocument"));
        if (!error.isEmpty())
            return invalidArgument(error);
        // Only "exists" is honoured: true requires the document to be present and false requires
        // it to be absent. Leaving it out leaves mustExist empty, and neither is checked.
        if (precondition.contains(QStringLiteral("updateTime")))
            return invalidArgument(QStringLiteral("%1: the local service does not check updateTime preconditions.").arg(where));
        if (precondition.contains(QStringLiteral("exists")))
            parsed.mustExist = precondition.value(QStringLiteral("exists")).toBool();
    }
    return parsed;
}

} // namespace

DocumentService::DocumentService(Database& database, const IdTokens& tokens, Clock clock)
    : database_(database), documents_(database), tokens_(tokens), clock_(std::move(clock)), groupCommit_(database)
{
    // Seeding from the stored documents keeps commit times after a restart above any update time
    // already on disk, even if the clock now reads earlier.
    lastCommitUs_ = documents_.latestUpdateTimeUs();
}

QString DocumentService::documentsRoot() const
{
    return QStringLiteral("projects/%1/databases/(default)/documents").arg(tokens_.projectId());
}

std::variant<QString, HttpResponse> DocumentService::authenticate(const HttpRequest& request) const
{
    const QByteArray authorization = request.header("authorization");
    const QByteArray scheme = "bearer ";
    // The scheme is matched case-insensitively and must be followed by at least one more byte;
    // "Bearer abc" yields the token "abc" after trimming.
    if (authorization.size() > scheme.size() && authorization.first(scheme.size()).toLower() == scheme) {
        const QByteArray token = authorization.sliced(scheme.size()).trimmed();
        // The clock gives microseconds; verify is passed whole seconds.
        if (const auto claims = tokens_.verify(token, clock_() / 1000000))
            return claims->uid;
    }
    return statusError(401, QStringLiteral("UNAUTHENTICATED"),
                       QStringLiteral("Request had invalid authentication credentials. Expected a valid ID token."));
}

qint64 DocumentService::nextCommitTimeUs()
{
    // Strictly rising, so two commits never share an update time.
    lastCommitUs_ = std::max(clock_(), lastCommitUs_ + 1);
    return lastCommitUs_;
}

HttpResponse DocumentService::read(const QStringList& segments, const HttpRequest& request)
{
    const auto user = authenticate(request);
    if (const auto* refusal = std::get_if<HttpResponse>(&user))
        return *refusal;
    // Ownership is settled before the lookup, so another user's document answers 403 whether or
    // not it exists.
    if (!isOwnProfile(segments, std::get<QString>(user)))
        return permissionDenied();

    const QString path = segments.join(QLatin1Char('/'));
    const QString name = documentsRoot() + QLatin1Char('/') + path;
    const auto stored = documents_.find(path);
    if (!stored)
        return statusError(404, QStringLiteral("NOT_FOUND"), QStringLiteral("Document \"%1\" not found.").arg(name));

    // The stored fields are the JSON this service wrote: they go out as they are.
    QByteArray answer;
    // The extra 128 bytes cover the fixed keys and the two timestamps, so the buffer is usually
    // allocated once.
    answer.reserve(stored->fieldsJson.size() + name.size() + 128);
    answer += R"({"name":)";
    cloud::json::appendString(answer, name.toUtf8());
    // A document with no fields is answered without a "fields" member.
    if (stored->fieldsJson != "{}") {
        answer += R"(,"fields":)";
        answer += stored->fieldsJson;
    }
    answer += R"(,"createTime":")" + rfc3339Micros(stored->createTimeUs);
    answer += R"(","updateTime":")" + rfc3339Micros(stored->updateTimeUs) + R"("})";
    return HttpResponse::json(200, std::move(answer));
}

void DocumentService::commit(const HttpRequest& request, const HttpResponder& respond)
{
    auto prepared = prepareCommit(request);
    if (auto* refusal = std::get_if<HttpResponse>(&prepared))
        return respond(std::move(*refusal));
    // std::function needs a copyable callable, and the writes hold TypedFields, which have only
    // move operations. They therefore sit behind a shared pointer, which also keeps them alive
    // until the batch runs.
    auto writes = std::make_shared<std::vector<ParsedWrite>>(std::move(std::get<std::vector<ParsedWrite>>(prepared)));
    // applyCommit runs later, when the group commit flushes, and respond gets its answer only
    // after the batch's transaction ends; this object must outlive the pending work.
    groupCommit_.submit([this, writes] { return applyCommit(*writes); }, respond);
}

std::variant<std::vector<DocumentService::ParsedWrite>, HttpResponse> DocumentService::prepareCommit(const HttpRequest& request)
{
    const auto user = authenticate(request);
    if (const auto* refusal = std::get_if<HttpResponse>(&user))
        return *refusal;
    const QString uid = std::get<QString>(user);

    QString error;
    const auto body = parseJsonObject(request.body, &error);
    if (!body)
        return invalidArgument(error);
    error = checkFields(*body, {{QLatin1String("writes"), JsonType::array}, {QLatin1String("transaction"), JsonType::string}});
    if (!error.isEmpty())
        return invalidArgument(error);
    // A body with "transaction" is refused, so every commit here applies on its own.
    if (body->contains(QStringLiteral("transaction")))
        return invalidArgument(QStringLiteral("The local service does not support transactions."));

    const QString root = documentsRoot();
    const QCborArray items = body->value(QStringLiteral("writes")).toArray();
    // The count is checked before any write is parsed.
    if (items.size() > limits::kMaxWritesPerCommit)
        return invalidArgument(QStringLiteral("maximum %1 writes allowed per request").arg(limits::kMaxWritesPerCommit));
    std::vector<ParsedWrite> writes;
    writes.reserve(size_t(items.size()));
    for (qsizetype i = 0; i < items.size(); ++i) {
        auto parsed = parseWrite(items[i], int(i), root);
        if (auto* refusal = std::get_if<HttpResponse>(&parsed))
            return *refusal;
        writes.push_back(std::move(std::get<ParsedWrite>(parsed)));
    }
    // Ownership is checked only once every write has parsed, so a body with one malformed write
    // answers 400 even when another write targets someone else's document.
    for (const ParsedWrite& write : writes) {
        if (!isOwnProfile(write.segments, uid))
            return permissionDenied();
    }
    return writes;
}

// Runs inside the group commit's transaction; an answer other than 200 has its writes undone.
HttpResponse DocumentService::applyCommit(std::vector<ParsedWrite>& writes)
{
    // One commit time serves every write and document of the commit. It is taken when the batch
    // runs the work, so commits are timed in the order the group commit runs them.
    const qint64 commitUs = nextCommitTimeUs();
    const QString commitTime = QString::fromLatin1(rfc3339Micros(commitUs));
    QCborMap serverTime;
    serverTime.insert(QStringLiteral("timestampValue"), commitTime);
    // The typed value stored at each server-time path, and echoed as that path's transform result.
    const QByteArray serverTimeJson = cloud::json::serialize(serverTime);

    // Each document is read once and written once, however many writes of the commit
    // touch it; later writes see the earlier ones. Its stored fields are parsed only when a
    // write builds on them.
    struct Working {
        TypedFields fields;
        std::optional<QByteArray> unparsed; // stored fields not yet read into `fields`
        bool exists = false;
        qint64 createTimeUs = 0;
        QString name;
    };
    // Keyed by the path below the documents root. Because the map is ordered, documents are stored
    // in path order.
    std::map<QString, Working> working;
    QCborArray results;
    for (ParsedWrite& write : writes) {
        const QString path = write.segments.join(QLatin1Char('/'));
        auto found = working.find(path);
        if (found == working.end()) {
            Working loaded;
            loaded.name = write.name;
            // The stored JSON is kept unparsed: a write without a mask replaces it, so it is
            // parsed only if a masked write comes.
            if (auto stored = documents_.find(path)) {
                loaded.unparsed = std::move(stored->fieldsJson);
                loaded.exists = true;
                loaded.createTimeUs = stored->createTimeUs;
            }
            found = working.emplace(path, std::move(loaded)).first;
        }
        Working& document = found->second;
        // Preconditions see the working copy. In one commit, a second write with exists:false on a
        // document the first write created is refused with 409.
        if (write.mustExist && *write.mustExist && !document.exists)
            return statusError(404, QStringLiteral("NOT_FOUND"), QStringLiteral("No document to update: %1").arg(write.name));
        if (write.mustExist && !*write.mustExist && document.exists)
            return statusError(409, QStringLiteral("ALREADY_EXISTS"),
                               QStringLiteral("Document already exists: %1").arg(write.name));

        if (write.mask) {
            if (document.unparsed) {
                // The cache is tried first with the stored JSON; otherwise that JSON is parsed
                // here.
                auto fields = cache_.take(path, *document.unparsed);
                if (!fields)
                    fields = readStoredFields(*document.unparsed);
                if (!fields)
                    return internalError("a stored document does not read back");
                // Clearing unparsed makes later writes in the same commit build on these parsed
                // fields.
                document.fields = std::move(*fields);
                document.unparsed.reset();
            }
            applyMask(document.fields, write.fields, *write.mask);
        } else {
            // Without a mask, the write's fields replace the document's wholesale, including any
            // fields that earlier writes of this commit set.
            document.fields = std::move(write.fields);
            document.unparsed.reset();
        }
        QCborArray transformResults;
        for (const QStringList& fieldPath : write.serverTimeFields) {
            // Server times are set after the mask or replacement, so they win over a value the
            // write gave for the same path.
            setFieldAt(document.fields, fieldPath, TypedNode::scalar(serverTimeJson));
            transformResults.append(serverTime);
        }
        // The rule checks the whole document as the write leaves it, not just the fields this
        // write sent.
        if (profileRule_ && !isProfileShape(document.fields))
            return permissionDenied();
        // createTime is set only when the commit first makes the document; later writes keep it.
        if (!document.exists) {
            document.exists = true;
            document.createTimeUs = commitUs;
        }

        QCborMap result;
        result.insert(QStringLiteral("updateTime"), commitTime);
        if (!transformResults.isEmpty())
            result.insert(QStringLiteral("transformResults"), transformResults);
        results.append(result);
    }

    // Limits are checked only after every write is folded in, so intermediate states may exceed
    // them. A refusal here returns before later documents are stored, and its non-200 answer makes
    // the group commit roll back those already put in this loop.
    for (auto& [path, document] : working) {
        StoredDocument next;
        next.path = path;
        qsizetype values = 0;
        // values counts every field and array element at every depth.
        document.fields.writeJson(next.fieldsJson, values);
        if (next.fieldsJson.size() > limits::kMaxDocumentBytes)
            return invalidArgument(QStringLiteral("Document \"%1\" cannot be written because its size (%2 bytes) exceeds the "
                                                  "maximum allowed size of %3 bytes.")
                                       .arg(document.name)
                                       .arg(next.fieldsJson.size())
                                       .arg(limits::kMaxDocumentBytes));
        if (values > limits::kMaxValuesPerDocument)
            return invalidArgument(QStringLiteral("Document \"%1\" would hold %2 fields and array values; at most %3 are "
                                                  "allowed.")
                                       .arg(document.name)
                                       .arg(values)
                                       .arg(limits::kMaxValuesPerDocument));
        next.createTimeUs = document.createTimeUs;
        next.updateTimeUs = commitUs;
        documents_.put(next);
        // The cache keeps the JSON just stored together with its parsed fields, so a later masked
        // write can use them instead of reparsing.
        cache_.put(path, std::move(next.fieldsJson), std::move(document.fields));
    }
    documents_.recordUpdateTime(commitUs);

    QCborMap answer;
    // An empty writes list stores nothing and answers with commitTime alone.
    if (!results.isEmpty())
        answer.insert(QStringLiteral("writeResults"), results);
    answer.insert(QStringLiteral("commitTime"), commitTime);
    return HttpResponse::json(200, cloud::json::serialize(answer));
}

} // namespace cv::localcloud
