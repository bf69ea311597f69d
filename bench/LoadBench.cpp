// The local cloud service under load, each figure beside its yardstick from the same run:
// - mixed throughput: 8 and 64 loopback clients, each on its own connection and account,
//   alternate a merge commit into their profile and a read of it; the same requests go to
//   a trivial HTTP echo server in rounds taken turn about, and the service is given as a
//   share of the echo. The client is plain sockets and epoll on one thread, so that it is
//   not what limits either. Afterwards every acknowledged write must be in the database.
// - a burst of 64 sign-ups at once with the interactive hashing cost: the service's peak
//   memory, sign-up latency, and read latency during the burst against without it;
// - start-up to "listening" on a database of 100,000 accounts with profiles, against an
//   empty one.
//
//   bench-load [--service PATH] [--seconds N]
#include "BenchFigures.h"
#include "RawHttp.h"

#include <support/localcloud/LocalCloudProcess.h>

#include <QCoreApplication>
#include <QProcess>
#include <QTemporaryDir>

#include <sqlite3.h>
#include <sys/epoll.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

namespace {

// Set by --service and handed to every LocalCloudProcess this benchmark starts.
QString serviceExecutable;
// Length of one timed round; --seconds replaces it, never below 1.
double roundSeconds = 3;
// Each client count runs this many echo rounds and this many service rounds, taken in turn.
constexpr int kRounds = 3;
const std::string kCommitPath = "/v1/projects/demo-corvalind/databases/(default)/documents:commit";

// uid comes from the sign-up answer's localId and names the profile document; idToken goes on
// every request made as that account.
struct Account {
    std::string uid;
    std::string idToken;
};

// Throughput and start-up runs use the minimum hashing cost, and only the sign-up burst asks for
// the interactive one. If the service fails to start, the whole benchmark exits.
std::unique_ptr<cv::test::LocalCloudProcess> startService(const QString& database, bool interactiveHashing)
{
    cv::test::LocalCloudProcess::Options options;
    options.executable = serviceExecutable;
    options.databasePath = database;
    options.minimumHashCost = !interactiveHashing;
    auto process = std::make_unique<cv::test::LocalCloudProcess>(options);
    if (!process->start()) {
        std::fprintf(stderr, "the service did not start: %s\n", qPrintable(process->errorString()));
        std::exit(1);
    }
    return process;
}

std::string signUpBody(int i)
{
    return R"({"email":"load)" + std::to_string(i) + R"(@example.com","password":"secret-)" + std::to_string(i)
           + R"(","returnSecureToken":true})";
}

const std::string kSignUpPath = "/identitytoolkit.googleapis.com/v1/accounts:signUp?key=bench";

// Sign-ups run one at a time on blocking calls; any answer other than 200 ends the benchmark.
std::vector<Account> signUp(int port, int count, int first = 0)
{
    std::vector<Account> accounts;
    for (int i = first; i < first + count; ++i) {
        const bench::Response response = bench::call(port, "POST", kSignUpPath, signUpBody(i));
        if (response.status != 200) {
            std::fprintf(stderr, "sign-up %d failed: %d %s\n", i, response.status, response.body.c_str());
            std::exit(1);
        }
        accounts.push_back({bench::jsonString(response.body, "localId"), bench::jsonString(response.body, "idToken")});
    }
    return accounts;
}

std::string documentName(const Account& account)
{
    return "projects/demo-corvalind/databases/(default)/documents/users/" + account.uid;
}

// A merge of two of the profile's keys and the server's time, as the app saves a change.
std::string mergeBody(const Account& account, long long counter)
{
    // The counter is stored as the profile's age, so a later read can show which commit landed
    // last.
    return R"({"writes":[{"update":{"name":")" + documentName(account) + R"(","fields":{"age":{"integerValue":")"
           + std::to_string(counter)
           + R"("},"language":{"stringValue":"ja"}}},"updateMask":{"fieldPaths":["age","language"]},)"
             R"("updateTransforms":[{"fieldPath":"updatedAt","setToServerValue":"REQUEST_TIME"}]}]})";
}

std::string mergeCommit(const Account& account, long long counter)
{
    return bench::requestText("POST", kCommitPath, mergeBody(account, counter), account.idToken);
}

std::string readRequest(const Account& account)
{
    return bench::requestText("GET", "/v1/" + documentName(account), {}, account.idToken);
}

// lastAcknowledged is what the check after the run compares against the stored age.
struct RunFigures {
    double seconds = 0;
    std::vector<double> latenciesMs;
    int failures = 0;
    std::vector<long long> lastAcknowledged; // per client: the last counter a commit stored
};

// Every client alternates a commit and a read, one request in flight each, for `seconds`.
RunFigures runMixed(int port, const std::vector<Account>& accounts, double seconds, std::vector<long long>& counters)
{
    // writing starts true, so each client's first request is a commit and its reads find a
    // document.
    struct Client {
        int fd = -1;
        std::string in;
        std::string out;
        double startedMs = 0;
        bool writing = true;
        long long sentCounter = 0;
    };
    RunFigures figures;
    figures.lastAcknowledged.assign(accounts.size(), 0);
    std::vector<Client> clients(accounts.size());
    const int poller = ::epoll_create1(EPOLL_CLOEXEC);
    const double endMs = bench::nowMs() + seconds * 1000;
    // Each commit takes the next value of the caller's counter, which persists across rounds, so
    // the ages grow over the whole run. A partial send leaves the rest in out, and EPOLLOUT is
    // watched only then.
    auto send = [&](size_t i) {
        Client& c = clients[i];
        c.out = c.writing ? mergeCommit(accounts[i], c.sentCounter = ++counters[i]) : readRequest(accounts[i]);
        c.startedMs = bench::nowMs();
        const ssize_t n = ::send(c.fd, c.out.data(), c.out.size(), MSG_NOSIGNAL);
        if (n > 0)
            c.out.erase(0, size_t(n));
        epoll_event event{};
        event.events = c.out.empty() ? EPOLLIN : EPOLLIN | EPOLLOUT;
        // The epoll data carries the client's index, not its socket, so a ready event leads
        // straight to its state.
        event.data.u64 = i;
        ::epoll_ctl(poller, EPOLL_CTL_MOD, c.fd, &event);
    };
    // All connections are open before the clock starts, so connecting is not timed.
    for (size_t i = 0; i < clients.size(); ++i) {
        clients[i].fd = bench::connectLoopback(port);
        epoll_event event{};
        event.events = EPOLLIN;
        event.data.u64 = i;
        ::epoll_ctl(poller, EPOLL_CTL_ADD, clients[i].fd, &event);
    }
    // Reserving up front keeps vector growth out of the timed loop.
    figures.latenciesMs.reserve(200000);
    const double startMs = bench::nowMs();
    for (size_t i = 0; i < clients.size(); ++i)
        send(i);
    // Counts clients with a request outstanding; past the deadline, each client stops after its
    // current answer, so the loop ends once every last answer is in.
    size_t inFlight = clients.size();
    epoll_event ready[256];
    while (inFlight > 0) {
        // The one-second timeout keeps waiting bounded when no socket is ready.
        const int count = ::epoll_wait(poller, ready, 256, 1000);
        for (int k = 0; k < count; ++k) {
            const size_t i = ready[k].data.u64;
            Client& c = clients[i];
            // Finishes a request the first send could not fully hand over.
            if (!c.out.empty()) {
                const ssize_t n = ::send(c.fd, c.out.data(), c.out.size(), MSG_NOSIGNAL);
                if (n > 0)
                    c.out.erase(0, size_t(n));
            }
            char buffer[65536];
            ssize_t n;
            // Drains everything available without blocking before parsing.
            while ((n = ::recv(c.fd, buffer, sizeof buffer, MSG_DONTWAIT)) > 0)
                c.in.append(buffer, size_t(n));
            bench::Response response;
            // A zero end means no complete response yet, so the client waits for its next event.
            const size_t end = bench::responseEnd(c.in, &response);
            if (end == 0)
                continue;
            c.in.erase(0, end);
            const double doneMs = bench::nowMs();
            figures.latenciesMs.push_back(doneMs - c.startedMs);
            // A read may also answer 404, when no document is there, and still count as served.
            const bool ok = response.status == 200 || (!c.writing && response.status == 404);
            if (!ok)
                ++figures.failures;
            else if (c.writing)
                figures.lastAcknowledged[i] = c.sentCounter;
            c.writing = !c.writing;
            if (doneMs < endMs)
                send(i);
            else
                --inFlight;
        }
    }
    // Measured to the last answer, not to the deadline, so the tail after the deadline is included
    // in the rate.
    figures.seconds = (bench::nowMs() - startMs) / 1000.0;
    for (Client& c : clients)
        ::close(c.fd);
    ::close(poller);
    return figures;
}

struct Summary {
    double requestsPerSecond = 0;
    double p50 = 0;
    double p99 = 0;
    int failures = 0;
};

// Pools every run's latencies before taking percentiles; the rate is all answers over all measured
// seconds, e.g. 30000 answers in 9.2 s gives about 3261 requests per second.
Summary summarise(const std::vector<RunFigures>& runs)
{
    Summary summary;
    std::vector<double> latencies;
    double seconds = 0;
    for (const RunFigures& run : runs) {
        latencies.insert(latencies.end(), run.latenciesMs.begin(), run.latenciesMs.end());
        seconds += run.seconds;
        summary.failures += run.failures;
    }
    summary.requestsPerSecond = double(latencies.size()) / seconds;
    summary.p50 = bench::median(latencies);
    summary.p99 = bench::percentile(latencies, 0.99);
    return summary;
}

// Runs bench-echo-server from this program's own folder. Its first line reads "listening on
// <port>", and the third space-separated word is the port. The server is killed when this object
// goes.
class EchoServer {
public:
    EchoServer()
    {
        process_.start(QCoreApplication::applicationDirPath() + QStringLiteral("/bench-echo-server"), QStringList());
        if (!process_.waitForStarted(5000) || !process_.waitForReadyRead(5000)) {
            std::fprintf(stderr, "the echo server did not start\n");
            std::exit(1);
        }
        port_ = QString::fromLatin1(process_.readLine()).trimmed().section(QLatin1Char(' '), 2).toInt();
    }
    ~EchoServer()
    {
        process_.kill();
        process_.waitForFinished(5000);
    }
    int port() const { return port_; }

private:
    QProcess process_;
    int port_ = 0;
};

void mixedThroughput()
{
    std::printf("mixed load: each client alternates a merge commit and a read of its profile, one request at a time;\n"
                "%d rounds of %.0f s each against the service and against a trivial HTTP echo on one thread, taken turn about\n",
                kRounds, roundSeconds);
    // One echo server serves both client counts.
    EchoServer echo;
    for (const int clientCount : {8, 64}) {
        // Each client count gets a fresh database and service of its own.
        QTemporaryDir folder;
        auto service = startService(folder.filePath(QStringLiteral("load.sqlite")), false);
        const std::vector<Account> accounts = signUp(service->port(), clientCount);
        // Separate counters, so echo rounds do not advance the values the service check expects.
        std::vector<long long> serviceCounters(accounts.size(), 0);
        std::vector<long long> echoCounters(accounts.size(), 0);
        std::vector<RunFigures> serviceRuns;
        std::vector<RunFigures> echoRuns;
        // Echo first, then the service, each round, so both see similar machine conditions over
        // time.
        for (int round = 0; round < kRounds; ++round) {
            echoRuns.push_back(runMixed(echo.port(), accounts, roundSeconds, echoCounters));
            serviceRuns.push_back(runMixed(service->port(), accounts, roundSeconds, serviceCounters));
        }
        // Reads each profile back, finds the age field, and compares its integerValue within the
        // next 60 characters with the client's last acknowledged counter from the final service
        // round; any mismatch counts that client as having lost writes.
        int lost = 0;
        for (size_t i = 0; i < accounts.size(); ++i) {
            const bench::Response stored =
                bench::call(service->port(), "GET", "/v1/" + documentName(accounts[i]), {}, accounts[i].idToken);
            const size_t at = stored.body.find("\"age\"");
            const std::string age = at == std::string::npos ? std::string() : stored.body.substr(at, 60);
            if (bench::jsonString(age, "integerValue") != std::to_string(serviceRuns.back().lastAcknowledged[i]))
                ++lost;
        }
        const Summary s = summarise(serviceRuns);
        const Summary e = summarise(echoRuns);
        std::printf("  %2d clients: service %6.0f requests/s, p50 %.2f ms, p99 %.2f ms; echo %6.0f requests/s, p99 %.2f ms; "
                    "service at %.3f of the echo\n",
                    clientCount, s.requestsPerSecond, s.p50, s.p99, e.requestsPerSecond, e.p99,
                    s.requestsPerSecond / e.requestsPerSecond);
        std::printf("              %d failed requests; acknowledged writes present afterwards: %s\n", s.failures,
                    lost == 0 ? "all" : qPrintable(QStringLiteral("%1 clients lost writes").arg(lost)));
    }
}

// A read on a connection of its own every few milliseconds while `running`.
std::vector<double> readLatencies(int port, const Account& account, const std::atomic<bool>& running)
{
    // One request at a time, 2 ms apart, on a connection of its own. It stops when the flag
    // clears, or early when a send fails or a response comes back with status 0.
    std::vector<double> latencies;
    const int fd = bench::connectLoopback(port);
    std::string buffer;
    while (running) {
        const double started = bench::nowMs();
        if (!bench::sendAll(fd, readRequest(account)) || bench::readResponse(fd, buffer, 60000).status == 0)
            break;
        latencies.push_back(bench::nowMs() - started);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ::close(fd);
    return latencies;
}

void signUpBurst()
{
    // The only run with the interactive hashing cost.
    QTemporaryDir folder;
    auto service = startService(folder.filePath(QStringLiteral("burst.sqlite")), true);
    const int port = service->port();
    // The reader uses index 1000, away from the burst's addresses, and commits once so that its
    // reads find a profile.
    const Account reader = signUp(port, 1, 1000).front();
    bench::call(port, "POST", kCommitPath, mergeBody(reader, 1), reader.idToken);

    // One second of reads with nothing else going on gives the baseline for reads during the
    // burst.
    std::atomic<bool> quiet = true;
    std::vector<double> quietReads;
    std::thread quietReader([&] { quietReads = readLatencies(port, reader, quiet); });
    std::this_thread::sleep_for(std::chrono::seconds(1));
    quiet = false;
    quietReader.join();

    // Idle memory is taken before sampling starts; MemoryPeak follows the service's process until
    // stop.
    const double idleMb = service->residentMegabytes();
    bench::MemoryPeak memory(service->processId());
    std::atomic<bool> busy = true;
    std::vector<double> busyReads;
    std::thread busyReader([&] { busyReads = readLatencies(port, reader, busy); });
    constexpr int kBurst = 64;
    // All 64 sockets connect before the start time, so sign-up times exclude connecting.
    std::vector<int> connections;
    for (int i = 0; i < kBurst; ++i)
        connections.push_back(bench::connectLoopback(port));
    std::vector<double> signUpMs(kBurst, 0);
    std::vector<int> statuses(kBurst, 0);
    std::vector<std::thread> senders;
    // Every sign-up is timed from this shared start, so a late one includes its wait behind the
    // others.
    const double startMs = bench::nowMs();
    for (int i = 0; i < kBurst; ++i) {
        senders.emplace_back([&, i] {
            std::string buffer;
            bench::sendAll(connections[i], bench::requestText("POST", kSignUpPath, signUpBody(2000 + i)));
            statuses[i] = bench::readResponse(connections[i], buffer, 120000).status;
            signUpMs[i] = bench::nowMs() - startMs;
        });
    }
    for (auto& sender : senders)
        sender.join();
    // The reader stops only after every sign-up has answered, so its reads cover the whole burst.
    busy = false;
    busyReader.join();
    const double peakMb = memory.stop();
    for (const int fd : connections)
        ::close(fd);
    const int created = int(std::count(statuses.begin(), statuses.end(), 200));
    std::printf("sign-up burst: %d sign-ups at once, interactive Argon2id (64 MiB each):\n", kBurst);
    std::printf("  service memory peak %.0f MB (idle %.0f MB; target under 200 MB); %d of %d created; "
                "sign-up p50 %.0f ms, p99 %.0f ms\n",
                peakMb, idleMb, created, kBurst, bench::median(signUpMs), bench::percentile(signUpMs, 0.99));
    std::printf("  reads during the burst: p50 %.2f ms, p99 %.2f ms; without it: p50 %.2f ms, p99 %.2f ms\n",
                bench::median(busyReads), bench::percentile(busyReads, 0.99), bench::median(quietReads),
                bench::percentile(quietReads, 0.99));
}

// Adds accounts with a profile each straight into the database file, as if signed up.
void fillDatabase(const QString& path, int accounts)
{
    // One transaction around all inserts, with two prepared statements reset and rebound each row.
    // The tables must already exist, which is why startUp launches the service on the file first.
    sqlite3* db = nullptr;
    sqlite3_open(path.toUtf8().constData(), &db);
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* account = nullptr;
    sqlite3_stmt* document = nullptr;
    sqlite3_prepare_v2(db,
                       "INSERT INTO accounts (uid, email, password_hash, email_verified, created_at_ms, "
                       "password_updated_at_ms, last_login_at_ms, last_refresh_at_ms) VALUES (?1, ?2, 'x', 1, 0, 0, 0, 0)",
                       -1, &account, nullptr);
    sqlite3_prepare_v2(db, "INSERT INTO documents (path, fields, create_time_us, update_time_us) VALUES (?1, ?2, ?3, ?3)", -1,
                       &document, nullptr);
    const std::string fields =
        R"({"email":{"stringValue":"reader@example.com"},"age":{"integerValue":"34"},"language":{"stringValue":"ja"},)"
        R"("selectedGenres":{"arrayValue":{"values":[{"stringValue":"tech"}]}},"isPlusPreview":{"booleanValue":false}})";
    for (int i = 0; i < accounts; ++i) {
        const std::string uid = "filled" + std::to_string(i);
        const std::string email = uid + "@example.com";
        const std::string path = "users/" + uid;
        sqlite3_bind_text(account, 1, uid.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(account, 2, email.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_step(account);
        sqlite3_reset(account);
        sqlite3_bind_text(document, 1, path.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_blob(document, 2, fields.data(), int(fields.size()), SQLITE_TRANSIENT);
        // A fixed base plus the row number gives each document its own create and update time.
        sqlite3_bind_int64(document, 3, 1'797'400'000'000'000LL + i);
        sqlite3_step(document);
        sqlite3_reset(document);
    }
    sqlite3_finalize(account);
    sqlite3_finalize(document);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

// Launch to "listening", median of 5, with the file's pages in the page cache.
double startUpMs(const QString& path)
{
    // Six launches; the first is dropped, since it warms the page cache, leaving five for the
    // median.
    std::vector<double> times;
    for (int i = 0; i < 6; ++i) {
        const double started = bench::nowMs();
        auto service = startService(path, false);
        const double took = bench::nowMs() - started;
        if (i > 0)
            times.push_back(took);
        service->stop();
    }
    return bench::median(times);
}

void startUp()
{
    QTemporaryDir folder;
    const QString empty = folder.filePath(QStringLiteral("empty.sqlite"));
    const QString full = folder.filePath(QStringLiteral("full.sqlite"));
    // Starting each service once and stopping it creates both database files before filling one.
    startService(empty, false)->stop();
    startService(full, false)->stop();
    fillDatabase(full, 100000);
    const double fullMs = startUpMs(full);
    const double emptyMs = startUpMs(empty);
    std::printf("start-up to \"listening\": %.1f ms with 100,000 accounts and profiles, %.1f ms with none "
                "(median of 5 each)\n",
                fullMs, emptyMs);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    // A flag is read only when a value follows it; other arguments are ignored.
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "--service") == 0)
            serviceExecutable = QString::fromLocal8Bit(argv[++i]);
        else if (std::strcmp(argv[i], "--seconds") == 0)
            roundSeconds = std::max(1.0, std::atof(argv[++i]));
    }
    std::printf("local cloud service%s\n",
                serviceExecutable.isEmpty() ? "" : qPrintable(QStringLiteral(" (") + serviceExecutable + QLatin1Char(')')));
    // The three measurements run in this order, each on its own temporary databases.
    mixedThroughput();
    signUpBurst();
    startUp();
    return 0;
}
