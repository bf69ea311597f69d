#pragma once

#include <corvalind/cloud/AuthClient.h>
#include <corvalind/cloud/CloudClients.h>
#include <corvalind/cloud/CoreClient.h>
#include <corvalind/cloud/DocumentClient.h>

#include <QCborValue>

#include <coroutine>
#include <memory>
#include <vector>

namespace cv::engine {
class AppMessenger;
}

namespace cv::cloud {

// The cloud clients that reach their native halves over the engine's channels.
class ChannelCoreClient final : public CoreClient {
public:
    explicit ChannelCoreClient(engine::AppMessenger& messenger);
    QCoro::Task<> initializeApp(const CloudOptions& options) override;
    bool hasApp() const override { return hasApp_; }

    // What each native half reported when the app was initialised.
    QCborValue pluginConstants(const QString& pluginName) const;

private:
    engine::AppMessenger& messenger_;
    bool hasApp_ = false;
    QCborMap pluginConstants_;
};

class ChannelAuthClient final : public AuthClient {
public:
    explicit ChannelAuthClient(engine::AppMessenger& messenger);
    ~ChannelAuthClient() override;

    // Takes the auth state that the native half gave when the app was initialised; none
    // (no auth half) means nobody is signed in.
    void adoptPluginConstants(const QCborValue& constants);

    std::optional<CloudUser> currentUser() const override { return currentUser_; }
    // Bounded by the native half, which settles the kept account within its credential
    // store's bound and one token refresh.
    QCoro::Task<> whenCurrentUserKnown() override;
    QCoro::Task<UserCredential> createUserWithEmailAndPassword(const QString& email, const QString& password) override;
    QCoro::Task<UserCredential> signInWithEmailAndPassword(const QString& email, const QString& password) override;
    QCoro::Task<> reload(const CloudUser& user) override;
    QCoro::Task<> sendEmailVerification(const CloudUser& user) override;
    QCoro::Task<> signOut() override;

private:
    QCoro::Task<QCborMap> call(QString method, QCborMap args);
    QCoro::Task<UserCredential> signInCall(QString method, const QString& email, const QString& password);
    void onMessage(const QByteArray& message);
    // Takes an auth state unless a later one has been taken already: replies, the
    // initialisation's constants and the half's own messages may arrive in any order.
    void applyState(const QCborMap& state);
    void becomeKnown();

    engine::AppMessenger& messenger_;
    std::optional<CloudUser> currentUser_;
    qint64 stateSerial_ = -1;
    bool currentUserKnown_ = false;
    std::vector<std::coroutine_handle<>> knownWaiters_;
};

class ChannelDocumentClient final : public DocumentClient {
public:
    explicit ChannelDocumentClient(engine::AppMessenger& messenger);
    QCoro::Task<std::optional<QCborMap>> get(const DocumentPath& path) override;
    QCoro::Task<> set(const DocumentPath& path, const QCborMap& data, WriteMode mode) override;

private:
    engine::AppMessenger& messenger_;
};

// The three together, initialised in the order the app needs them.
class ChannelCloudClients {
public:
    explicit ChannelCloudClients(engine::AppMessenger& messenger);

    // Initialises the default app and hands the auth client its restored user.
    QCoro::Task<> initializeApp(const CloudOptions& options);
    CloudClients clients() { return CloudClients{core_, auth_, documents_}; }

private:
    ChannelCoreClient core_;
    ChannelAuthClient auth_;
    ChannelDocumentClient documents_;
};

} // namespace cv::cloud
