#include "documents/GroupCommit.h"

#include "service/ServiceErrors.h"

namespace cv::localcloud {

GroupCommit::GroupCommit(Database& database) : database_(database)
{
    // A zero timer fires once the pass's sockets have been read: every commit that came
    // in with them is in the batch.
    endOfPass_.setSingleShot(true);
    endOfPass_.setInterval(0);
    QObject::connect(&endOfPass_, &QTimer::timeout, [this] { flush(); });
}

void GroupCommit::submit(Work work, HttpResponder respond)
{
    pending_.push_back({std::move(work), std::move(respond)});
    if (!endOfPass_.isActive())
        endOfPass_.start();
}

void GroupCommit::flush()
{
    endOfPass_.stop();
    std::vector<Pending> batch;
    batch.swap(pending_);
    if (batch.empty())
        return;
    std::vector<HttpResponse> answers;
    answers.reserve(batch.size());
    try {
        Database::Transaction transaction(database_);
        for (Pending& pending : batch) {
            database_.prepare("SAVEPOINT one_commit").run();
            HttpResponse answer;
            try {
                answer = pending.work();
            } catch (const DatabaseError& failure) {
                answer = internalError(failure.what());
            }
            if (answer.status != 200)
                database_.prepare("ROLLBACK TO one_commit").run();
            database_.prepare("RELEASE one_commit").run();
            answers.push_back(std::move(answer));
        }
        transaction.commit();
    } catch (const DatabaseError& failure) {
        // Nothing of the batch is stored: none of it may be answered as written.
        const HttpResponse failed = internalError(failure.what());
        answers.resize(batch.size());
        for (HttpResponse& answer : answers) {
            if (answer.status == 200 || answer.status == 0)
                answer = failed;
        }
    }
    for (size_t i = 0; i < batch.size(); ++i)
        batch[i].respond(std::move(answers[i]));
}

} // namespace cv::localcloud
