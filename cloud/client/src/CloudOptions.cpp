/*
 * Builds the deployment settings from the process environment and reports which required ones are
 * empty. Without an API key, every setting comes from the local demo project and the other
 * variables are ignored. With one, each setting is read from its own variable and may be empty.
 */
#include <corvalind/cloud/CloudOptions.h>

namespace cv::cloud {

namespace {
// The local demo project: the local cloud service accepts any key, and project ids that
// start with "demo-" never reach a hosted service.
constexpr const char* kLocalProjectId = "demo-corvalind";
constexpr const char* kLocalApiKey = "local-demo-project-key";
constexpr const char* kLocalAppId = "1:000000000000:desktop:corvalind";
constexpr const char* kLocalSenderId = "000000000000";
} // namespace

// The API key alone selects the mode. Once it is set, every field is read from its variable, so a
// partly set environment yields empty fields that missingSettings then names.
CloudOptions CloudOptions::fromEnvironment(const QProcessEnvironment& environment)
{
    CloudOptions options;
    if (environment.value(QStringLiteral("CORVALIND_API_KEY")).isEmpty()) {
        options.apiKey = QString::fromLatin1(kLocalApiKey);
        options.appId = QString::fromLatin1(kLocalAppId);
        options.messagingSenderId = QString::fromLatin1(kLocalSenderId);
        options.projectId = QString::fromLatin1(kLocalProjectId);
        // Example: the local auth domain and storage bucket both become "demo-corvalind.local".
        options.authDomain = QStringLiteral("%1.local").arg(QString::fromLatin1(kLocalProjectId));
        options.storageBucket = QStringLiteral("%1.local").arg(QString::fromLatin1(kLocalProjectId));
        return options;
    }
    options.apiKey = environment.value(QStringLiteral("CORVALIND_API_KEY"));
    options.appId = environment.value(QStringLiteral("CORVALIND_APP_ID"));
    options.messagingSenderId = environment.value(QStringLiteral("CORVALIND_MESSAGING_SENDER_ID"));
    options.projectId = environment.value(QStringLiteral("CORVALIND_PROJECT_ID"));
    options.authDomain = environment.value(QStringLiteral("CORVALIND_AUTH_DOMAIN"));
    options.storageBucket = environment.value(QStringLiteral("CORVALIND_STORAGE_BUCKET"));
    return options;
}

// Lists the variable names of empty required fields in a fixed order; authDomain and storageBucket
// are never listed.
QStringList CloudOptions::missingSettings() const
{
    QStringList missing;
    if (apiKey.isEmpty())
        missing << QStringLiteral("CORVALIND_API_KEY");
    if (appId.isEmpty())
        missing << QStringLiteral("CORVALIND_APP_ID");
    if (messagingSenderId.isEmpty())
        missing << QStringLiteral("CORVALIND_MESSAGING_SENDER_ID");
    if (projectId.isEmpty())
        missing << QStringLiteral("CORVALIND_PROJECT_ID");
    return missing;
}

} // namespace cv::cloud
