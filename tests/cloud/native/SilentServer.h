// A TCP server on 127.0.0.1 that accepts connections and never answers, and the setting
// changes that point the halves at it for one test.
#pragma once

#include <QByteArray>
#include <QList>
#include <QTcpServer>
#include <QTcpSocket>

#include <optional>
#include <utility>
#include <vector>

namespace cv::test {

class SilentServer {
public:
    SilentServer()
    {
        server_.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&server_, &QTcpServer::newConnection, &server_, [this] {
            while (QTcpSocket* socket = server_.nextPendingConnection())
                held_.append(socket);
        });
    }
    quint16 port() const { return server_.serverPort(); }
    QString hostAndPort() const { return QStringLiteral("127.0.0.1:%1").arg(port()); }
    int connections() const { return int(held_.size()); }

private:
    QTcpServer server_;
    QList<QTcpSocket*> held_; // children of the server
};

// Sets environment variables for its lifetime and puts the old values back after.
class ScopedSettings {
public:
    ScopedSettings(std::initializer_list<std::pair<const char*, QByteArray>> values)
    {
        for (const auto& [name, value] : values) {
            saved_.emplace_back(name, qEnvironmentVariableIsSet(name) ? std::optional<QByteArray>(qgetenv(name)) : std::nullopt);
            qputenv(name, value);
        }
    }
    ~ScopedSettings()
    {
        for (const auto& [name, value] : saved_) {
            if (value)
                qputenv(name, *value);
            else
                qunsetenv(name);
        }
    }
    ScopedSettings(const ScopedSettings&) = delete;
    ScopedSettings& operator=(const ScopedSettings&) = delete;

private:
    std::vector<std::pair<const char*, std::optional<QByteArray>>> saved_;
};

} // namespace cv::test
