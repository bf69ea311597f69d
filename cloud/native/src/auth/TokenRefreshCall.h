#pragma once

#include "auth/TokenGrant.h"
#include "rest/RestRequest.h"
#include "rest/ServiceEndpoints.h"

namespace cv::cloud::native {

// token with grant_type refresh_token: a new ID token for a refresh token.
struct TokenRefreshCall {
    QString refreshToken;

    using Response = TokenGrant;
    RestRequest request(const ServiceEndpoints& endpoints) const;
    static std::optional<Response> parse(const QCborMap& body);
};

} // namespace cv::cloud::native
