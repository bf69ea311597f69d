/*
 * Builds the URLs of the accounts, token and document services from a project ID, an API key and
 * environment settings. They point either at hosted HTTPS roots or at loopback emulator origins
 * over plain HTTP. resolve picks each root once, and the accessors then append a verb, a path or
 * the key query by joining encoded forms. Every root ends in "/v1/", which the accessors rely on
 * when appending.
 */
#include "rest/ServiceEndpoints.h"

#include "NativeError.h"
#include "rest/RestTransport.h"

namespace cv::cloud::native {

namespace {

// "host:port" of an emulator-style setting as an http origin, e.g. "http://127.0.0.1:9099".
// The name "localhost", which the vendor's tools often use, stands for 127.0.0.1 without
// asking the resolver; any other name is refused.
QUrl emulatorOrigin(const char* setting, const QString& value)
{
    QUrl origin(QStringLiteral("http://") + value.trimmed(), QUrl::StrictMode);
    if (origin.host().compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        origin.setHost(QStringLiteral("127.0.0.1"));
    const bool wellFormed = origin.isValid() && !origin.host().isEmpty() && origin.port() > 0 && origin.path().isEmpty()
                            && !origin.hasQuery() && !origin.hasFragment() && origin.userInfo().isEmpty();
    if (!wellFormed)
        throw NativeError(QStringLiteral("invalid-argument"),
                          QStringLiteral("%1 must be host:port, not \"%2\".").arg(QLatin1String(setting), value));
    if (!RestTransport::isLoopbackAddress(origin.host()))
        throw NativeError(QStringLiteral("invalid-argument"),
                          QStringLiteral("%1 names %2, which is not a loopback address of this machine; emulator hosts "
                                         "are reached over plain HTTP and must be 127.0.0.1, another 127.x.y.z, [::1] "
                                         "or localhost.")
                              .arg(QLatin1String(setting), value));
    return origin;
}

// The version 1 root of a service under an origin: "<origin>/<host>/v1/", or "<origin>/v1/"
// without a host.
QUrl versionRoot(const QUrl& origin, const char* host = nullptr)
{
    QUrl url = origin;
    url.setPath(host ? QStringLiteral("/%1/v1/").arg(QLatin1String(host)) : QStringLiteral("/v1/"));
    return url;
}

QUrl hostedRoot(const char* host)
{
    return QUrl(QStringLiteral("https://%1/v1/").arg(QLatin1String(host)));
}

// Percent-encodes everything outside the unreserved characters, "/" included, so a value stays one
// path segment or one query value.
QString segment(const QString& text)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(text));
}

} // namespace

ServiceEndpoints ServiceEndpoints::resolve(const QString& projectId, const QString& apiKey,
                                           const QProcessEnvironment& environment)
{
    ServiceEndpoints endpoints;
    endpoints.projectId_ = projectId;
    endpoints.apiKey_ = apiKey;
    const bool demoProject = projectId.startsWith(QLatin1String("demo-"));
    // hostFor returns the setting if set, else kLocalCloudHost for a demo project, else empty; an
    // empty result selects the hosted root.
    const auto hostFor = [&](const char* setting) -> QString {
        const QString value = environment.value(QLatin1String(setting));
        if (!value.isEmpty())
            return value;
        return demoProject ? QLatin1String(kLocalCloudHost) : QString();
    };

    if (const QString host = hostFor(kAuthHostSetting); !host.isEmpty()) {
        const QUrl origin = emulatorOrigin(kAuthHostSetting, host);
        endpoints.accountsBase_ = versionRoot(origin, kAccountsHost);
        endpoints.tokenBase_ = versionRoot(origin, kTokenHost);
    } else {
        endpoints.accountsBase_ = hostedRoot(kAccountsHost);
        endpoints.tokenBase_ = hostedRoot(kTokenHost);
    }
    if (const QString host = hostFor(kDocumentsHostSetting); !host.isEmpty())
        endpoints.documentsBase_ = versionRoot(emulatorOrigin(kDocumentsHostSetting, host));
    else
        endpoints.documentsBase_ = hostedRoot(kDocumentsHost);
    return endpoints;
}

QUrl ServiceEndpoints::withKey(QUrl url) const
{
    // setQuery replaces any query the URL had, so the key is its only item.
    url.setQuery(QStringLiteral("key=") + segment(apiKey_), QUrl::StrictMode);
    return url;
}

QUrl ServiceEndpoints::accounts(const QString& verb) const
{
    // Not QUrl::resolved: "accounts:signUp" alone would read as a URL scheme.
    return withKey(QUrl::fromEncoded(accountsBase_.toEncoded() + "accounts:" + QUrl::toPercentEncoding(verb)));
}

QUrl ServiceEndpoints::token() const
{
    return withKey(QUrl::fromEncoded(tokenBase_.toEncoded() + "token"));
}

QString ServiceEndpoints::documentsRoot() const
{
    // Returned as text, not a URL, and the project ID goes in without percent-encoding, unlike in
    // document and commit.
    return QStringLiteral("projects/%1/databases/(default)/documents").arg(projectId_);
}

QUrl ServiceEndpoints::document(const QString& collection, const QString& id) const
{
    const QString path = QStringLiteral("projects/%1/databases/(default)/documents/%2/%3")
                             .arg(segment(projectId_), segment(collection), segment(id));
    // After segment the path is all ASCII, so toLatin1 loses nothing; appending to the encoded
    // root keeps the escapes as they are instead of encoding them again.
    return QUrl::fromEncoded(documentsBase_.toEncoded() + path.toLatin1());
}

QUrl ServiceEndpoints::commit() const
{
    const QString path = QStringLiteral("projects/%1/databases/(default)/documents:commit").arg(segment(projectId_));
    return QUrl::fromEncoded(documentsBase_.toEncoded() + path.toLatin1());
}

} // namespace cv::cloud::native
