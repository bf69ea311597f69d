#include "AppOptions.h"

namespace cv::cloud::native {

AppOptions AppOptions::fromMap(const QCborMap& map)
{
    AppOptions options;
    options.apiKey = map.value(QStringLiteral("apiKey")).toString();
    options.appId = map.value(QStringLiteral("appId")).toString();
    options.messagingSenderId = map.value(QStringLiteral("messagingSenderId")).toString();
    options.projectId = map.value(QStringLiteral("projectId")).toString();
    options.authDomain = map.value(QStringLiteral("authDomain")).toString();
    options.storageBucket = map.value(QStringLiteral("storageBucket")).toString();
    return options;
}

} // namespace cv::cloud::native
