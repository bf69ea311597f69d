#pragma once

#include "rest/RestRequest.h"
#include "rest/ServiceEndpoints.h"

#include <QCborMap>

#include <optional>

namespace cv::cloud::native {

// GET of one document. HTTP 404 means there is none.
struct GetDocumentCall {
    QString collection;
    QString id;

    struct Response {
        // Plain values, in the order the database gave them.
        QCborMap data;
    };
    RestRequest request(const ServiceEndpoints& endpoints, const QString& idToken) const;
    static std::optional<Response> parse(const QCborMap& body);
};

} // namespace cv::cloud::native
