#pragma once

#include "AppOptions.h"
#include "ChannelPlugin.h"
#include "NativeError.h"
#include "rest/RestRequest.h"
#include "rest/RestResponse.h"
#include "rest/ServiceEndpoints.h"

#include <corvalind/engine/TimerSource.h>

#include <functional>
#include <memory>
#include <optional>

namespace cv::cloud::native {

class DocumentWriteQueue;
class NativeCloudContext;
class RestTransport;
struct CommitCall;
struct WriteAttempt;

// The document-database client's native half: reads and writes single documents over
// the database's REST protocol, as the signed-in account (its ID token comes from the
// authentication half). Writes to one document are sent one after another, in order; a
// write of an account that the database has not confirmed is kept until it does
// (DocumentWriteQueue), and a read of the document sends it first.
class DocumentsPlugin final : public ChannelPlugin {
    Q_OBJECT
public:
    explicit DocumentsPlugin(CvPluginRegistrar* registrar);
    ~DocumentsPlugin() override;

protected:
    QCoro::Task<QCborValue> handle(const channel::Call& call) override;

private:
    QCoro::Task<QCborValue> initialize(AppOptions options);
    QCoro::Task<QCborValue> get(QCborMap args);
    QCoro::Task<QCborValue> set(QCborMap args);
    // One try of a queued write, only ever with a token of `uid` (any token for none).
    QCoro::Task<WriteAttempt> sendWrite(QString uid, CommitCall call, QString tokenWhenMade);
    // A refreshed token of `uid` (of anyone for none) for a write's second send; empty when
    // there is none. The authentication service's error is left in `unreachable` when it
    // could not be reached for it.
    QCoro::Task<QString> freshTokenFor(QString uid, std::optional<NativeError>& unreachable);
    QCoro::Task<QString> idToken(bool forceRefresh);
    // The same, with a failure given back rather than thrown ("cancelled" is still thrown).
    struct TokenAnswer {
        QString token;
        std::optional<NativeError> failure;
    };
    QCoro::Task<TokenAnswer> tryIdToken(bool forceRefresh);
    const ServiceEndpoints& requireEndpoints() const;
    cv::engine::TimerSource& timers();

    NativeCloudContext& context_;
    RestTransport* transport_;
    std::optional<ServiceEndpoints> endpoints_;
    cv::engine::QtTimerSource eventLoopTimers_;
    std::unique_ptr<DocumentWriteQueue> writes_;
};

} // namespace cv::cloud::native
