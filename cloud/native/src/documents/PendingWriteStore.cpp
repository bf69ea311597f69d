/*
 * Keeps each document's unconfirmed writes as one JSON file in a folder closed to other users,
 * named by a hash of account and document name. save writes the file atomically, or removes it,
 * after checking its size and the folder. loadAll reads every file back, and removes with a notice
 * any file that fails to decode or whose name does not match its content. hasRoomFor caps how many
 * documents may hold files; save and loadAll both pass through ensureFolder first.
 */
#include "documents/PendingWriteStore.h"

#include "documents/KeptWritesNotice.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QStandardPaths>

namespace cv::cloud::native {

namespace {

constexpr QFileDevice::Permissions kFolderPermissions = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
constexpr QFileDevice::Permissions kFilePermissions = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
const QString kSuffix = QStringLiteral(".json");

// The owner's, group's and others' bits; Qt adds the running user's own as well.
bool hasPermissions(const QString& path, QFileDevice::Permissions wanted)
{
    // With the user bits masked off, a folder at 0700 reads back as exactly
    // ReadOwner|WriteOwner|ExeOwner; one group or other bit fails the comparison, and the caller
    // resets the permissions.
    const QFileDevice::Permissions userBits = QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser;
    return (QFile::permissions(path) & ~userBits) == wanted;
}

} // namespace

PendingWriteStore::PendingWriteStore(QString folder) : folder_(std::move(folder))
{
    // folder_ stays empty when Qt knows no writable app data location; loadAll then returns
    // nothing, hasRoomFor says false and saving writes fails.
    if (folder_.isEmpty()) {
        const QString base = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
        if (!base.isEmpty())
            folder_ = QDir(base).filePath(QStringLiteral("pending-writes"));
    }
}

QString PendingWriteStore::pathFor(const QString& uid, const QString& documentName) const
{
    // The names may hold any character; the file is named by their hash.
    const QByteArray key = uid.toUtf8() + '\n' + documentName.toUtf8();
    return QDir(folder_).filePath(QString::fromLatin1(QCryptographicHash::hash(key, QCryptographicHash::Sha256).toHex())
                                  + kSuffix);
}

bool PendingWriteStore::ensureFolder(QString* error) const
{
    if (folder_.isEmpty()) {
        *error = QStringLiteral("the user has no app data folder");
        return false;
    }
    if (!QDir().mkpath(folder_)) {
        *error = QStringLiteral("%1 could not be made").arg(folder_);
        return false;
    }
    // Also for a folder an earlier run, or someone else, left open to others.
    if (!hasPermissions(folder_, kFolderPermissions) && !QFile::setPermissions(folder_, kFolderPermissions)) {
        *error = QStringLiteral("%1 could not be closed to other users").arg(folder_);
        return false;
    }
    return true;
}

std::vector<KeptDocument> PendingWriteStore::loadAll()
{
    std::vector<KeptDocument> all;
    if (folder_.isEmpty() || !QDir(folder_).exists())
        return all;
    QString error;
    if (!ensureFolder(&error)) {
        noticeKeptWrites(QStringLiteral("kept writes are not read: %1.").arg(error));
        return all;
    }
    const QStringList names = QDir(folder_).entryList({QLatin1Char('*') + kSuffix}, QDir::Files, QDir::Name);
    for (const QString& name : names) {
        const QString path = QDir(folder_).filePath(name);
        QFile file(path);
        std::optional<KeptDocument> kept;
        // A file over kMaxFileBytes is never read into memory; kept stays empty and the file is
        // removed below like an unreadable one.
        if (file.size() <= kMaxFileBytes && file.open(QIODevice::ReadOnly))
            kept = decodeKept(file.readAll());
        file.close();
        // A file whose content names another uid or document than its name hashes to counts as
        // unreadable, so each pair lives only in the file save would write.
        if (!kept || pathFor(kept->uid, kept->documentName) != path) {
            noticeKeptWrites(QStringLiteral("the kept writes in %1 could not be read and are removed.").arg(path));
            QFile::remove(path);
            continue;
        }
        // A file that decodes to no writes stays on disk but is not returned.
        if (!kept->writes.empty())
            all.push_back(std::move(*kept));
    }
    return all;
}

bool PendingWriteStore::hasRoomFor(const QString& uid, const QString& documentName) const
{
    if (folder_.isEmpty())
        return false;
    // A document with a file already reuses it, so only a new document counts against the cap,
    // e.g. with 32 files a 33rd document is refused.
    if (QFile::exists(pathFor(uid, documentName)))
        return true;
    return QDir(folder_).entryList({QLatin1Char('*') + kSuffix}, QDir::Files).size() < kMaxDocuments;
}

bool PendingWriteStore::save(const KeptDocument& kept, QString* error)
{
    const QString path = pathFor(kept.uid, kept.documentName);
    // An empty write list removes the document's file; a file that is already missing counts as
    // done.
    if (kept.writes.empty()) {
        if (QFile::exists(path) && !QFile::remove(path)) {
            *error = QStringLiteral("%1 could not be removed").arg(path);
            return false;
        }
        return true;
    }
    const QByteArray bytes = encodeKept(kept);
    // The size is checked before the folder is touched, so an oversized save leaves the document's
    // earlier file as it was.
    if (bytes.size() > kMaxFileBytes) {
        *error = QStringLiteral("the writes take %1 bytes, more than the %2 kept for one document")
                     .arg(bytes.size())
                     .arg(kMaxFileBytes);
        return false;
    }
    if (!ensureFolder(error))
        return false;
    // Written whole and then moved into place, so a file is never left half written.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        *error = QStringLiteral("%1 could not be written: %2").arg(path, file.errorString());
        return false;
    }
    // The committed file may carry wider permissions than 0600; if narrowing them fails, the file
    // is deleted rather than left open.
    if (!hasPermissions(path, kFilePermissions) && !QFile::setPermissions(path, kFilePermissions)) {
        *error = QStringLiteral("%1 could not be closed to other users").arg(path);
        QFile::remove(path);
        return false;
    }
    return true;
}

} // namespace cv::cloud::native
