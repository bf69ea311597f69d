#pragma once

#include <corvalind/cloud/CloudUser.h>

#include <QCoroTask>

#include <optional>

namespace cv::cloud {

// The authentication client of the default app. Every failure is an AuthError.
class AuthClient {
public:
    virtual ~AuthClient() = default;
    // The signed-in account, or none; after a reload it is the refreshed one. One signed
    // in during an earlier run is here once whenCurrentUserKnown() has completed. It
    // follows every change the service makes too (a session dropped by a refused token).
    virtual std::optional<CloudUser> currentUser() const = 0;
    // Completes once the account kept from an earlier run is known (found or not, or
    // overtaken by a sign-in, sign-up or sign-out of this run), at once when it is
    // already; currentUser() afterwards gives it. The wait is bounded by the client.
    virtual QCoro::Task<> whenCurrentUserKnown() = 0;
    virtual QCoro::Task<UserCredential> createUserWithEmailAndPassword(const QString& email, const QString& password) = 0;
    virtual QCoro::Task<UserCredential> signInWithEmailAndPassword(const QString& email, const QString& password) = 0;
    // Fetches the account's verified flag and e-mail again.
    virtual QCoro::Task<> reload(const CloudUser& user) = 0;
    virtual QCoro::Task<> sendEmailVerification(const CloudUser& user) = 0;
    // Afterwards there is no current user, at the next start too.
    virtual QCoro::Task<> signOut() = 0;
};

} // namespace cv::cloud
