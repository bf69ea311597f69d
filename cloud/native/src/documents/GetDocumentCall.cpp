/*
 * Builds the token-carrying read request for one document and turns the database's answer into its
 * decoded field map, or nothing when that answer cannot be read.
 */
#include "documents/GetDocumentCall.h"

#include <corvalind/cloud/common/DocumentValues.h>

namespace cv::cloud::native {

RestRequest GetDocumentCall::request(const ServiceEndpoints& endpoints, const QString& idToken) const
{
    return RestRequest::get(endpoints.document(collection, id), idToken);
}

std::optional<GetDocumentCall::Response> GetDocumentCall::parse(const QCborMap& body)
{
    const QCborValue fields = body.value(QStringLiteral("fields"));
    // A document without fields is sent without the member.
    if (fields.isUndefined())
        return Response{};
    // A fields member that is present but not a map makes the whole answer unreadable.
    if (!fields.isMap())
        return std::nullopt;
    std::optional<QCborMap> data = cv::cloud::values::decodeFields(fields.toMap());
    // When decoding fails, no partial data is given back.
    if (!data)
        return std::nullopt;
    return Response{std::move(*data)};
}

} // namespace cv::cloud::native
