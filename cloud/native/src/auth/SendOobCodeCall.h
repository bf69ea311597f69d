#pragma once

#include "rest/RestRequest.h"
#include "rest/ServiceEndpoints.h"

#include <QCborMap>

#include <optional>

namespace cv::cloud::native {

// accounts:sendOobCode with VERIFY_EMAIL: the service mails a verification link to the
// account of the ID token.
struct SendOobCodeCall {
    QString idToken;

    struct Response {
        std::optional<QString> email;
    };
    RestRequest request(const ServiceEndpoints& endpoints) const;
    static std::optional<Response> parse(const QCborMap& body);
};

} // namespace cv::cloud::native
