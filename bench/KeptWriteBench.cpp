// What keeping a save on disk costs the event loop: the document half writes a profile's
// kept write to the user's app data before it sends it (write, sync, rename) and removes
// the file once the database has it. Compared with the same bytes written without a sync.
#include "BenchFigures.h"
#include "documents/PendingWriteStore.h"

#include <corvalind/cloud/channel/ChannelCodec.h>

#include <QCborArray>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>

using cv::cloud::native::CommitCall;
using cv::cloud::native::KeptDocument;
using cv::cloud::native::PendingWriteStore;

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    constexpr int kRounds = 200;
    // In the user's data folder, as the app keeps them (scripts/bench.sh gives a fresh home).
    QTemporaryDir folder(QDir::home().filePath(QStringLiteral("kept-bench-XXXXXX")));
    if (!folder.isValid())
        return 1;
    PendingWriteStore store(folder.filePath(QStringLiteral("pending-writes")));

    QCborMap data;
    data.insert(QStringLiteral("language"), QStringLiteral("en"));
    data.insert(QStringLiteral("selectedGenres"),
                QCborArray{QStringLiteral("ゲーム"), QStringLiteral("経済"), QStringLiteral("スポーツ")});
    data.insert(QStringLiteral("selectedDetails"),
                QCborArray{QStringLiteral("Nintendo"), QStringLiteral("NBA"), QStringLiteral("Steam")});
    data.insert(QStringLiteral("isPlusPreview"), false);
    data.insert(QStringLiteral("updatedAt"), cv::cloud::channel::serverTimestamp());
    const QString name =
        QStringLiteral("projects/demo-corvalind/databases/(default)/documents/users/0123456789abcdefghijklmnopqr");
    const KeptDocument kept{QStringLiteral("0123456789abcdefghijklmnopqr"), name, {CommitCall{name, data, true}}};
    const KeptDocument none{kept.uid, name, {}};

    std::vector<double> keepMs;
    std::vector<double> removeMs;
    std::vector<double> plainMs;
    QString error;
    QElapsedTimer timer;
    for (int i = 0; i < kRounds; ++i) {
        timer.start();
        if (!store.save(kept, &error))
            return 1;
        keepMs.push_back(double(timer.nsecsElapsed()) / 1e6);
        timer.start();
        store.save(none, &error);
        removeMs.push_back(double(timer.nsecsElapsed()) / 1e6);

        timer.start();
        QFile plain(folder.filePath(QStringLiteral("plain.json")));
        if (!plain.open(QIODevice::WriteOnly))
            return 1;
        plain.write(cv::cloud::native::encodeKept(kept));
        plain.close();
        plainMs.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    std::printf("Keeping one profile save on disk (%lld bytes), %d rounds:\n",
                static_cast<long long>(cv::cloud::native::encodeKept(kept).size()), kRounds);
    std::printf("  kept (write, sync, rename):  median %.2f ms, p95 %.2f ms\n", bench::median(keepMs),
                bench::percentile(keepMs, 0.95));
    std::printf("  removed once written:        median %.2f ms, p95 %.2f ms\n", bench::median(removeMs),
                bench::percentile(removeMs, 0.95));
    std::printf("  the same bytes without sync: median %.2f ms\n", bench::median(plainMs));
    return 0;
}
