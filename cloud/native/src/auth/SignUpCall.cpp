/*
 * Builds the signUp request body of e-mail, password and returnSecureToken true, whose answer is
 * read as a PasswordGrant.
 */
#include "auth/SignUpCall.h"

#include <corvalind/cloud/common/OrderedJson.h>

namespace cv::cloud::native {

RestRequest SignUpCall::request(const ServiceEndpoints& endpoints) const
{
    QCborMap body;
    body.insert(QStringLiteral("email"), email);
    body.insert(QStringLiteral("password"), password);
    body.insert(QStringLiteral("returnSecureToken"), true);
    return RestRequest::postJson(endpoints.accounts(QStringLiteral("signUp")), cv::cloud::json::serialize(body));
}

} // namespace cv::cloud::native
