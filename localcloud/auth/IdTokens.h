// ID tokens: HS256 JWTs signed with the database's secret, issued for one project in the
// hosted service's claim layout (iss https://securetoken.google.com/<project>, aud <project>).
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QString>

#include <optional>

namespace cv::localcloud {

struct IdTokenClaims {
    QString uid;
    QString email;
    bool emailVerified = false;
    qint64 authTimeS = 0;
    qint64 issuedAtS = 0;
    qint64 expiresAtS = 0;
};

enum class IdTokenProblem { invalid, expired };

class IdTokens {
public:
    static constexpr qint64 kLifetimeS = 3600;

    IdTokens(QByteArray secret, QString projectId);

    // Signs a token issued at `nowS`, valid for kLifetimeS.
    QByteArray mint(const QString& uid, const QString& email, bool emailVerified, qint64 authTimeS, qint64 nowS) const;

    // Checks the form, alg, signature, issuer, audience and times. A token seen before is
    // not checked again but for its times: a client sends the same one with each request.
    std::optional<IdTokenClaims> verify(QByteArrayView token, qint64 nowS, IdTokenProblem* problem = nullptr) const;

    const QString& projectId() const { return projectId_; }
    QString issuer() const;

private:
    QByteArray sign(QByteArrayView signingInput) const;

    std::optional<IdTokenClaims> verifyAnew(QByteArrayView token, qint64 nowS, IdTokenProblem* problem) const;

    QByteArray secret_;
    QString projectId_;
    mutable QHash<QByteArray, IdTokenClaims> verified_; // signature and claims found good
};

} // namespace cv::localcloud
