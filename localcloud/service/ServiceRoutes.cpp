// The paths the local service answers. The authentication paths begin with the hosted
// services' host names, as clients pointed at an emulator host send them.
#include "service/LocalCloudService.h"

namespace cv::localcloud {

std::span<const LocalCloudService::Route> LocalCloudService::routes()
{
    using enum RefusalShape;
    static constexpr Route table[] = {
        {"POST", "/identitytoolkit.googleapis.com/v1/accounts:{verb...}", &LocalCloudService::accounts, authErrors},
        {"POST", "/securetoken.googleapis.com/v1/token", &LocalCloudService::tokenRefresh, statusErrors},
        {"GET", "/emulator/action", &LocalCloudService::actionLink, statusErrors},
        {"GET", "/emulator/v1/projects/{project}/oobCodes", &LocalCloudService::oobCodes, statusErrors},
        {"POST", "/v1/projects/{project}/databases/{database}/documents:commit", &LocalCloudService::commit, statusErrors},
        {"GET", "/v1/projects/{project}/databases/{database}/documents/{path...}", &LocalCloudService::readDocument,
         statusErrors},
    };
    return table;
}

} // namespace cv::localcloud
