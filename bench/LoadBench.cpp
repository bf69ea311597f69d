// The local cloud service under load: concurrent loopback clients, each with its own
// account and connection, alternate merge commits into their profile and reads of it.
// Prints requests per second and latency percentiles, then checks that every write the
// service acknowledged is in the database.
#include "BenchFigures.h"
#include "support/localcloud/LocalCloudClient.h"
#include "support/localcloud/LocalCloudProcess.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QCborMap>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <memory>
#include <vector>

namespace {

class Client : public QObject {
public:
    Client(QUrl base, QString project, QString uid, QString idToken, QElapsedTimer& clock, qint64 endMs,
           std::vector<double>& latencies)
        : base_(std::move(base)), project_(std::move(project)), uid_(std::move(uid)), token_(std::move(idToken)),
          clock_(clock), endMs_(endMs), latencies_(latencies)
    {
    }

    void start() { next(); }
    bool finished() const { return finished_; }
    qint64 lastAcknowledged() const { return lastAcknowledged_; }
    int failures() const { return failures_; }

private:
    QUrl documentUrl() const
    {
        QUrl url = base_;
        url.setPath(QStringLiteral("/v1/projects/%1/databases/(default)/documents/users/%2").arg(project_, uid_));
        return url;
    }

    QNetworkRequest request(const QUrl& url) const
    {
        QNetworkRequest r(url);
        r.setRawHeader("Authorization", "Bearer " + token_.toUtf8());
        r.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
        return r;
    }

    void next()
    {
        if (clock_.elapsed() >= endMs_) {
            finished_ = true;
            return;
        }
        const qint64 started = clock_.nsecsElapsed();
        QNetworkReply* reply = nullptr;
        qint64 written = -1;
        if (writeNext_) {
            written = ++counter_;
            QUrl url = base_;
            url.setPath(QStringLiteral("/v1/projects/%1/databases/(default)/documents:commit").arg(project_));
            const QString name = QStringLiteral("projects/%1/databases/(default)/documents/users/%2").arg(project_, uid_);
            const QByteArray body = QStringLiteral(
                R"({"writes":[{"update":{"name":"%1","fields":{"counter":{"integerValue":"%2"},"language":{"stringValue":"ja"}}},)"
                R"("updateMask":{"fieldPaths":["counter","language"]},"updateTransforms":[{"fieldPath":"updatedAt","setToServerValue":"REQUEST_TIME"}]}]})")
                                        .arg(name)
                                        .arg(written)
                                        .toUtf8();
            reply = network_.post(request(url), body);
        } else {
            reply = network_.get(request(documentUrl()));
        }
        writeNext_ = !writeNext_;
        QObject::connect(reply, &QNetworkReply::finished, this, [this, reply, started, written] {
            reply->deleteLater();
            latencies_.push_back(static_cast<double>(clock_.nsecsElapsed() - started) / 1e6);
            const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
            const bool ok = reply->error() == QNetworkReply::NoError || status == 404;
            if (!ok)
                ++failures_;
            else if (written > 0)
                lastAcknowledged_ = written;
            next();
        });
    }

    QNetworkAccessManager network_;
    QUrl base_;
    QString project_;
    QString uid_;
    QString token_;
    QElapsedTimer& clock_;
    qint64 endMs_;
    std::vector<double>& latencies_;
    bool writeNext_ = true;
    qint64 counter_ = 0;
    qint64 lastAcknowledged_ = 0;
    int failures_ = 0;
    bool finished_ = false;
};

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    const int clients = 8;
    const int seconds = argc > 1 ? std::max(1, atoi(argv[1])) : 10;

    QTemporaryDir folder;
    cv::test::LocalCloudProcess::Options options;
    options.databasePath = folder.filePath(QStringLiteral("load.sqlite"));
    // The counter is not a profile key.
    options.extraArguments = QStringList{QStringLiteral("--owner-only-rule")};
    cv::test::LocalCloudProcess cloud(options);
    if (!cloud.start()) {
        std::fprintf(stderr, "the local cloud service did not start\n");
        return 1;
    }
    cv::test::LocalCloudClient setup(cloud.baseUrl(), cloud.projectId());

    QElapsedTimer clock;
    std::vector<double> latencies;
    std::vector<std::unique_ptr<Client>> running;
    std::vector<cv::test::LocalCloudClient::SignedIn> sessions;
    for (int i = 0; i < clients; ++i) {
        const auto session = setup.signUp(QStringLiteral("load%1@example.com").arg(i), QStringLiteral("secret-%1").arg(i));
        if (!session) {
            std::fprintf(stderr, "sign-up %d failed\n", i);
            return 1;
        }
        sessions.push_back(*session);
    }
    clock.start();
    for (const auto& session : sessions) {
        running.push_back(std::make_unique<Client>(cloud.baseUrl(), cloud.projectId(), session.uid, session.idToken, clock,
                                                   seconds * 1000LL, latencies));
        running.back()->start();
    }
    QTimer check;
    QObject::connect(&check, &QTimer::timeout, &application, [&] {
        for (const auto& client : running) {
            if (!client->finished())
                return;
        }
        QCoreApplication::quit();
    });
    check.start(20);
    application.exec();
    const double elapsed = static_cast<double>(clock.elapsed()) / 1000.0;

    int failures = 0;
    int lost = 0;
    for (size_t i = 0; i < running.size(); ++i) {
        failures += running[i]->failures();
        const cv::test::HttpResult stored = setup.readProfile(sessions[i].uid, sessions[i].idToken);
        const QCborValue counterField = stored.json().toMap().value(QStringLiteral("fields")).toMap().value(QStringLiteral("counter"));
        const qint64 counter = counterField.toMap().value(QStringLiteral("integerValue")).toString().toLongLong();
        if (counter != running[i]->lastAcknowledged())
            ++lost;
    }
    std::printf("local cloud service under load (%d clients, merge commits and reads, %.1f s):\n", clients, elapsed);
    std::printf("  %.0f requests/s, latency p50 %.2f ms, p99 %.2f ms, %d failed requests\n",
                static_cast<double>(latencies.size()) / elapsed, bench::median(latencies), bench::percentile(latencies, 0.99),
                failures);
    std::printf("  acknowledged writes present afterwards: %s\n",
                lost == 0 ? "all" : qPrintable(QStringLiteral("%1 clients lost writes").arg(lost)));
    return lost == 0 && failures == 0 ? 0 : 1;
}
