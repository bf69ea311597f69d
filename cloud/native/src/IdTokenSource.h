#pragma once

#include <QCoroTask>
#include <QString>

#include <optional>

namespace cv::cloud::native {

// What the document database's half asks the authentication half for: the signed-in
// account's ID token, refreshed first when it has expired (or when asked to, after the
// database refused it). None when nobody is signed in; a failed refresh throws
// NativeError with the authentication client's code.
class IdTokenSource {
public:
    virtual ~IdTokenSource() = default;
    virtual QCoro::Task<std::optional<QString>> idToken(bool forceRefresh) = 0;
};

} // namespace cv::cloud::native
