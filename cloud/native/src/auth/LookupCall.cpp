/*
 * Builds the accounts:lookup request, a JSON body holding only the ID token, and reads its answer.
 * parse looks only at the first listed user and tells an answer naming no account (a Response
 * without user) from a malformed one (none).
 */
#include "auth/LookupCall.h"

#include "auth/TokenGrant.h"

#include <corvalind/cloud/common/OrderedJson.h>

#include <QCborArray>

namespace cv::cloud::native {

RestRequest LookupCall::request(const ServiceEndpoints& endpoints) const
{
    QCborMap body;
    body.insert(QStringLiteral("idToken"), idToken);
    return RestRequest::postJson(endpoints.accounts(QStringLiteral("lookup")), cv::cloud::json::serialize(body));
}

std::optional<LookupCall::Response> LookupCall::parse(const QCborMap& body)
{
    const QCborValue users = body.value(QStringLiteral("users"));
    // A missing or empty "users" array means no account, not a malformed body.
    if (users.isUndefined() || (users.isArray() && users.toArray().isEmpty()))
        return Response{};
    if (!users.isArray() || !users.toArray().first().isMap())
        return std::nullopt;
    const QCborMap user = users.toArray().first().toMap();
    const auto uid = requiredText(user, "localId");
    const auto email = optionalText(user, "email");
    const QCborValue verified = user.value(QStringLiteral("emailVerified"));
    // localId must be non-empty text and email missing, null or text. emailVerified may be absent,
    // which reads as false, but any non-boolean value rejects the whole answer.
    if (!uid || !email || !(verified.isBool() || verified.isUndefined()))
        return std::nullopt;
    return Response{User{*uid, *email, verified.isTrue()}};
}

} // namespace cv::cloud::native
