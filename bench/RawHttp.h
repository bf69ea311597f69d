// Plain blocking HTTP/1.1 over loopback sockets for the service benchmarks: no Qt in the
// request path, so the client is never what limits the figures.
#pragma once

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <fstream>
#include <optional>
#include <string>
#include <thread>

namespace bench {

inline double nowMs()
{
    using namespace std::chrono;
    return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

// A connected loopback socket, or -1 (also when the connection is not made within
// `timeoutMs`). A non-blocking one is returned while it may still be connecting.
inline int connectLoopback(int port, bool blocking = true, int timeoutMs = 10000)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return -1;
    const int one = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(uint16_t(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 && errno != EINPROGRESS) {
        ::close(fd);
        return -1;
    }
    if (!blocking)
        return fd;
    pollfd p{fd, POLLOUT, 0};
    int error = 0;
    socklen_t length = sizeof error;
    if (::poll(&p, 1, timeoutMs) != 1 || ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) != 0 || error != 0) {
        ::close(fd);
        return -1;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

inline bool sendAll(int fd, const std::string& bytes)
{
    size_t sent = 0;
    while (sent < bytes.size()) {
        const ssize_t n = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n <= 0)
            return false;
        sent += size_t(n);
    }
    return true;
}

struct Response {
    int status = 0; // 0: no answer (closed, reset or timed out)
    std::string body;
};

// Where one framed response ends in `buffer`, or 0 while it is incomplete.
inline size_t responseEnd(const std::string& buffer, Response* out = nullptr)
{
    const size_t headEnd = buffer.find("\r\n\r\n");
    if (headEnd == std::string::npos)
        return 0;
    size_t length = 0;
    const char* marker = "\r\nContent-Length: ";
    const size_t at = buffer.find(marker);
    if (at != std::string::npos && at < headEnd)
        length = std::strtoull(buffer.c_str() + at + std::strlen(marker), nullptr, 10);
    const size_t end = headEnd + 4 + length;
    if (buffer.size() < end)
        return 0;
    if (out) {
        out->status = std::atoi(buffer.c_str() + 9);
        out->body = buffer.substr(headEnd + 4, length);
    }
    return end;
}

// Reads one response from a blocking socket, waiting at most `timeoutMs` in all.
inline Response readResponse(int fd, std::string& buffer, double timeoutMs)
{
    const double deadline = nowMs() + timeoutMs;
    Response response;
    for (;;) {
        if (const size_t end = responseEnd(buffer, &response)) {
            buffer.erase(0, end);
            return response;
        }
        const double left = deadline - nowMs();
        if (left <= 0)
            return {};
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, int(left) + 1) <= 0)
            return {};
        char chunk[65536];
        const ssize_t n = ::recv(fd, chunk, sizeof chunk, 0);
        if (n <= 0)
            return {};
        buffer.append(chunk, size_t(n));
    }
}

inline std::string requestText(const std::string& method, const std::string& target, const std::string& body,
                               const std::string& bearer = {}, bool close = false)
{
    std::string text = method + " " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\n";
    if (!bearer.empty())
        text += "Authorization: Bearer " + bearer + "\r\n";
    if (method == "POST")
        text += "Content-Type: application/json\r\nContent-Length: " + std::to_string(body.size()) + "\r\n";
    if (close)
        text += "Connection: close\r\n";
    return text + "\r\n" + body;
}

// One request on a connection of its own.
inline Response call(int port, const std::string& method, const std::string& target, const std::string& body = {},
                     const std::string& bearer = {}, double timeoutMs = 120000)
{
    const int fd = connectLoopback(port, true, int(timeoutMs));
    if (fd < 0)
        return {};
    std::string buffer;
    Response response;
    if (sendAll(fd, requestText(method, target, body, bearer, true)))
        response = readResponse(fd, buffer, timeoutMs);
    ::close(fd);
    return response;
}

// A member of a flat JSON answer, e.g. "idToken"; enough for the service's own answers.
inline std::string jsonString(const std::string& json, const std::string& name)
{
    const std::string key = "\"" + name + "\":\"";
    const size_t at = json.find(key);
    if (at == std::string::npos)
        return {};
    const size_t start = at + key.size();
    return json.substr(start, json.find('"', start) - start);
}

// Resident memory of a process from /proc: "VmRSS" now or "VmHWM" at its peak, in MB.
inline double processMemoryMb(long long pid, const char* field = "VmRSS")
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(field, 0) == 0)
            return std::strtod(line.c_str() + std::strlen(field) + 1, nullptr) / 1024.0;
    }
    return 0;
}

// Running, and not a zombie waiting to be reaped.
inline bool processAlive(long long pid)
{
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    const size_t close = text.rfind(')');
    return close != std::string::npos && close + 2 < text.size() && text[close + 2] != 'Z' && text[close + 2] != 'X';
}

// Samples a process's resident memory every 20 ms and keeps the peak, also for a process
// that dies on the way.
class MemoryPeak {
public:
    explicit MemoryPeak(long long pid) : pid_(pid)
    {
        thread_ = std::thread([this] {
            while (!stop_) {
                peakMb_ = std::max(peakMb_.load(), processMemoryMb(pid_, "VmHWM"));
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
        });
    }
    ~MemoryPeak() { stop(); }
    double stop()
    {
        stop_ = true;
        if (thread_.joinable())
            thread_.join();
        return peakMb_;
    }

private:
    long long pid_;
    std::atomic<bool> stop_ = false;
    std::atomic<double> peakMb_ = 0;
    std::thread thread_;
};

} // namespace bench
