#pragma once

#include <corvalind/cloud/CloudUser.h>

#include <QCoroTask>

#include <optional>

namespace cv::cloud {

// The authentication client of the default app. Every failure is an AuthError.
class AuthClient {
public:
    virtual ~AuthClient() = default;
    // The signed-in account, or none; known once the default app is initialised, also
    // when it was signed in during an earlier run. After a reload it is the refreshed one.
    virtual std::optional<CloudUser> currentUser() const = 0;
    virtual QCoro::Task<UserCredential> createUserWithEmailAndPassword(const QString& email, const QString& password) = 0;
    virtual QCoro::Task<UserCredential> signInWithEmailAndPassword(const QString& email, const QString& password) = 0;
    // Fetches the account's verified flag and e-mail again.
    virtual QCoro::Task<> reload(const CloudUser& user) = 0;
    virtual QCoro::Task<> sendEmailVerification(const CloudUser& user) = 0;
    // Afterwards there is no current user, at the next start too.
    virtual QCoro::Task<> signOut() = 0;
};

} // namespace cv::cloud
