#pragma once

namespace cv::cloud {

class CoreClient;
class AuthClient;
class DocumentClient;

// The three clients of the default app, as the app uses them.
struct CloudClients {
    CoreClient& core;
    AuthClient& auth;
    DocumentClient& documents;
};

} // namespace cv::cloud
