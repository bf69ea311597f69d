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
    // The uid of the signed-in account, without asking the service (its token may be due
    // for a refresh that cannot be had just now); empty when nobody is signed in.
    virtual QString signedInUid() const { return {}; }
};

} // namespace cv::cloud::native
