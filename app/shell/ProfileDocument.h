#pragma once

#include "look/AppLanguage.h"

#include <corvalind/cloud/DocumentClient.h>

#include <QCborMap>
#include <QString>
#include <QStringList>

#include <optional>
#include <stdexcept>

namespace briefing {

// A stored profile value of the wrong kind. Not a cloud error: no guard drops it.
class ProfileTypeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// `age` of the profile: the text read as a base-10 64-bit integer, else 0.
qint64 parseAge(const QString& text);

// The reader's profile document users/{uid}. Its keys, their stored types and their
// order live here alone: the restore reads it, the confirmation writes it whole and
// every later save merges the keys a reader can change.
struct ProfileDocument {
    // Written whole only; never read back.
    std::optional<QString> email;
    qint64 age = 0;
    // Written whole and merged; read back by the restore.
    AppLanguage language = AppLanguage::ja;
    QStringList selectedGenres;
    QStringList selectedDetails;
    bool isPlusPreview = false;

    static cv::cloud::DocumentPath path(const QString& uid);

    // What the restore takes from a stored document (none: no document). `language`
    // and `isPlusPreview` of any other kind fall back; a selection that is not a list
    // of texts throws ProfileTypeError.
    static ProfileDocument read(const std::optional<QCborMap>& data);

    // Every key in the document's order, with both server timestamps.
    QCborMap wholeWrite() const;
    // The reader's own choices and updatedAt, in the document's order; other keys keep
    // their stored values.
    QCborMap mergeWrite() const;
};

} // namespace briefing
