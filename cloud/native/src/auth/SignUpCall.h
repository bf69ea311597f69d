#pragma once

#include "auth/TokenGrant.h"
#include "rest/RestRequest.h"
#include "rest/ServiceEndpoints.h"

namespace cv::cloud::native {

// accounts:signUp: a new e-mail and password account, signed in.
struct SignUpCall {
    QString email;
    QString password;

    using Response = PasswordGrant;
    RestRequest request(const ServiceEndpoints& endpoints) const;
    static std::optional<Response> parse(const QCborMap& body) { return PasswordGrant::fromJson(body); }
};

} // namespace cv::cloud::native
