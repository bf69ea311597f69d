/*
 * Three helpers that talk to the local cloud service directly over REST, apart from the app: one
 * signs a reader up and completes e-mail verification, one signs in afresh and reads the stored
 * profile back as plain values, and one commits a whole typed profile. Each opens its own client
 * on the service's base URL and project, and each stops at the first answer other than status 200,
 * giving none or false.
 */
#include "ServiceReaders.h"

#include <corvalind/cloud/common/DocumentValues.h>

#include <QCborArray>

namespace cv::test {

using cv::test::LocalCloudClient;

std::optional<LocalCloudClient::SignedIn> createVerifiedReader(cv::test::LocalCloudProcess& cloud, const QString& email,
                                                               const QString& password)
{
    // A fresh client per call, so no tokens are carried between the helpers.
    LocalCloudClient rest(cloud.baseUrl(), cloud.projectId());
    const std::optional<LocalCloudClient::SignedIn> reader = rest.signUp(email, password);
    if (!reader)
        return std::nullopt;
    QCborMap mail;
    mail.insert(QStringLiteral("requestType"), QStringLiteral("VERIFY_EMAIL"));
    mail.insert(QStringLiteral("idToken"), reader->idToken);
    // The verification mail is asked for with the id token just issued; the link is looked up only
    // after this send succeeds.
    if (rest.accounts(QStringLiteral("sendOobCode"), mail).status != 200)
        return std::nullopt;
    const std::optional<QUrl> link = cloud.waitForVerificationLink(email);
    // Fetching the link is what verifies the address; any status but 200 counts as failure.
    if (!link || rest.get(*link).status != 200)
        return std::nullopt;
    // The tokens come from the sign-up, before verification.
    return reader;
}

std::optional<QCborMap> storedProfile(cv::test::LocalCloudProcess& cloud, const QString& email, const QString& password)
{
    LocalCloudClient rest(cloud.baseUrl(), cloud.projectId());
    const std::optional<LocalCloudClient::SignedIn> reader = rest.signIn(email, password);
    if (!reader)
        return std::nullopt;
    const cv::test::HttpResult read = rest.readProfile(reader->uid, reader->idToken);
    if (read.status != 200)
        return std::nullopt;
    // The document's "fields" map (empty when the key is absent) is handed to decodeFields for
    // plain values.
    return cv::cloud::values::decodeFields(read.json().toMap().value(QStringLiteral("fields")).toMap());
}

bool storeTypedProfile(cv::test::LocalCloudProcess& cloud, const LocalCloudClient::SignedIn& reader, const QCborMap& typedFields)
{
    LocalCloudClient rest(cloud.baseUrl(), cloud.projectId());
    QCborMap update;
    update.insert(QStringLiteral("name"), rest.profileName(reader.uid));
    update.insert(QStringLiteral("fields"), typedFields);
    // No mask: a whole write, so nothing of the row before stays.
    QCborMap write;
    write.insert(QStringLiteral("update"), update);
    QCborMap body;
    body.insert(QStringLiteral("writes"), QCborArray{write});
    // One write in the commit body; only status 200 counts as stored.
    return rest.commit(body, reader.idToken).status == 200;
}

} // namespace cv::test
