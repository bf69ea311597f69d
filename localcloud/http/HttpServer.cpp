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

constexpr int kFirstBackoffMs = 10;
constexpr int kLastBackoffMs = 1000;
constexpr int kAcceptsPerPass = 64;

} // namespace

HttpServer::HttpServer(HttpHandler handler, HttpRefusal refusal, QObject* parent)
    : QObject(parent), m_handler(std::move(handler)), m_refusal(std::move(refusal))
{
    m_acceptBackoff.setSingleShot(true);
    connect(&m_acceptBackoff, &QTimer::timeout, this, [this] {
        if (m_notifier)
            m_notifier->setEnabled(true);
    });
}

HttpServer::~HttpServer()
{
    close();
}

bool HttpServer::listen(quint16 port)
{
    close();
    m_listener = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (m_listener < 0) {
        m_error = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    const int one = 1;
    ::setsockopt(m_listener, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::bind(m_listener, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0
        || ::listen(m_listener, SOMAXCONN) != 0) {
        m_error = QString::fromLocal8Bit(std::strerror(errno));
        ::close(m_listener);
        m_listener = -1;
        return false;
    }
    m_notifier = std::make_unique<QSocketNotifier>(m_listener, QSocketNotifier::Read);
    connect(m_notifier.get(), &QSocketNotifier::activated, this, &HttpServer::acceptConnections);
    return true;
}

quint16 HttpServer::port() const
{
    sockaddr_in address{};
    socklen_t length = sizeof address;
    if (m_listener < 0 || ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        return 0;
    return ntohs(address.sin_port);
}

void HttpServer::close()
{
    m_acceptBackoff.stop();
    m_notifier.reset();
    if (m_listener >= 0)
        ::close(m_listener);
    m_listener = -1;
}

void HttpServer::acceptConnections()
{
    // A bounded number per pass, so that a flood of new clients cannot starve the others.
    for (int i = 0; i < kAcceptsPerPass; ++i) {
        const int descriptor = ::accept4(m_listener, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (descriptor < 0) {
            if (errno == EINTR || errno == ECONNABORTED)
                continue;
            if (errno != EAGAIN && errno != EWOULDBLOCK) {
                // Out of descriptors (or memory): the listening socket stays readable, so
                // accepting again at once would spin. Wait, longer each time, while
                // connections close.
                m_notifier->setEnabled(false);
                m_backoffMs = m_backoffMs == 0 ? kFirstBackoffMs : std::min(2 * m_backoffMs, kLastBackoffMs);
                m_acceptBackoff.start(m_backoffMs);
            }
            return;
        }
        m_backoffMs = 0;
        auto* socket = new QTcpSocket(this);
        if (!socket->setSocketDescriptor(descriptor)) {
            ::close(descriptor);
            delete socket;
            continue;
        }
        if (m_open >= m_maxConnections) {
            turnAway(socket);
            continue;
        }
        ++m_open;
        auto* connection = new HttpConnection(socket, m_handler, m_refusal, m_limits, m_timeouts, this);
        connect(connection, &QObject::destroyed, this, [this] { --m_open; });
    }
}

void HttpServer::turnAway(QTcpSocket* socket)
{
    const HttpResponse answer = m_refusal(HttpRequest{}, 503, "too many connections are open; try again shortly");
    socket->write(answer.serialize(false));
    connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    socket->disconnectFromHost();
    // A client that never reads cannot keep it.
    QTimer::singleShot(m_timeouts.requestMs, socket, [socket] {
        socket->abort();
        socket->deleteLater();
    });
}

} // namespace cv::localcloud
