#pragma once

#include "documents/PendingWrites.h"

#include <QString>

#include <vector>

namespace cv::cloud::native {

// The kept writes on disk: one file per document of an account, in a folder of the user's
// app data that only the user may open (0700, files 0600), so that a write the database
// has not confirmed survives the app's end. Holds profile data only, never a token.
class PendingWriteStore {
public:
    // More documents than this with kept writes, and a new one is not kept.
    static constexpr int kMaxDocuments = 32;
    // A document's kept writes take at most this much on disk; a write that would pass it is
    // not kept. The database takes no document past 1 MiB either.
    static constexpr qsizetype kMaxFileBytes = 2 * 1024 * 1024;

    // `folder` empty: the "pending-writes" folder in the user's app-local data.
    explicit PendingWriteStore(QString folder = {});

    const QString& folder() const { return folder_; }

    // Every readable file; one that cannot be read is removed, with a line on stderr.
    std::vector<KeptDocument> loadAll();
    // Whether another document may have kept writes now.
    bool hasRoomFor(const QString& uid, const QString& documentName) const;
    // Writes the document's file, or removes it when nothing is kept. False, with the
    // reason, when it could not be written (or is past kMaxFileBytes).
    bool save(const KeptDocument& kept, QString* error);

private:
    QString pathFor(const QString& uid, const QString& documentName) const;
    bool ensureFolder(QString* error) const;

    QString folder_;
};

} // namespace cv::cloud::native
