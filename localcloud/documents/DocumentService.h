// The document paths: read one document and commit writes, for the signed-in user's own
// users/{uid} only, as the hosted database's rules allow.
#pragma once

#include "auth/IdTokens.h"
#include "http/HttpRequest.h"
#include "http/HttpResponse.h"
#include "storage/DocumentStore.h"

#include <QStringList>

#include <functional>
#include <variant>

namespace cv::localcloud {

class DocumentService {
public:
    using Clock = std::function<qint64()>; // microseconds since the epoch

    DocumentService(Database& database, const IdTokens& tokens, Clock clock);

    // `segments`: the path after ".../documents/", percent-decoded, one entry per segment.
    HttpResponse read(const QStringList& segments, const HttpRequest& request);
    HttpResponse commit(const HttpRequest& request);

    // "projects/<id>/databases/(default)/documents"
    QString documentsRoot() const;
    // On: a write must leave the profile's keys and types only (ProfileRule); off: any
    // fields, for tests that store other shapes.
    void setProfileRule(bool on) { m_profileRule = on; }

private:
    // The uid of a valid bearer token, or the answer to give instead.
    std::variant<QString, HttpResponse> authenticate(const HttpRequest& request) const;
    qint64 nextCommitTimeUs();

    Database& m_database;
    DocumentStore m_documents;
    const IdTokens& m_tokens;
    Clock m_clock;
    qint64 m_lastCommitUs = 0;
    bool m_profileRule = true;
};

} // namespace cv::localcloud
