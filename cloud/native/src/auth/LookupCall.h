#pragma once

#include "rest/RestRequest.h"
#include "rest/ServiceEndpoints.h"

#include <QCborMap>

#include <optional>

namespace cv::cloud::native {

// accounts:lookup: the account an ID token stands for, as the service has it now.
struct LookupCall {
    QString idToken;

    struct User {
        QString uid;
        std::optional<QString> email;
        bool emailVerified = false;
    };
    struct Response {
        // None when the service lists no account for the token.
        std::optional<User> user;
    };
    RestRequest request(const ServiceEndpoints& endpoints) const;
    static std::optional<Response> parse(const QCborMap& body);
};

} // namespace cv::cloud::native
