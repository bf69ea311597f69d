/*
 * Builds the sendOobCode request asking for a VERIFY_EMAIL mail to the ID token's account, and
 * reads back the only member used, the e-mail.
 */
#include "auth/SendOobCodeCall.h"

#include "auth/TokenGrant.h"

#include <corvalind/cloud/common/OrderedJson.h>

namespace cv::cloud::native {

RestRequest SendOobCodeCall::request(const ServiceEndpoints& endpoints) const
{
    QCborMap body;
    body.insert(QStringLiteral("requestType"), QStringLiteral("VERIFY_EMAIL"));
    body.insert(QStringLiteral("idToken"), idToken);
    return RestRequest::postJson(endpoints.accounts(QStringLiteral("sendOobCode")), cv::cloud::json::serialize(body));
}

std::optional<SendOobCodeCall::Response> SendOobCodeCall::parse(const QCborMap& body)
{
    // A missing or null email still gives a Response, with no e-mail; only a non-text email makes
    // the answer malformed.
    const auto email = optionalText(body, "email");
    if (!email)
        return std::nullopt;
    return Response{*email};
}

} // namespace cv::cloud::native
