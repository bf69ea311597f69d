// Commits built from the fuzzer's bytes, for a signed-in reader of one in-memory service:
// whole writes and merges, nested maps and arrays, field paths and masks, server-time
// transforms, with runs long enough to reach every limit (deep paths, deep values, many
// fields and writes). Whatever the service accepts must read back as JSON; nothing may
// crash it or answer 500.
#include "service/LocalCloudService.h"

#include <corvalind/cloud/common/OrderedJson.h>

#include <QCborMap>
#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

using namespace cv::localcloud;

namespace {

std::unique_ptr<LocalCloudService> service;
QString uid;
QString idToken;

// Reads the fuzzer's bytes as a stream of small decisions; zeros once they run out.
class Bytes {
public:
    Bytes(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    bool empty() const { return at_ >= size_; }
    unsigned byte() { return at_ < size_ ? data_[at_++] : 0; }
    unsigned below(unsigned bound) { return bound == 0 ? 0 : byte() % bound; }
    // Mostly small, now and then far past any limit.
    unsigned count()
    {
        const unsigned kind = byte();
        if (kind < 230)
            return kind % 8;
        if (kind < 254)
            return 15 + byte() % 10;       // around the nesting limit
        return (byte() << 8 | byte()) * 2; // up to 130 thousand
    }

private:
    const uint8_t* data_;
    size_t size_;
    size_t at_ = 0;
};

constexpr size_t kMaxBody = 1024 * 1024;
// Ordinary maps and arrays stop growing here; only a count asked to be huge goes further,
// so that most inputs stay quick.
constexpr size_t kUsualBody = 4 * 1024;

size_t roomFor(unsigned count)
{
    return count > 1000 ? kMaxBody : kUsualBody;
}

std::string fieldName(Bytes& in)
{
    static const char* const names[] = {"a", "b", "language", "m", "x_1", "`q.d`", "`日本`", "`back\\\\`"};
    return names[in.below(8)];
}

// The i-th of the names from `first` on, each once, so that a map never repeats a key.
std::string jsonName(unsigned first, unsigned i)
{
    static const char* const names[] = {"a", "b", "language", "m", "x_1", "q.d", "日本", "back\\\\"};
    return std::string("\"") + names[(first + i) % 8] + "\"";
}

std::string fieldPath(Bytes& in)
{
    std::string path = fieldName(in);
    for (unsigned segments = in.count(); segments > 0 && path.size() < kMaxBody / 2; --segments)
        path += "." + fieldName(in);
    return path;
}

void appendValue(std::string& out, Bytes& in, int depth);

void appendFields(std::string& out, Bytes& in, int depth)
{
    out += '{';
    const unsigned fields = in.count();
    const unsigned first = in.below(8);
    for (unsigned i = 0; i < fields && out.size() < roomFor(fields); ++i) {
        if (i)
            out += ',';
        // Unique names, so that the JSON stays valid however many there are.
        out += i < 8 ? jsonName(first, i) : "\"f" + std::to_string(i) + "\"";
        out += ':';
        appendValue(out, in, depth + 1);
    }
    out += '}';
}

void appendValue(std::string& out, Bytes& in, int depth)
{
    // Generation recurses only so far; deeper nesting comes from the chain below.
    const unsigned kind = depth > 24 ? in.below(6) : in.below(9);
    switch (kind) {
    case 0:
        out += R"({"stringValue":"text"})";
        return;
    case 1:
        out += in.below(2) ? R"({"integerValue":"007"})" : R"({"integerValue":"99999999999999999999"})";
        return;
    case 2:
        out += R"({"doubleValue":1.5})";
        return;
    case 3:
        out += R"({"timestampValue":"2026-12-16T07:30:00.123456Z"})";
        return;
    case 4:
        out += R"({"nullValue":null})";
        return;
    case 5:
        out += in.below(2) ? R"({"booleanValue":true})" : R"({"booleanValue":"no"})";
        return;
    case 6:
        out += R"({"mapValue":{"fields":)";
        appendFields(out, in, depth);
        out += "}}";
        return;
    case 7: {
        out += R"({"arrayValue":{"values":[)";
        const unsigned elements = in.count();
        for (unsigned i = 0; i < elements && out.size() < roomFor(elements); ++i) {
            if (i)
                out += ',';
            appendValue(out, in, depth + 1);
        }
        out += "]}}";
        return;
    }
    default: {
        // A chain of maps as deep as the count says, written without recursion.
        const unsigned levels = in.count() * 4;
        std::string closing;
        for (unsigned i = 0; i < levels && out.size() + closing.size() < kMaxBody - 64; ++i) {
            out += R"({"mapValue":{"fields":{"c":)";
            closing += "}}}";
        }
        out += R"({"booleanValue":true})" + closing;
        return;
    }
    }
}

std::string documentName()
{
    return "projects/demo-corvalind/databases/(default)/documents/users/" + uid.toStdString();
}

std::string write(Bytes& in)
{
    std::string out = R"({"update":{"name":")" + documentName() + R"(","fields":)";
    appendFields(out, in, 0);
    out += "}";
    if (in.below(2)) {
        out += R"(,"updateMask":{"fieldPaths":[)";
        for (unsigned i = 0, paths = in.count(); i < paths && out.size() < kMaxBody; ++i)
            out += (i ? ",\"" : "\"") + fieldPath(in) + "\"";
        out += "]}";
    }
    if (in.below(2)) {
        out += R"(,"updateTransforms":[)";
        for (unsigned i = 0, paths = 1 + in.below(3); i < paths; ++i)
            out += (i ? "," : "") + std::string(R"({"fieldPath":")") + fieldPath(in) + R"(","setToServerValue":"REQUEST_TIME"})";
        out += "]";
    }
    if (in.below(8) == 0)
        out += in.below(2) ? R"(,"currentDocument":{"exists":true})" : R"(,"currentDocument":{"exists":false})";
    return out + "}";
}

HttpResponse call(const QByteArray& method, const QByteArray& target, const QByteArray& body)
{
    HttpRequest request;
    request.method = method;
    request.target = target;
    request.version = "HTTP/1.1";
    request.peerAddress = QStringLiteral("127.0.0.1");
    request.headers.append({QByteArray("authorization"), "Bearer " + idToken.toUtf8()});
    request.headers.append({QByteArray("content-type"), QByteArray("application/json")});
    request.body = body;
    std::optional<HttpResponse> answer;
    QEventLoop loop;
    service->handle(request, [&](HttpResponse response) {
        answer = std::move(response);
        loop.quit();
    });
    if (!answer) {
        QTimer::singleShot(5000, &loop, &QEventLoop::quit);
        loop.exec();
    }
    if (!answer)
        std::abort();
    return *answer;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    static QCoreApplication application(*argc, *argv);
    ServiceConfig config;
    config.databasePath = QStringLiteral(":memory:");
    config.hashCost = PasswordHasher::Cost::minimum;
    config.profileRule = false;
    QString error;
    service = LocalCloudService::create(config, &error);
    if (!service)
        std::abort();
    service->setLinkSink([](const QString&, const QString&) {});
    const HttpResponse created = call("POST", "/identitytoolkit.googleapis.com/v1/accounts:signUp?key=k",
                                      R"({"email":"fuzz@example.com","password":"secret1","returnSecureToken":true})");
    const QCborMap body = cv::cloud::json::parse(created.body).value_or(QCborValue()).toMap();
    uid = body.value(QStringLiteral("localId")).toString();
    idToken = body.value(QStringLiteral("idToken")).toString();
    if (created.status != 200 || uid.isEmpty())
        std::abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Bytes in(data, size);
    std::string body = R"({"writes":[)";
    const unsigned writes = in.byte() == 255 ? 400 + in.below(200) : 1 + in.below(4);
    for (unsigned i = 0; i < writes && body.size() < kMaxBody; ++i)
        body += (i ? "," : "") + write(in);
    body += "]}";
    if (body.size() > kMaxBody)
        return 0; // the HTTP layer refuses it before the service sees it

    // Each input starts from the same small document, not from what the last one left.
    const QByteArray commitPath = "/v1/projects/demo-corvalind/databases/(default)/documents:commit";
    const std::string start = R"({"writes":[{"update":{"name":")" + documentName()
                              + R"(","fields":{"a":{"mapValue":{"fields":{"b":{"integerValue":"1"},"m":{"mapValue":{}}}}},)"
                                R"("language":{"stringValue":"ja"},"x_1":{"arrayValue":{"values":[{"nullValue":null}]}}}}}]})";
    if (call("POST", commitPath, QByteArray::fromStdString(start)).status != 200)
        std::abort();
    const HttpResponse answer = call("POST", commitPath, QByteArray::fromStdString(body));
    switch (answer.status) {
    case 200: {
        // Whatever was stored must read back, as JSON a client can parse.
        const HttpResponse read = call("GET", "/v1/" + QByteArray::fromStdString(documentName()), {});
        if (read.status != 200 || !cv::cloud::json::parse(read.body))
            std::abort();
        break;
    }
    case 400:
    case 404:
    case 409:
        if (!cv::cloud::json::parse(answer.body))
            std::abort();
        break;
    default:
        std::abort();
    }
    QCoreApplication::processEvents();
    return 0;
}
