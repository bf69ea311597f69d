#pragma once

#include "documents/CommitCall.h"

#include <QByteArray>
#include <QString>

#include <optional>
#include <vector>

namespace cv::cloud::native {

// Rules for the writes that the document half keeps until the database has them.

// A later merge folded into an earlier one that has not been sent: the keys of both, each
// with its latest value, the same end state as sending the two in turn. Anything but two
// merges of one document is left alone (false): a whole write is never folded into.
bool foldMerge(CommitCall& earlier, const CommitCall& later);

// A read of the document as it will be once the kept writes reach it, in their order. A
// server time stays as read (or absent), since only the database knows it.
QCborMap overlayPending(QCborMap stored, const std::vector<CommitCall>& writes);

// The kept writes of one document of one account, as they are kept on disk: profile data
// only, never a token.
struct KeptDocument {
    QString uid;
    QString documentName;
    std::vector<CommitCall> writes;
};
QByteArray encodeKept(const KeptDocument& kept);
// Nothing for a file that does not hold exactly that.
std::optional<KeptDocument> decodeKept(const QByteArray& bytes);

} // namespace cv::cloud::native
