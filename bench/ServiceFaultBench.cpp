// The local cloud service against the abuse it must withstand, measured: a deep field path,
// a huge commit, idle and dripping connections, unread pipelined reads, and a flood of
// wrong passwords. Each case starts a service of its own and prints what it saw.
//
//   bench-service-faults [--service PATH] [--only N]
//
// --service runs another build of the service (to compare before and after a change).
#include "BenchFigures.h"
#include "RawHttp.h"

#include <support/localcloud/LocalCloudProcess.h>

#include <QCoreApplication>
#include <QProcess>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <thread>
#include <vector>

namespace {

// Empty unless --service is given, in which case startService runs that file instead of
// LocalCloudProcess's own executable path.
QString serviceExecutable;
// The project name must stay equal to the one inside kCommitPath, since documentName builds the
// document names in a commit body from it.
const std::string kProject = "demo-corvalind";
const std::string kCommitPath = "/v1/projects/demo-corvalind/databases/(default)/documents:commit";

// Filled from a sign-up answer; a member that the answer lacks comes back as an empty string from
// jsonString.
struct Account {
    std::string uid;
    std::string idToken;
};

// Whether the service under test checks the profile's shape unless told not to; this bench
// stores other shapes.
bool hasProfileRule()
{
    // Starts the chosen executable with --help and searches whatever it printed to standard output
    // within 10 s.
    QProcess help;
    help.start(serviceExecutable.isEmpty() ? cv::test::LocalCloudProcess::executablePath() : serviceExecutable,
               {QStringLiteral("--help")});
    help.waitForFinished(10000);
    return help.readAllStandardOutput().contains("--owner-only-rule");
}

std::unique_ptr<cv::test::LocalCloudProcess> startService(bool interactiveHashing = false, int fileLimit = 0,
                                                          QStringList extra = {})
{
    // Static, so the help output is asked for only once, on the first service start, and reused by
    // every later case.
    static const bool profileRule = hasProfileRule();
    if (profileRule)
        extra << QStringLiteral("--owner-only-rule");
    cv::test::LocalCloudProcess::Options options;
    options.executable = serviceExecutable;
    // Cheap password hashing unless interactive hashing is asked for; only the password flood asks
    // for it, so that each guess costs real hashing time.
    options.minimumHashCost = !interactiveHashing;
    options.openFileLimit = fileLimit;
    options.extraArguments = extra;
    auto process = std::make_unique<cv::test::LocalCloudProcess>(options);
    // A service that does not start ends the whole bench with status 1, so no case runs against
    // nothing.
    if (!process->start()) {
        std::fprintf(stderr, "the service did not start: %s\n", qPrintable(process->errorString()));
        std::exit(1);
    }
    return process;
}

std::string accountsPath(const char* verb)
{
    // E.g. "signUp" gives "/identitytoolkit.googleapis.com/v1/accounts:signUp?key=bench".
    return std::string("/identitytoolkit.googleapis.com/v1/accounts:") + verb + "?key=bench";
}

std::string credentials(const std::string& email, const std::string& password)
{
    // The email and password are pasted into the JSON unescaped, so callers pass only text without
    // quotes or backslashes.
    return R"({"email":")" + email + R"(","password":")" + password + R"(","returnSecureToken":true})";
}

Account signUp(int port, const std::string& email, const std::string& password = "secret-1")
{
    // A fresh connection that asks the service to close it after the answer; any status but 200,
    // including 0 for no answer, stops the bench.
    const bench::Response response = bench::call(port, "POST", accountsPath("signUp"), credentials(email, password));
    if (response.status != 200) {
        std::fprintf(stderr, "sign-up failed: %d %s\n", response.status, response.body.c_str());
        std::exit(1);
    }
    return {bench::jsonString(response.body, "localId"), bench::jsonString(response.body, "idToken")};
}

std::string documentName(const Account& account)
{
    // E.g. uid "abc" gives "projects/demo-corvalind/databases/(default)/documents/users/abc";
    // documentPath puts "/v1/" in front for a GET target.
    return "projects/" + kProject + "/databases/(default)/documents/users/" + account.uid;
}

std::string documentPath(const Account& account)
{
    return "/v1/" + documentName(account);
}

std::string describe(const bench::Response& response)
{
    // Status 0 is what the raw client returns when the connection was closed, reset or timed out.
    if (response.status == 0)
        return "no answer";
    std::string text = std::to_string(response.status);
    const std::string message = bench::jsonString(response.body, "message");
    // The service's message is cut to 90 characters to keep each printed line short.
    if (!message.empty())
        text += " (" + message.substr(0, 90) + ")";
    return text;
}

// A connection that reads its own profile again and again, keeping the slowest answer.
class SteadyReader {
public:
    // The members are set before the body runs, so the thread sees the port and account; it reads
    // until stop() is called.
    SteadyReader(int port, Account account) : port_(port), account_(std::move(account))
    {
        thread_ = std::thread([this] { run(); });
    }
    ~SteadyReader() { stop(); }
    // Safe to call twice (the destructor calls it again): after the join the thread is no longer
    // joinable, and the join also makes slowestMs_ readable here.
    double stop()
    {
        stop_ = true;
        if (thread_.joinable())
            thread_.join();
        return slowestMs_;
    }

private:
    void run()
    {
        // One kept-alive connection; the buffer lives across reads so that bytes past one answer
        // are kept for the next. If the connection failed, the first send fails and the loop ends
        // at once.
        const int fd = bench::connectLoopback(port_);
        std::string buffer;
        while (!stop_) {
            const double started = bench::nowMs();
            if (!bench::sendAll(fd, bench::requestText("GET", documentPath(account_), {}, account_.idToken)))
                break;
            const bench::Response response = bench::readResponse(fd, buffer, 120000);
            // The time covers sending and reading, so a read that timed out counts with its full
            // wait.
            slowestMs_ = std::max(slowestMs_, bench::nowMs() - started);
            if (response.status == 0)
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        ::close(fd);
    }

    int port_;
    Account account_;
    std::thread thread_;
    std::atomic<bool> stop_ = false;
    double slowestMs_ = 0;
};

void deepFieldPaths()
{
    std::printf("\n1. A server-timestamp transform with a deep field path\n");
    // Each depth gets a fresh service, so a service that died at one depth does not spoil the
    // next.
    for (const int depth : {20, 21, 10000, 30000, 100000}) {
        auto service = startService();
        const Account account = signUp(service->port(), "deep@example.com");
        std::string path = "a";
        // E.g. depth 3 gives "a.a.a": the path is 2 × depth − 1 bytes long.
        for (int i = 1; i < depth; ++i)
            path += ".a";
        const std::string body = R"({"writes":[{"update":{"name":")" + documentName(account)
                                 + R"(","fields":{}},"updateTransforms":[{"fieldPath":")" + path
                                 + R"(","setToServerValue":"REQUEST_TIME"}]}]})";
        // The sampler runs from before the commit until just after it, so the VmHWM peak it keeps
        // covers the commit, even if the process dies.
        bench::MemoryPeak memory(service->processId());
        const double started = bench::nowMs();
        const bench::Response commit = bench::call(service->port(), "POST", kCommitPath, body, account.idToken);
        const double tookMs = bench::nowMs() - started;
        // Read from /proc, so a zombie or a process that has gone counts as not alive; the
        // follow-up read is tried only when alive.
        const bool alive = bench::processAlive(service->processId());
        const double peakMb = memory.stop();
        const bench::Response read =
            alive ? bench::call(service->port(), "GET", documentPath(account), {}, account.idToken) : bench::Response{};
        std::printf("  %6d segments (%4zu KB): commit %s in %.0f ms; service %s, peak %.0f MB; read then %s\n", depth,
                    body.size() / 1024, describe(commit).c_str(), tookMs, alive ? "running" : "GONE", peakMb,
                    alive ? describe(read).c_str() : "-");
    }
}

std::string mergeWrite(const Account& account, int index)
{
    // Each merge writes its own field m<index> under an update mask, so no two merges touch the
    // same field.
    const std::string field = "m" + std::to_string(index);
    return R"({"update":{"name":")" + documentName(account) + R"(","fields":{")" + field
           + R"(":{"integerValue":"1"}}},"updateMask":{"fieldPaths":[")" + field + R"("]}})";
}

std::string wholeWrite(const Account& account, int fields)
{
    // E.g. 2 fields give {"f0":{"integerValue":"0"},"f1":{"integerValue":"1"}} inside the update.
    std::string text = R"({"update":{"name":")" + documentName(account) + R"(","fields":{)";
    for (int i = 0; i < fields; ++i) {
        if (i)
            text += ',';
        text += "\"f" + std::to_string(i) + R"(":{"integerValue":")" + std::to_string(i) + "\"}";
    }
    return text + "}}}";
}

void hugeCommits()
{
    std::printf("\n2. Huge commits, while another reader reads its own profile\n");
    struct Case {
        const char* what;
        int fields;
        int merges;
    };
    const Case cases[] = {
        {"one write of 4,000 fields + 4,000 merges", 4000, 4000},
        {"one write of 12,000 fields + 499 merges", 12000, 499},
        {"one write of 30,000 fields", 30000, 0},
        {"one write of 20,000 fields", 20000, 0},
    };
    for (const Case& c : cases) {
        auto service = startService();
        const Account writer = signUp(service->port(), "writer@example.com");
        const Account reader = signUp(service->port(), "reader@example.com");
        // The reader's own profile is stored first, so its steady reads fetch a real document.
        bench::call(service->port(), "POST", kCommitPath,
                    R"({"writes":[{"update":{"name":")" + documentName(reader) + R"(","fields":{"a":{"stringValue":"b"}}}}]})",
                    reader.idToken);
        std::string body = R"({"writes":[)" + wholeWrite(writer, c.fields);
        for (int i = 0; i < c.merges; ++i)
            body += ',' + mergeWrite(writer, i);
        body += "]}";
        // The steady reader gets 50 ms to have reads in flight before the commit starts, and
        // another 50 ms after it, so the commit's whole span is covered.
        SteadyReader steady(service->port(), reader);
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        const double started = bench::nowMs();
        // A 300 s timeout, as these commits may take far longer than the default allows.
        const bench::Response commit = bench::call(service->port(), "POST", kCommitPath, body, writer.idToken, 300000);
        const double tookMs = bench::nowMs() - started;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        const double slowestRead = steady.stop();
        const double readMs = [&] {
            const double at = bench::nowMs();
            bench::call(service->port(), "GET", documentPath(writer), {}, writer.idToken);
            return bench::nowMs() - at;
        }();
        std::printf("  %s (%zu KB): %s in %.0f ms; other reader's slowest read %.0f ms; reading it back %.1f ms\n", c.what,
                    body.size() / 1024, describe(commit).c_str(), tookMs, slowestRead, readMs);
    }
}

void idleConnections()
{
    std::printf("\n3. Idle and dripping connections (service limited to 1,024 descriptors)\n");
    {
        // 1,100 connections against a service limited to 1,024 descriptors, so some cannot be
        // accepted.
        auto service = startService(false, 1024);
        std::vector<int> idle;
        for (int i = 0; i < 1100; ++i) {
            // Non-blocking, so the loop does not wait for each connect; a failed one is -1 and the
            // send to it simply fails.
            const int fd = bench::connectLoopback(service->port(), false);
            if (fd >= 0)
                idle.push_back(fd);
            // One byte of a request head that is never completed.
            bench::sendAll(fd, "G");
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        // Sampled after 500 ms of settling; the percent is CPU seconds over the 3 s, e.g. 0.3 s
        // prints 10 %.
        const double cpuBefore = service->cpuSeconds();
        std::this_thread::sleep_for(std::chrono::seconds(3));
        const double cpu = service->cpuSeconds() - cpuBefore;
        const double started = bench::nowMs();
        const bench::Response answer =
            bench::call(service->port(), "GET", "/emulator/v1/projects/demo-corvalind/oobCodes", {}, {}, 5000);
        const double tookMs = bench::nowMs() - started;
        std::printf("  1,100 connections that sent one byte: service CPU %.0f %% over 3 s; a new client's request: %s "
                    "after %.0f ms\n",
                    cpu / 3.0 * 100.0, describe(answer).c_str(), tookMs);
        for (const int fd : idle)
            ::close(fd);
        // Gives the service 300 ms to notice the closes before the next request.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        const bench::Response later =
            bench::call(service->port(), "GET", "/emulator/v1/projects/demo-corvalind/oobCodes", {}, {}, 5000);
        std::printf("  once they closed, a new client's request: %s\n", describe(later).c_str());
    }
    {
        auto service = startService();
        const int fd = bench::connectLoopback(service->port());
        // A head that never ends: one more header byte every 2 s.
        bench::sendAll(fd, "GET /emulator/v1/projects/demo-corvalind/oobCodes HTTP/1.1\r\nX-Slow: ");
        const double started = bench::nowMs();
        double closedAtS = -1;
        // A readable socket means the service either answered or closed the connection, since poll
        // reports end of stream as POLLIN.
        while (bench::nowMs() - started < 65000) {
            // The send fails once the service has reset the connection.
            if (!bench::sendAll(fd, "a"))
                break;
            pollfd p{fd, POLLIN, 0};
            if (::poll(&p, 1, 2000) > 0) {
                closedAtS = (bench::nowMs() - started) / 1000.0;
                break;
            }
        }
        ::close(fd);
        if (closedAtS < 0)
            std::printf("  a request sent one byte every 2 s: still open after %.0f s\n", (bench::nowMs() - started) / 1000.0);
        else
            std::printf("  a request sent one byte every 2 s: closed by the service after %.0f s\n", closedAtS);
    }
}

void unreadPipelines()
{
    std::printf("\n4. Pipelined reads of a 949 KB document that the client never reads\n");
    for (const int count : {300, 3000}) {
        auto service = startService();
        const Account big = signUp(service->port(), "big@example.com");
        const Account other = signUp(service->port(), "other@example.com");
        // About 200 bytes short of 949 KB, leaving room for the JSON around the text.
        const std::string text(949 * 1024 - 200, 'x');
        const bench::Response stored = bench::call(service->port(), "POST", kCommitPath,
                                                   R"({"writes":[{"update":{"name":")" + documentName(big)
                                                       + R"(","fields":{"text":{"stringValue":")" + text + R"("}}}}]})",
                                                   big.idToken);
        if (stored.status != 200)
            std::printf("  (storing the document: %s)\n", describe(stored).c_str());
        const double before = service->residentMegabytes();
        const int fd = bench::connectLoopback(service->port());
        const std::string one = bench::requestText("GET", documentPath(big), {}, big.idToken);
        std::string pipeline;
        for (int i = 0; i < count; ++i)
            pipeline += one;
        // On its own thread because sendAll blocks once the socket buffers fill, as no answer is
        // ever read.
        std::thread sender([&] { bench::sendAll(fd, pipeline); });
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        double slowest = 0;
        double peak = before;
        const double started = bench::nowMs();
        // For 5 s another client reads every 100 ms, keeping its slowest read and the service's
        // highest resident memory.
        while (bench::nowMs() - started < 5000) {
            const double at = bench::nowMs();
            bench::call(service->port(), "GET", documentPath(other), {}, other.idToken, 60000);
            slowest = std::max(slowest, bench::nowMs() - at);
            peak = std::max(peak, service->residentMegabytes());
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        const double after = service->residentMegabytes();
        ::shutdown(fd, SHUT_RDWR);
        sender.join();
        ::close(fd);
        // The rate is the growth over the 5 s, e.g. 200 MB before and 250 MB after print 10.0
        // MB/s.
        std::printf("  %4d reads: service memory %.0f MB before, %.0f MB peak, %.0f MB after 5 s "
                    "(%.1f MB/s); another client's slowest read %.0f ms\n",
                    count, before, peak, after, (after - before) / 5.0, slowest);
    }
}

void passwordFlood()
{
    std::printf("\n5. 64 connections sending wrong passwords (interactive hashing), then a real sign-in\n");
    // True: all 64 connections guess at one account; false: each guesses at an account of its own.
    for (const bool sameAccount : {true, false}) {
        auto service = startService(true);
        bench::MemoryPeak memory(service->processId());
        const int port = service->port();
        signUp(port, "victim@example.com", "right-password");
        signUp(port, "real@example.com", "right-password");
        if (!sameAccount) {
            for (int i = 0; i < 64; ++i)
                signUp(port, "victim" + std::to_string(i) + "@example.com", "right-password");
        }
        // A baseline sign-in before the flood, to compare the sign-in under it with.
        const double quietStart = bench::nowMs();
        const bench::Response quiet =
            bench::call(port, "POST", accountsPath("signInWithPassword"), credentials("real@example.com", "right-password"));
        const double quietMs = bench::nowMs() - quietStart;
        std::atomic<bool> stop = false;
        std::atomic<int> wrong = 0, limited = 0, other = 0;
        std::vector<std::thread> attackers;
        for (int i = 0; i < 64; ++i) {
            attackers.emplace_back([&, i] {
                const int fd = bench::connectLoopback(port);
                std::string buffer;
                // The attempt number goes into the guessed password, so every guess differs; stop
                // is checked only between requests.
                for (int n = 0; !stop; ++n) {
                    const std::string email = sameAccount ? "victim@example.com" : "victim" + std::to_string(i) + "@example.com";
                    if (!bench::sendAll(fd, bench::requestText("POST", accountsPath("signInWithPassword"),
                                                               credentials(email, "guess-" + std::to_string(n)))))
                        break;
                    const bench::Response r = bench::readResponse(fd, buffer, 60000);
                    if (r.status == 0)
                        break;
                    const std::string message = bench::jsonString(r.body, "message");
                    // A prefix match, so the limit is counted also when text follows the code in
                    // the message.
                    if (message.rfind("TOO_MANY_ATTEMPTS_TRY_LATER", 0) == 0)
                        ++limited;
                    else if (message == "INVALID_PASSWORD" || message == "EMAIL_NOT_FOUND")
                        ++wrong;
                    else
                        ++other;
                }
                ::close(fd);
            });
        }
        // The real sign-in starts after 3 s of flood, and the flood runs 2 s longer after it.
        std::this_thread::sleep_for(std::chrono::seconds(3));
        const double started = bench::nowMs();
        const bench::Response real = bench::call(port, "POST", accountsPath("signInWithPassword"),
                                                 credentials("real@example.com", "right-password"), {}, 60000);
        const double realMs = bench::nowMs() - started;
        std::this_thread::sleep_for(std::chrono::seconds(2));
        // An attacker stuck in a read notices stop only after its answer or its 60 s timeout.
        stop = true;
        for (auto& attacker : attackers)
            attacker.join();
        std::printf("  attack on %s: real sign-in %s in %.0f ms (%.0f ms without the attack, %s); service peak %.0f MB; "
                    "attackers' answers: %d wrong password, %d too many attempts, %d other\n",
                    sameAccount ? "one account" : "64 accounts, one each", describe(real).c_str(), realMs, quietMs,
                    describe(quiet).c_str(), memory.stop(), wrong.load(), limited.load(), other.load());
    }
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    int only = 0;
    // Only flags with a value after them are read; a flag in last place is ignored.
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "--service") == 0)
            serviceExecutable = QString::fromLocal8Bit(argv[++i]);
        else if (std::strcmp(argv[i], "--only") == 0)
            only = std::atoi(argv[++i]);
    }
    // Raised for this process so the bench itself can hold the many connections it opens; the
    // result is not checked.
    const rlimit files{20000, 20000};
    ::setrlimit(RLIMIT_NOFILE, &files);
    std::printf("local cloud service under abuse%s\n",
                serviceExecutable.isEmpty() ? "" : qPrintable(QStringLiteral(" (") + serviceExecutable + QLatin1Char(')')));
    // --only N runs case N of these five; 0 runs all, and any other number runs none.
    void (*const cases[])() = {deepFieldPaths, hugeCommits, idleConnections, unreadPipelines, passwordFlood};
    for (int i = 0; i < 5; ++i) {
        if (only == 0 || only == i + 1)
            cases[i]();
    }
    return 0;
}
