#pragma once

#include "NativeError.h"
#include "rest/BackendErrors.h"
#include "rest/RestTransport.h"
#include "rest/ServiceEndpoints.h"

#include <QCoroTask>

namespace cv::cloud::native {

// Sends the authentication service's REST calls (SignUpCall, LookupCall, ...) and turns
// every answer that is not a readable success into the client's NativeError.
class AuthBackend {
public:
    AuthBackend(RestTransport& transport, ServiceEndpoints endpoints) : transport_(transport), endpoints_(std::move(endpoints)) {}

    const ServiceEndpoints& endpoints() const { return endpoints_; }
    RestTransport& transport() const { return transport_; }

    template<typename Call>
    QCoro::Task<typename Call::Response> send(Call call)
    {
        const RestRequest request = call.request(endpoints_);
        const RestResponse response = co_await transport_.send(request);
        co_return read<Call>(response);
    }

    // The call's response in an answer, for a call sent otherwise.
    template<typename Call>
    static typename Call::Response read(const RestResponse& response)
    {
        if (!response.ok())
            throw authFailure(response);
        std::optional<typename Call::Response> parsed = Call::parse(response.json.toMap());
        if (!response.json.isMap() || !parsed)
            throw NativeError(QStringLiteral("internal-error"),
                              QStringLiteral("The authentication service's answer could not be read."));
        return std::move(*parsed);
    }

private:
    RestTransport& transport_;
    ServiceEndpoints endpoints_;
};

} // namespace cv::cloud::native
