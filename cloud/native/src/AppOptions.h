#pragma once

#include <QCborMap>
#include <QString>

namespace cv::cloud::native {

// The default app's options as the native halves receive them.
struct AppOptions {
    QString apiKey;
    QString appId;
    QString messagingSenderId;
    QString projectId;
    QString authDomain;
    QString storageBucket;

    static AppOptions fromMap(const QCborMap& map);
    friend bool operator==(const AppOptions&, const AppOptions&) = default;
};

} // namespace cv::cloud::native
