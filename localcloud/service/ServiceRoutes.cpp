// The paths the local service answers. The authentication paths begin with the hosted
// services' host names, as clients pointed at an emulator host send them.
#include "service/LocalCloudService.h"

namespace cv::localcloud {

std::span<const LocalCloudService::Route> LocalCloudService::routes()
{
    using enum RefusalShape;
    static constexpr Route table[] = {
        {"POST", "/identitytoolkit.googleapis.com/v1/accounts:{verb...}", &LocalCloudService::accounts, identityToolkit},
        {"POST", "/securetoken.googleapis.com/v1/token", &LocalCloudService::tokenRefresh, googleApi},
        {"GET", "/emulator/action", &LocalCloudService::actionLink, googleApi},
        {"GET", "/emulator/v1/projects/{project}/oobCodes", &LocalCloudService::oobCodes, googleApi},
        {"POST", "/v1/projects/{project}/databases/{database}/documents:commit", &LocalCloudService::commit, googleApi},
        {"GET", "/v1/projects/{project}/databases/{database}/documents/{path...}", &LocalCloudService::readDocument,
         googleApi},
    };
    return table;
}

} // namespace cv::localcloud
