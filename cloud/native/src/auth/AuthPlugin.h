#pragma once

#include "AppOptions.h"
#include "ChannelPlugin.h"

#include <QPointer>

namespace cv::cloud::native {

class AuthSession;
class NativeCloudContext;
class RestTransport;

// The authentication client's native half: e-mail and password accounts of the
// authentication service, the signed-in account kept in the OS credential store.
class AuthPlugin final : public ChannelPlugin {
    Q_OBJECT
public:
    explicit AuthPlugin(CvPluginRegistrar* registrar);
    ~AuthPlugin() override;

    // The session of the initialised app; null before.
    AuthSession* session() const { return session_; }

protected:
    QCoro::Task<QCborValue> handle(const channel::Call& call) override;

private:
    // Part of the app's initialisation: makes the session, whose account of an earlier
    // run is restored once the first screen is shown.
    QCoro::Task<QCborValue> initialize(AppOptions options);
    static void onFirstFrameShown(void* self);
    void restoreKeptAccountOnce();
    static QCoro::Task<> restoreKeptAccount(QPointer<AuthSession> session);
    AuthSession& requireSession() const;
    QCoro::Task<> sendEmailVerification(QString uid);
    // Adds the signed-in account as of now, whether the one kept by an earlier run is
    // known yet, and the serial that orders these states for the app.
    QCborMap withAuthState(QCborMap map = {}) const;
    // Tells the app of every change of the signed-in account, unasked.
    void announceState();

    NativeCloudContext& context_;
    RestTransport* transport_;
    AuthSession* session_ = nullptr;
    qint64 stateSerial_ = 0;
    bool firstFrameShown_ = false;
    bool restoreStarted_ = false;
};

} // namespace cv::cloud::native
