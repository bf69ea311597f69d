// The document paths: read one document and commit writes, for the signed-in user's own
// users/{uid} only, as the hosted database's rules allow.
#pragma once

#include "auth/IdTokens.h"
#include "documents/DocumentCache.h"
#include "documents/GroupCommit.h"
#include "documents/TypedFields.h"
#include "http/HttpRequest.h"
#include "http/HttpResponse.h"
#include "storage/DocumentStore.h"

#include <QStringList>

#include <functional>
#include <optional>
#include <variant>
#include <vector>

namespace cv::localcloud {

class DocumentService {
public:
    using Clock = std::function<qint64()>; // microseconds since the epoch

    DocumentService(Database& database, const IdTokens& tokens, Clock clock);

    // `segments`: the path after ".../documents/", percent-decoded, one entry per segment.
    HttpResponse read(const QStringList& segments, const HttpRequest& request);
    // Answered once the commit is on disk, together with the others of its batch.
    void commit(const HttpRequest& request, const HttpResponder& respond);

    // One element of a commit's "writes", read and checked.
    struct ParsedWrite {
        QString name;
        QStringList segments;
        TypedFields fields; // normalised
        std::optional<QList<QStringList>> mask;
        QList<QStringList> serverTimeFields;
        std::optional<bool> mustExist;
    };

    // "projects/<id>/databases/(default)/documents"
    QString documentsRoot() const;
    // On: a write must leave the profile's keys and types only (ProfileRule); off: any
    // fields, for tests that store other shapes.
    void setProfileRule(bool on) { profileRule_ = on; }

private:
    // The uid of a valid bearer token, or the answer to give instead.
    std::variant<QString, HttpResponse> authenticate(const HttpRequest& request) const;
    qint64 nextCommitTimeUs();
    // What needs no database: the token, the body, the writes and whose they are.
    std::variant<std::vector<ParsedWrite>, HttpResponse> prepareCommit(const HttpRequest& request);
    HttpResponse applyCommit(std::vector<ParsedWrite>& writes);

    Database& database_;
    DocumentStore documents_;
    const IdTokens& tokens_;
    Clock clock_;
    qint64 lastCommitUs_ = 0;
    bool profileRule_ = true;
    DocumentCache cache_;
    GroupCommit groupCommit_;
};

} // namespace cv::localcloud
