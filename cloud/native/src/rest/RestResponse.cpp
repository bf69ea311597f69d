/*
 * Digs out the body's error object; any level that is not a map gives an empty map.
 */
#include "rest/RestResponse.h"

namespace cv::cloud::native {

QCborMap RestResponse::errorObject() const
{
    return json.toMap().value(QStringLiteral("error")).toMap();
}

} // namespace cv::cloud::native
