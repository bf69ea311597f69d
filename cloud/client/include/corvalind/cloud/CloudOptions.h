#pragma once

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

namespace cv::cloud {

// The cloud project's options, settings of the deployment.
struct CloudOptions {
    QString apiKey;
    QString appId;
    QString messagingSenderId;
    QString projectId;
    QString authDomain;
    QString storageBucket;

    // Reads the CORVALIND_* settings. Without CORVALIND_API_KEY no hosted project is
    // configured, and the options of the local demo project are used instead.
    static CloudOptions fromEnvironment(const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment());

    // The names of the settings that a hosted project needs and that are empty.
    QStringList missingSettings() const;

    friend bool operator==(const CloudOptions&, const CloudOptions&) = default;
};

} // namespace cv::cloud
