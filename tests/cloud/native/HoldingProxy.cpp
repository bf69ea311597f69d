#include "HoldingProxy.h"

#include <QTcpSocket>

namespace cv::test {

// One client connection and its service connection. Entries are only ever added to links_, so the
// raw Link pointers captured in open() stay valid for the proxy's whole life.
struct HoldingProxy::Link {
    QTcpSocket* client = nullptr;
    QTcpSocket* service = nullptr;
    QByteArray toService; // sent before the service's end was connected
    QByteArray held;      // answers not yet passed on
    bool serviceClosed = false;
    bool kept = false; // held until release(), whatever holding_ says
};

HoldingProxy::HoldingProxy(quint16 servicePort, QObject* parent) : QObject(parent), servicePort_(servicePort)
{
    server_.listen(QHostAddress::LocalHost, 0);
    connect(&server_, &QTcpServer::newConnection, this, [this] {
        // One newConnection signal can stand for several waiting clients, so the loop drains them
        // all.
        while (QTcpSocket* client = server_.nextPendingConnection())
            open(client);
    });
}

HoldingProxy::~HoldingProxy()
{
    for (const auto& link : links_) {
        // The sockets are children of the proxy. They are deleted by ~QObject only after this body
        // and links_ are gone. Disconnecting here keeps any signal they emit while being deleted
        // away from lambdas that point into freed Links.
        link->client->disconnect(this);
        link->service->disconnect(this);
    }
}

QString HoldingProxy::hostAndPort() const
{
    return QStringLiteral("127.0.0.1:%1").arg(server_.serverPort());
}

void HoldingProxy::release()
{
    holding_ = false;
    for (const auto& link : links_) {
        link->kept = false;
        pass(*link);
    }
}

void HoldingProxy::keepHeldAndPassTheRest()
{
    holding_ = false;
    // Only links that already hold bytes are pinned. If link A holds an answer and link B is
    // empty, A is kept, and B's next answer passes as soon as it arrives.
    for (const auto& link : links_)
        link->kept = !link->held.isEmpty();
}

int HoldingProxy::connectionsHeld() const
{
    int held = 0;
    for (const auto& link : links_)
        held += link->held.isEmpty() ? 0 : 1;
    return held;
}

void HoldingProxy::cut()
{
    for (const auto& link : links_) {
        link->held.clear();
        link->client->abort();
        link->service->abort();
    }
}

void HoldingProxy::pass(Link& link)
{
    if (!link.held.isEmpty() && link.client->state() == QAbstractSocket::ConnectedState)
        link.client->write(link.held);
    link.held.clear();
    // The client is closed only after the held bytes were written, and disconnectFromHost sends
    // pending writes before closing.
    if (link.serviceClosed)
        link.client->disconnectFromHost();
}

void HoldingProxy::open(QTcpSocket* client)
{
    auto link = std::make_shared<Link>();
    link->client = client;
    link->service = new QTcpSocket(this);
    client->setParent(this);
    links_.push_back(link);
    Link* raw = link.get();

    connect(client, &QTcpSocket::readyRead, this, [raw] {
        const QByteArray bytes = raw->client->readAll();
        if (raw->service->state() == QAbstractSocket::ConnectedState)
            raw->service->write(bytes);
        else
            raw->toService += bytes;
    });
    connect(raw->service, &QTcpSocket::connected, this, [raw] {
        raw->service->write(raw->toService);
        raw->toService.clear();
    });
    connect(raw->service, &QTcpSocket::readyRead, this, [this, raw] {
        raw->held += raw->service->readAll();
        if (!holding_ && !raw->kept)
            pass(*raw);
    });
    connect(raw->service, &QTcpSocket::disconnected, this, [this, raw] {
        raw->serviceClosed = true;
        if (!holding_ && !raw->kept)
            pass(*raw);
    });
    // A service that is not there closes the client's connection too, at once.
    connect(raw->service, &QTcpSocket::errorOccurred, this, [raw] {
        // Only an error that leaves the service socket unconnected aborts the client. An example
        // is a refused connection.
        if (raw->service->state() != QAbstractSocket::ConnectedState)
            raw->client->abort();
    });
    connect(client, &QTcpSocket::disconnected, this, [raw] { raw->service->disconnectFromHost(); });
    raw->service->connectToHost(QHostAddress::LocalHost, servicePort_);
}

} // namespace cv::test
