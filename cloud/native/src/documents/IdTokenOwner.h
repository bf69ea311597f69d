#pragma once

#include <QString>

namespace cv::cloud::native {

// The account an ID token was issued for: its "sub" claim (the uid), read without checking
// the signature, which only the services can. Empty for anything that is not a JWT with
// one. The document half keeps a write for the account whose token it was made with.
QString idTokenOwner(const QString& idToken);

} // namespace cv::cloud::native
