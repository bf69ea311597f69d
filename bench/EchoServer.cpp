// The yardstick for the local service's throughput: a trivial HTTP/1.1 server on one thread
// (epoll, as little work per request as HTTP allows) that answers every request 200 with
// its own body. What the service reaches is reported as a share of what this reaches.
//
//   bench-echo-server      prints "listening on <port>" and serves until killed
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/epoll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unordered_map>

namespace {

// Per-socket state: bytes received but not yet answered, answer bytes the kernel has not yet
// taken, and whether EPOLLOUT is currently registered.
struct Connection {
    std::string in;
    std::string out;
    bool watchingOutput = false;
};

// Answers every complete request in `c.in`; false when the input cannot be HTTP.
bool answer(Connection& c)
{
    // Loops so that several pipelined requests in one read are all answered in order.
    for (;;) {
        const size_t headEnd = c.in.find("\r\n\r\n");
        // No full head yet: wait for more, unless 65536 bytes have arrived with no blank line,
        // which ends the connection.
        if (headEnd == std::string::npos)
            return c.in.size() < 65536;
        // Without a Content-Length header the body is taken as empty, so a GET gets an empty
        // answer.
        size_t length = 0;
        // Only these two spellings are matched, and only inside the head; if both appear, the
        // lowercase one is read last and wins.
        for (const char* name : {"\r\nContent-Length: ", "\r\ncontent-length: "}) {
            const size_t at = c.in.find(name);
            if (at != std::string::npos && at < headEnd)
                length = std::strtoull(c.in.c_str() + at + std::strlen(name), nullptr, 10);
        }
        // Body incomplete: for example, a head ending at index 40 with Content-Length 5 needs 40 +
        // 4 + 5 = 49 bytes before it is answered.
        if (c.in.size() < headEnd + 4 + length)
            return true;
        c.out += "HTTP/1.1 200 OK\r\nContent-Type: application/json; charset=UTF-8\r\nContent-Length: ";
        c.out += std::to_string(length);
        c.out += "\r\n\r\n";
        c.out.append(c.in, headEnd + 4, length);
        // Drops exactly the request just answered, so the loop goes on to any request behind it.
        c.in.erase(0, headEnd + 4 + length);
    }
}

// Sends until the buffer is empty or the kernel is full; what is left stays in out for the next
// EPOLLOUT.
bool flush(int fd, Connection& c)
{
    while (!c.out.empty()) {
        const ssize_t n = ::send(fd, c.out.data(), c.out.size(), MSG_NOSIGNAL);
        // EAGAIN keeps the connection with bytes still pending; any other error closes it.
        if (n < 0)
            return errno == EAGAIN;
        c.out.erase(0, size_t(n));
    }
    return true;
}

} // namespace

int main()
{
    const int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    const int one = 1;
    ::setsockopt(listener, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    // Loopback with port 0, so the kernel chooses a free port.
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    // getsockname reads back the port the kernel chose, which is then printed for the program that
    // started this one.
    if (::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(listener, SOMAXCONN) != 0
        || ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        std::perror("bench-echo-server");
        return 1;
    }
    std::printf("listening on %d\n", ntohs(address.sin_port));
    std::fflush(stdout);

    const int poller = ::epoll_create1(EPOLL_CLOEXEC);
    epoll_event event{};
    event.events = EPOLLIN;
    event.data.fd = listener;
    ::epoll_ctl(poller, EPOLL_CTL_ADD, listener, &event);
    std::unordered_map<int, Connection> connections;
    epoll_event ready[256];
    // Level-triggered epoll with no timeout: the server runs until it is killed.
    for (;;) {
        const int count = ::epoll_wait(poller, ready, 256, -1);
        for (int i = 0; i < count; ++i) {
            const int fd = ready[i].data.fd;
            if (fd == listener) {
                int accepted;
                // Accepts until the queue is empty (accept4 fails with EAGAIN), so one wakeup
                // takes every waiting client.
                while ((accepted = ::accept4(listener, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC)) >= 0) {
                    ::setsockopt(accepted, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
                    epoll_event added{};
                    added.events = EPOLLIN;
                    added.data.fd = accepted;
                    ::epoll_ctl(poller, EPOLL_CTL_ADD, accepted, &added);
                    // Creates the connection's empty state now, so the lookup below always finds
                    // an entry.
                    connections[accepted];
                }
                continue;
            }
            Connection& c = connections[fd];
            bool open = true;
            char buffer[65536];
            // Reads until EAGAIN; a return of 0 means the peer closed, and any other error also
            // ends the connection.
            for (;;) {
                const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
                if (n > 0) {
                    c.in.append(buffer, size_t(n));
                    continue;
                }
                open = n < 0 && errno == EAGAIN;
                break;
            }
            // Short-circuits: a closed or unparsable connection is not answered, and nothing is
            // sent if the input is bad.
            open = open && answer(c) && flush(fd, c);
            if (!open) {
                ::close(fd);
                connections.erase(fd);
                continue;
            }
            // Told when it can take more only while an answer waits.
            if (c.out.empty() == c.watchingOutput) {
                c.watchingOutput = !c.out.empty();
                epoll_event changed{};
                changed.events = c.watchingOutput ? EPOLLIN | EPOLLOUT : EPOLLIN;
                changed.data.fd = fd;
                ::epoll_ctl(poller, EPOLL_CTL_MOD, fd, &changed);
            }
        }
    }
}
