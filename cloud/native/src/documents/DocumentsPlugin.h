#pragma once

#include "AppOptions.h"
#include "ChannelPlugin.h"
#include "rest/RestRequest.h"
#include "rest/RestResponse.h"
#include "rest/ServiceEndpoints.h"

#include <functional>
#include <memory>
#include <optional>

namespace cv::cloud::native {

class DocumentWriteQueue;
class NativeCloudContext;
class RestTransport;

// The document-database client's native half: reads and writes single documents over
// the database's REST protocol, as the signed-in account (its ID token comes from the
// authentication half). Writes to one document are sent one after another, in order.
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
    // Sends with the current ID token; a refusal for the token is retried once with a
    // refreshed one.
    QCoro::Task<RestResponse> sendAuthorized(std::function<RestRequest(const QString& idToken)> makeRequest);
    // The same with the first token already asked for.
    QCoro::Task<RestResponse> sendAuthorized(std::function<RestRequest(const QString& idToken)> makeRequest,
                                             QCoro::Task<QString> firstToken);
    QCoro::Task<QString> idToken(bool forceRefresh);
    const ServiceEndpoints& requireEndpoints() const;

    NativeCloudContext& context_;
    RestTransport* transport_;
    std::optional<ServiceEndpoints> endpoints_;
    std::shared_ptr<DocumentWriteQueue> writes_;
};

} // namespace cv::cloud::native
