// A TCP proxy on 127.0.0.1 in front of a service. While it holds, the service's answers
// wait in the proxy, so a call takes as long as the test wants without anybody sleeping;
// what the clients send always goes straight on.
#pragma once

#include <QByteArray>
#include <QObject>
#include <QTcpServer>

#include <memory>
#include <vector>

class QTcpSocket;

namespace cv::test {

class HoldingProxy final : public QObject {
    Q_OBJECT
public:
    explicit HoldingProxy(quint16 servicePort, QObject* parent = nullptr);
    ~HoldingProxy() override;

    QString hostAndPort() const;
    // Answers from now on are held.
    void hold() { holding_ = true; }
    // What was held goes on to the clients, and later answers pass at once.
    void release();
    // What is held now stays held until release(), and so does the rest of those
    // connections' answers; answers on every other connection pass at once. One slow
    // call, while the clients' other calls go on.
    void keepHeldAndPassTheRest();
    // Connections whose answer waits in the proxy.
    int connectionsHeld() const;
    // Every connection is closed at once and what was held is lost, as when the
    // service's machine goes away.
    void cut();

private:
    struct Link;
    void open(QTcpSocket* client);
    void pass(Link& link);

    QTcpServer server_;
    quint16 servicePort_;
    bool holding_ = false;
    std::vector<std::shared_ptr<Link>> links_;
};

} // namespace cv::test
