#pragma once

#include "rest/RestRequest.h"
#include "rest/RestResponse.h"

#include <chrono>
#include <functional>

namespace cv::cloud::native {

// The HTTP side of RestTransport. It lives in a library of its own, which the transport
// loads when it sends its first request: the app's start does not load the network
// stack, nor what that brings (Kerberos, proxy lookup, TLS).
class HttpClient {
public:
    // The answer's status and body, or status 0 with the reason (and whether the bound
    // ran out); the transport reads the body as JSON.
    using Done = std::function<void(RestResponse)>;

    virtual ~HttpClient() = default;
    // Sends a request that the transport allows, with a bounded wait for its answer.
    // `done` is called once, on the event loop, never inside the call and never once the
    // client has gone.
    virtual void send(const RestRequest& request, std::chrono::milliseconds timeout, Done done) = 0;
};

// The network library's one function, as the transport resolves it.
using MakeHttpClient = HttpClient* (*)();
inline constexpr const char* kMakeHttpClient = "CvCloudMakeHttpClient";

} // namespace cv::cloud::native
