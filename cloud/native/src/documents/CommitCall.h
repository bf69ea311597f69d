#pragma once

#include "rest/RestRequest.h"
#include "rest/ServiceEndpoints.h"

#include <QCborMap>

namespace cv::cloud::native {

// documents:commit with one update of one document: the whole document, or with merge
// only the keys of `data`. A key whose value is the server-timestamp marker becomes a
// REQUEST_TIME transform, never a value in "fields" (nor a path in the mask).
struct CommitCall {
    QString documentName; // "projects/.../documents/<collection>/<id>"
    QCborMap data;        // plain values, in the order they are to be sent
    bool merge = false;

    // Throws NativeError "invalid-argument" for a server-timestamp marker that is not a
    // key's whole value: the database takes its time only for a field.
    QCborMap body() const;
    RestRequest request(const ServiceEndpoints& endpoints, const QString& idToken) const;

    // A field path for one key: simple names as they are, others in backticks.
    static QString fieldPath(const QString& key);
};

} // namespace cv::cloud::native
