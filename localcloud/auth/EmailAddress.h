// The e-mail rules of the authentication service.
#pragma once

#include <QString>
#include <QStringView>

namespace cv::localcloud {

// A plain addr-spec: a dot-atom local part (ASCII printable without specials, or non-ASCII)
// of at most 64 characters, '@', and a domain of at least two dot-separated labels of
// letters, digits and inner hyphens; 254 characters at most. Quoted local parts and
// address literals are not accepted.
bool isValidEmail(QStringView email);

// The form accounts are stored and compared in.
QString normalizedEmail(QStringView email);

} // namespace cv::localcloud
