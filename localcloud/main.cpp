// corvalind-localcloud: the authentication service and document database that the app
// uses when no hosted project is configured, on 127.0.0.1.
#include "service/LocalCloudService.h"
#include "service/SignalWatcher.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>

#include <sys/resource.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <optional>

namespace {

// Each line is flushed at once, so a process reading the pipe sees the listening address,
// verification links and logged requests as they are printed.
void printLine(const QString& line)
{
    std::fputs(line.toUtf8().constData(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

// Errors and the startup summary go to stderr, prefixed with the program name and flushed
// immediately.
void printError(const QString& line)
{
    std::fputs(("corvalind-localcloud: " + line + '\n').toUtf8().constData(), stderr);
    std::fflush(stderr);
}

// Descriptors kept for the database, the event loop and the turning away of clients past
// the connection limit.
constexpr int kReservedDescriptors = 64;
// With the reserve, this sets the descriptor limit sought: 4096 + 64 = 4160.
constexpr int kMostConnections = 4096;

// Raises the descriptor limit as far as allowed (up to what the connection limit needs) and
// returns how many connections fit under it.
int connectionsThatFit()
{
    rlimit files{};
    // If the limit cannot be read, 1024 descriptors are assumed, leaving 960 connections.
    if (::getrlimit(RLIMIT_NOFILE, &files) != 0)
        return 1024 - kReservedDescriptors;
    const rlim_t wanted = kMostConnections + kReservedDescriptors;
    // The soft limit is raised only when it is below both the wanted count and the hard limit. It
    // is read again afterwards because setrlimit may have failed and left it unchanged.
    if (files.rlim_cur < wanted && files.rlim_cur < files.rlim_max) {
        files.rlim_cur = std::min(wanted, files.rlim_max);
        ::setrlimit(RLIMIT_NOFILE, &files);
        ::getrlimit(RLIMIT_NOFILE, &files);
    }
    // The limit is clamped to 80..4160 before the reserve comes off, so the result lies in
    // 16..4096. A soft limit of 1024 gives 960, and a limit of 50 still gives 16.
    return int(std::clamp<rlim_t>(files.rlim_cur, kReservedDescriptors + 16, wanted)) - kReservedDescriptors;
}

// A whole number of seconds from 1 to a day, for the timeout options.
std::optional<int> seconds(const QString& text)
{
    bool ok = false;
    const int value = text.toInt(&ok);
    // Rejects text that is not a number, zero, negatives and anything over 86400. Times 1000
    // later, the largest value (86,400,000 ms) stays well inside an int.
    return ok && value >= 1 && value <= 86400 ? std::optional<int>(value) : std::nullopt;
}

} // namespace

int main(int argc, char** argv)
{
    // A reader that went away must not kill the service halfway through a write.
    std::signal(SIGPIPE, SIG_IGN);

    QCoreApplication app(argc, argv);
    // This name is part of the AppDataLocation folder that holds the default database, so it must
    // be set before that path is built.
    QCoreApplication::setApplicationName(QStringLiteral("corvalind-localcloud"));
    QCoreApplication::setApplicationVersion(QStringLiteral("0.1.0"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Local authentication service and document database on 127.0.0.1.\n"
        "Point the app at it with FIREBASE_AUTH_EMULATOR_HOST and FIRESTORE_EMULATOR_HOST set to 127.0.0.1:<port>."));
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption portOption(QStringLiteral("port"),
                                        QStringLiteral("Port on 127.0.0.1 for both the authentication and the document paths "
                                                       "(default 9099; 0 picks a free one)."),
                                        QStringLiteral("port"), QStringLiteral("9099"));
    const QCommandLineOption dbOption(QStringLiteral("db"),
                                      QStringLiteral("SQLite database file (default: localcloud.sqlite in the user's data "
                                                     "folder), or :memory: to keep nothing."),
                                      QStringLiteral("path"));
    const QCommandLineOption projectOption(QStringLiteral("project-id"),
                                           QStringLiteral("Project id the tokens are issued for (default demo-corvalind)."),
                                           QStringLiteral("id"), QStringLiteral("demo-corvalind"));
    const QCommandLineOption costOption(QStringLiteral("hash-cost"),
                                        QStringLiteral("Argon2id cost: interactive (default), or minimum, which only tests "
                                                       "should use."),
                                        QStringLiteral("cost"), QStringLiteral("interactive"));
    const QCommandLineOption logOption(QStringLiteral("log-requests"),
                                       QStringLiteral("Print each request's method and path (never its query or body) on "
                                                      "standard output, to count what clients send."));
    const QCommandLineOption ownerOnlyOption(QStringLiteral("owner-only-rule"),
                                             QStringLiteral("Check only that readers touch their own users/{uid}, not the "
                                                            "profile's keys and types (for tests that store other shapes)."));
    const QCommandLineOption requestTimeoutOption(
        QStringLiteral("request-timeout"),
        QStringLiteral("Seconds a request may take to arrive whole once begun, and a client to read its answer (default 30)."),
        QStringLiteral("seconds"), QStringLiteral("30"));
    const QCommandLineOption idleTimeoutOption(QStringLiteral("idle-timeout"),
                                               QStringLiteral("Seconds a kept-alive connection may stay idle (default 60)."),
                                               QStringLiteral("seconds"), QStringLiteral("60"));
    const QCommandLineOption connectionsOption(
        QStringLiteral("max-connections"),
        QStringLiteral("Connections open at once; more are answered 503 (default: as many as the descriptor limit allows, "
                       "at most 4096)."),
        QStringLiteral("count"));
    parser.addOptions({portOption, dbOption, projectOption, costOption, logOption, ownerOnlyOption, requestTimeoutOption,
                       idleTimeoutOption, connectionsOption});
    // process() exits by itself for --help, --version and unknown options, before any value below
    // is read.
    parser.process(app);

    bool portOk = false;
    // toUInt rejects negatives and non-numbers. The range check keeps the value inside quint16 for
    // the cast at listen().
    const uint port = parser.value(portOption).toUInt(&portOk);
    if (!portOk || port > 65535) {
        printError(QStringLiteral("--port wants a number from 0 to 65535"));
        // Exit status 2 marks a bad option; status 1 further down marks a service that could not
        // start.
        return 2;
    }
    cv::localcloud::ServiceConfig config;
    config.projectId = parser.value(projectOption);
    if (config.projectId.isEmpty()) {
        printError(QStringLiteral("--project-id must not be empty"));
        return 2;
    }
    const QString cost = parser.value(costOption);
    // Only the two named costs are accepted; "interactive" keeps the config's default.
    if (cost == QLatin1String("minimum")) {
        config.hashCost = cv::localcloud::PasswordHasher::Cost::minimum;
    } else if (cost != QLatin1String("interactive")) {
        printError(QStringLiteral("--hash-cost is interactive or minimum"));
        return 2;
    }
    // The profile rule is on unless --owner-only-rule is given.
    config.profileRule = !parser.isSet(ownerOnlyOption);
    const auto requestTimeout = seconds(parser.value(requestTimeoutOption));
    const auto idleTimeout = seconds(parser.value(idleTimeoutOption));
    if (!requestTimeout || !idleTimeout) {
        printError(QStringLiteral("--request-timeout and --idle-timeout want whole seconds from 1 to 86400"));
        return 2;
    }
    config.timeouts.requestMs = *requestTimeout * 1000;
    config.timeouts.idleMs = *idleTimeout * 1000;
    // This runs even when --max-connections is set, because it raises the descriptor limit and
    // also bounds that option. Under a limit of 1024, asking for 5000 is refused and not lowered.
    const int fit = connectionsThatFit();
    config.maxConnections = fit;
    if (parser.isSet(connectionsOption)) {
        bool ok = false;
        config.maxConnections = parser.value(connectionsOption).toInt(&ok);
        if (!ok || config.maxConnections < 1 || config.maxConnections > fit) {
            printError(
                QStringLiteral("--max-connections wants a number from 1 to %1 (what the descriptor limit allows)").arg(fit));
            return 2;
        }
    }
    // Without --db, the file goes in the app's data folder. ":memory:" passes through as an
    // ordinary path string.
    config.databasePath = parser.isSet(dbOption) ? parser.value(dbOption)
                                                 : QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation))
                                                       .filePath(QStringLiteral("localcloud.sqlite"));

    QString error;
    // On failure, create() fills error and returns null, and nothing is listening yet.
    auto service = cv::localcloud::LocalCloudService::create(config, &error);
    if (!service) {
        printError(error);
        return 1;
    }
    // listen() also sets the link base from the bound port, so links stay right with --port 0.
    if (!service->listen(quint16(port), &error)) {
        printError(QStringLiteral("cannot listen on 127.0.0.1:%1: %2").arg(port).arg(error));
        return 1;
    }
    // Verification links go to stdout for a person or a test to open.
    service->setLinkSink([](const QString& email, const QString& link) {
        printLine(QStringLiteral("Verification link for %1: %2").arg(email, link));
    });

    if (parser.isSet(logOption)) {
        // The observer is installed only with --log-requests; without it, no request is printed.
        service->setRequestObserver([](const cv::localcloud::HttpRequest& request) {
            // The query may carry the API key and the body passwords: neither is printed.
            printLine(
                QStringLiteral("request %1 %2").arg(QString::fromLatin1(request.method), QString::fromUtf8(request.path())));
        });
    }

    cv::localcloud::SignalWatcher stopWatcher;
    // On stopRequested, the listener closes first so no new clients arrive. Then the loop quits,
    // exec() returns, and the service is destroyed below.
    QObject::connect(&stopWatcher, &cv::localcloud::SignalWatcher::stopRequested, &app, [&service](int) {
        service->close();
        QCoreApplication::quit();
    });

    // The port is read from the socket, so --port 0 shows the one that was picked.
    printLine(QStringLiteral("corvalind-localcloud listening on http://127.0.0.1:%1").arg(service->port()));
    // The project and database go to stderr, which keeps stdout to the listening line, links and
    // logged requests.
    printError(QStringLiteral("project %1, database %2").arg(config.projectId, config.databasePath));
    const int status = app.exec();
    // The service is destroyed while app still exists. Its destructor closes the server and lets
    // in-flight hashing finish.
    service.reset();
    return status;
}
