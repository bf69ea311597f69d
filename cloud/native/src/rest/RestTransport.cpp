#include "rest/RestTransport.h"

#include "AwaitSignal.h"
#include "FirstUseLibrary.h"
#include "NativeError.h"
#include "rest/HttpClient.h"

#include <corvalind/cloud/common/OrderedJson.h>

#include <QPointer>
#include <QStringList>
#include <QUrl>

#include <cstdio>
#include <map>
#include <memory>
#include <utility>

namespace cv::cloud::native {

namespace {

// One exchange under way. A child of the transport, it goes with it, which ends the call
// as cancelled.
class Exchange final : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    RestResponse answer;

signals:
    void answered();
};

// Loaded once for the whole program, by whichever transport sends first.
FirstUseLibrary& libraryNamed(const QString& fileName)
{
    static std::map<QString, std::unique_ptr<FirstUseLibrary>> libraries;
    std::unique_ptr<FirstUseLibrary>& library = libraries[fileName];
    if (!library)
        library = std::make_unique<FirstUseLibrary>(fileName, kMakeHttpClient);
    return *library;
}

} // namespace

RestTransport::RestTransport(std::chrono::milliseconds timeout, QObject* parent)
    : RestTransport(timeout, networkLibrary(), parent)
{
}

RestTransport::RestTransport(std::chrono::milliseconds timeout, QString library, QObject* parent)
    : QObject(parent), library_(std::move(library)), timeout_(timeout)
{
}

// Before the exchanges, which then end as cancelled.
RestTransport::~RestTransport() = default;

QString RestTransport::networkLibrary()
{
    return QStringLiteral(CORVALIND_HTTP_LIBRARY);
}

HttpClient* RestTransport::client(QString* error)
{
    if (client_)
        return client_.get();
    FirstUseLibrary& library = libraryNamed(library_);
    const auto make = reinterpret_cast<MakeHttpClient>(library.function());
    if (!make) {
        *error = library.error();
        static bool told = false;
        if (!std::exchange(told, true)) {
            std::fprintf(stderr, "Corvalind: the network library is missing, so the cloud cannot be reached: %s\n",
                         error->toLocal8Bit().constData());
            std::fflush(stderr);
        }
        return nullptr;
    }
    client_.reset(make());
    return client_.get();
}

std::chrono::milliseconds RestTransport::timeoutFromEnvironment()
{
    bool ok = false;
    const int value = qEnvironmentVariableIntValue("CORVALIND_CLOUD_TIMEOUT_MS", &ok);
    return ok && value > 0 ? std::chrono::milliseconds(value) : kDefaultTimeout;
}

bool RestTransport::isLoopbackAddress(const QString& host)
{
    // Only an address written out: a name goes through the resolver, which may answer
    // with any machine. QUrl reads an address in every form the resolver takes (127.1,
    // 0x7f.0.0.1, 0:0:0:0:0:0:0:1, ...) and writes it in one canonical form; a name it
    // leaves as it is.
    // A host in brackets is how a URL writes an IPv6 address, not an address.
    const QString written = host.trimmed();
    if (written.startsWith(QLatin1Char('[')))
        return false;
    QUrl url;
    url.setHost(written, QUrl::StrictMode);
    if (!url.isValid())
        return false;
    QString address = url.host();
    if (address == QLatin1String("::1"))
        return true;
    // An IPv4 address mapped into IPv6.
    if (address.startsWith(QLatin1String("::ffff:")))
        address = address.mid(7);
    const QStringList parts = address.split(QLatin1Char('.'));
    if (parts.size() != 4 || parts.first() != QLatin1String("127"))
        return false;
    for (const QString& part : parts) {
        bool number = false;
        const uint value = part.toUInt(&number);
        // Canonical: plain decimals without leading zeros. Anything else was a name.
        if (!number || value > 255 || part != QString::number(value))
            return false;
    }
    return true;
}

bool RestTransport::isAllowedUrl(const QUrl& url)
{
    if (!url.isValid() || url.host().isEmpty())
        return false;
    if (url.scheme() == QLatin1String("https"))
        return true;
    return url.scheme() == QLatin1String("http") && isLoopbackAddress(url.host());
}

QCoro::Task<RestResponse> RestTransport::send(RestRequest request)
{
    RestResponse response;
    if (!isAllowedUrl(request.url)) {
        // Credentials never travel in the clear to another machine.
        response.failure = QStringLiteral("%1 is not an address the app may use (plain HTTP is only for this machine)")
                               .arg(request.url.toDisplayString(QUrl::RemoveQuery | QUrl::RemoveUserInfo));
        co_return response;
    }
    HttpClient* http = client(&response.failure);
    if (!http)
        co_return response;

    auto* exchange = new Exchange(this);
    QPointer<Exchange> guard(exchange);
    http->send(request, timeout_, [guard](RestResponse answer) {
        if (!guard)
            return;
        guard->answer = std::move(answer);
        emit guard->answered();
    });
    const bool answered = co_await awaitSignal(exchange, &Exchange::answered);
    // The transport, and every exchange with it, went meanwhile.
    if (!answered || !guard)
        throw cancelled();
    response = std::move(guard->answer);
    guard->deleteLater();
    if (response.answered()) {
        if (const auto json = cv::cloud::json::parse(response.body))
            response.json = *json;
    }
    co_return response;
}

} // namespace cv::cloud::native

#include "RestTransport.moc"
