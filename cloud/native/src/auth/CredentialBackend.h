#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

namespace cv::cloud::native {

// What a credential store said about one operation on an entry.
struct CredentialAnswer {
    enum class Kind {
        done,     // read: the entry's secret is in `secret`; write, remove: carried out
        notFound, // there is no such entry
        noStore,  // there is no usable store at all
        failed,   // a store that works refused the operation
    };
    Kind kind = Kind::failed;
    QByteArray secret;
    // Why, for noStore and failed.
    QString reason;
};

// The OS credential store as CredentialStore uses it. Each call starts one operation and
// calls `done` once on the event loop when the store answers, never inside the call;
// when the store never answers, never.
class CredentialBackend {
public:
    using Done = std::function<void(CredentialAnswer)>;

    virtual ~CredentialBackend() = default;
    virtual void read(const QString& key, Done done) = 0;
    virtual void write(const QString& key, const QByteArray& secret, Done done) = 0;
    virtual void remove(const QString& key, Done done) = 0;
};

} // namespace cv::cloud::native
