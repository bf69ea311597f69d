/*
 * Builds the default app's options from the map that a channel call carries, reading each field
 * under its protocol key.
 */
#include "AppOptions.h"

#include <corvalind/cloud/channel/ChannelProtocol.h>

namespace cv::cloud::native {

namespace key = channel::key;

AppOptions AppOptions::fromMap(const QCborMap& map)
{
    AppOptions options;
    // A key that is missing or not a string gives an empty string, so callers check for emptiness
    // rather than presence.
    options.apiKey = map.value(key::kApiKey).toString();
    options.appId = map.value(key::kAppId).toString();
    options.messagingSenderId = map.value(key::kMessagingSenderId).toString();
    options.projectId = map.value(key::kProjectId).toString();
    options.authDomain = map.value(key::kAuthDomain).toString();
    options.storageBucket = map.value(key::kStorageBucket).toString();
    return options;
}

} // namespace cv::cloud::native
