// Readers set up, and their profiles read back, over the local cloud service's REST paths
// beside the app under test.
#pragma once

#include <support/localcloud/LocalCloudClient.h>
#include <support/localcloud/LocalCloudProcess.h>

#include <QCborMap>

#include <optional>

namespace cv::test {

// Signs up the address and opens the verification link, as the reader would.
std::optional<cv::test::LocalCloudClient::SignedIn> createVerifiedReader(cv::test::LocalCloudProcess& cloud, const QString& email,
                                                                         const QString& password);

// The reader's stored profile as plain values (none when there is no document or it
// cannot be read); signs in afresh for it.
std::optional<QCborMap> storedProfile(cv::test::LocalCloudProcess& cloud, const QString& email, const QString& password);

// Replaces the reader's profile with `typedFields`, given in the database's REST form
// ({"language": {"doubleValue": 1.5}, ...}); true when the service took it.
bool storeTypedProfile(cv::test::LocalCloudProcess& cloud, const cv::test::LocalCloudClient::SignedIn& reader,
                       const QCborMap& typedFields);

} // namespace cv::test
