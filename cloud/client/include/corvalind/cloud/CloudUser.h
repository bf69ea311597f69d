#pragma once

#include <QString>

#include <optional>

namespace cv::cloud {

// An account as the authentication client last saw it (at sign-in or reload).
struct CloudUser {
    QString uid;
    std::optional<QString> email;
    bool emailVerified = false;

    friend bool operator==(const CloudUser&, const CloudUser&) = default;
};

// The result of a sign-up or sign-in.
struct UserCredential {
    std::optional<CloudUser> user;
};

} // namespace cv::cloud
