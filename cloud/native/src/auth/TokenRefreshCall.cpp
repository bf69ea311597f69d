/*
 * Builds the form-encoded refresh_token request for the token endpoint and reads its snake_case
 * answer into the same TokenGrant a sign-in gives.
 */
#include "auth/TokenRefreshCall.h"

#include <QUrl>

namespace cv::cloud::native {

RestRequest TokenRefreshCall::request(const ServiceEndpoints& endpoints) const
{
    // Percent-encoding keeps characters such as '&', '=' or '+' in the token from splitting or
    // changing the form.
    const QByteArray form = "grant_type=refresh_token&refresh_token=" + QUrl::toPercentEncoding(refreshToken);
    return RestRequest::postForm(endpoints.token(), form);
}

std::optional<TokenRefreshCall::Response> TokenRefreshCall::parse(const QCborMap& body)
{
    // Here all four members are required under their snake_case names, and no e-mail is read.
    const auto uid = requiredText(body, "user_id");
    const auto idToken = requiredText(body, "id_token");
    const auto refreshToken = requiredText(body, "refresh_token");
    const auto expiresIn = secondsValue(body.value(QStringLiteral("expires_in")));
    if (!uid || !idToken || !refreshToken || !expiresIn)
        return std::nullopt;
    return TokenGrant{*uid, *idToken, *refreshToken, *expiresIn};
}

} // namespace cv::cloud::native
