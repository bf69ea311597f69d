/*
 * Accepts loopback TCP clients on a non-blocking listening socket opened here and watched by a
 * QSocketNotifier. Each accepted descriptor is wrapped in a QTcpSocket and handed to an
 * HttpConnection together with the handler, refusal, limits and timeouts. open_ counts live
 * connections and drops when one is destroyed. Past maxConnections_, a client gets the refusal's
 * 503 and is closed. When accept fails for want of resources, the notifier is disabled and a
 * single-shot timer re-enables it after a doubling delay.
 */
#include "http/HttpServer.h"

#include "http/HttpConnection.h"

#include <QTcpSocket>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace cv::localcloud {

namespace {

// Consecutive accept failures wait 10, 20, 40 … 640 ms, then 1000 ms each from then on.
constexpr int kFirstBackoffMs = 10;
constexpr int kLastBackoffMs = 1000;
constexpr int kAcceptsPerPass = 64;

} // namespace

HttpServer::HttpServer(HttpHandler handler, HttpRefusal refusal, QObject* parent)
    : QObject(parent), handler_(std::move(handler)), refusal_(std::move(refusal))
{
    acceptBackoff_.setSingleShot(true);
    connect(&acceptBackoff_, &QTimer::timeout, this, [this] {
        // The check covers a notifier already reset by close() or by a failed listen().
        if (notifier_)
            notifier_->setEnabled(true);
    });
}

HttpServer::~HttpServer()
{
    close();
}

bool HttpServer::listen(quint16 port)
{
    // Closing first lets listen() be called again without leaking the previous descriptor or
    // notifier.
    close();
    listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (listener_ < 0) {
        error_ = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    const int one = 1;
    ::setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::bind(listener_, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0
        || ::listen(listener_, SOMAXCONN) != 0) {
        error_ = QString::fromLocal8Bit(std::strerror(errno));
        ::close(listener_);
        listener_ = -1;
        return false;
    }
    notifier_ = std::make_unique<QSocketNotifier>(listener_, QSocketNotifier::Read);
    connect(notifier_.get(), &QSocketNotifier::activated, this, &HttpServer::acceptConnections);
    return true;
}

quint16 HttpServer::port() const
{
    sockaddr_in address{};
    socklen_t length = sizeof address;
    // Returns 0 when not listening. After listen(0), this reads back the port the kernel chose.
    if (listener_ < 0 || ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        return 0;
    return ntohs(address.sin_port);
}

void HttpServer::close()
{
    acceptBackoff_.stop();
    // The notifier goes before the descriptor is closed, so it never watches a closed descriptor.
    notifier_.reset();
    if (listener_ >= 0)
        ::close(listener_);
    listener_ = -1;
}

void HttpServer::acceptConnections()
{
    // A bounded number per pass, so that a flood of new clients cannot starve the others.
    for (int i = 0; i < kAcceptsPerPass; ++i) {
        const int descriptor = ::accept4(listener_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (descriptor < 0) {
            // These errors do not end the pass; the next accept is tried, and it still counts
            // toward the 64.
            if (errno == EINTR || errno == ECONNABORTED)
                continue;
            if (errno != EAGAIN && errno != EWOULDBLOCK) {
                // Out of descriptors (or memory): the listening socket stays readable, so
                // accepting again at once would spin. Wait, longer each time, while
                // connections close.
                notifier_->setEnabled(false);
                backoffMs_ = backoffMs_ == 0 ? kFirstBackoffMs : std::min(2 * backoffMs_, kLastBackoffMs);
                acceptBackoff_.start(backoffMs_);
            }
            // EAGAIN means the queue is empty, and the notifier fires again when new clients
            // arrive.
            return;
        }
        // A successful accept resets the backoff, so the next failure starts again at 10 ms.
        backoffMs_ = 0;
        auto* socket = new QTcpSocket(this);
        if (!socket->setSocketDescriptor(descriptor)) {
            ::close(descriptor);
            delete socket;
            continue;
        }
        if (open_ >= maxConnections_) {
            turnAway(socket);
            continue;
        }
        ++open_;
        auto* connection = new HttpConnection(socket, handler_, refusal_, limits_, timeouts_, this);
        // open_ drops only when the connection object is destroyed. Turned-away sockets never
        // enter the count.
        connect(connection, &QObject::destroyed, this, [this] { --open_; });
    }
}

void HttpServer::turnAway(QTcpSocket* socket)
{
    // Nothing has been read yet, so the refusal gets an empty request. Serializing with keep-alive
    // off adds Connection: close.
    const HttpResponse answer = refusal_(HttpRequest{}, 503, "too many connections are open; try again shortly");
    socket->write(answer.serialize(false));
    connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    socket->disconnectFromHost();
    // A client that never reads cannot keep it.
    QTimer::singleShot(timeouts_.requestMs, socket, [socket] {
        socket->abort();
        socket->deleteLater();
    });
}

} // namespace cv::localcloud
