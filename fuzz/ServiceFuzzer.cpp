// Whole requests against one in-memory service: every request that frames must get
// exactly one answer with a valid status, and JSON answers must be JSON.
#include "http/HttpRequestParser.h"
#include "service/LocalCloudService.h"

#include <corvalind/cloud/common/OrderedJson.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <cstdint>
#include <cstdlib>
#include <memory>

using namespace cv::localcloud;

namespace {
std::unique_ptr<LocalCloudService> service;
}

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    static QCoreApplication application(*argc, *argv);
    ServiceConfig config;
    config.databasePath = QStringLiteral(":memory:");
    config.hashCost = PasswordHasher::Cost::minimum;
    QString error;
    service = LocalCloudService::create(config, &error);
    if (!service)
        std::abort();
    service->setLinkBase(QStringLiteral("http://127.0.0.1:9099"));
    service->setLinkSink([](const QString&, const QString&) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    HttpRequestParser parser;
    parser.append(QByteArrayView(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    if (parser.advance() != HttpRequestParser::Status::complete)
        return 0;
    const HttpRequest request = parser.takeRequest();
    int answers = 0;
    HttpResponse answer;
    QEventLoop loop;
    service->handle(request, [&](HttpResponse response) {
        ++answers;
        answer = std::move(response);
        loop.quit();
    });
    // Password hashing answers from a worker thread through the event loop.
    if (answers == 0) {
        QTimer::singleShot(5000, &loop, &QEventLoop::quit);
        loop.exec();
    }
    QCoreApplication::processEvents();
    if (answers != 1 || answer.status < 100 || answer.status > 599)
        std::abort();
    if (answer.contentType.startsWith("application/json") && !cv::cloud::json::parse(answer.body))
        std::abort();
    return 0;
}
