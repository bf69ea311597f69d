#include "documents/GroupCommit.h"

#include "service/ServiceErrors.h"

namespace cv::localcloud {

GroupCommit::GroupCommit(Database& database) : m_database(database)
{
    // A zero timer fires once the pass's sockets have been read: every commit that came
    // in with them is in the batch.
    m_endOfPass.setSingleShot(true);
    m_endOfPass.setInterval(0);
    QObject::connect(&m_endOfPass, &QTimer::timeout, [this] { flush(); });
}

void GroupCommit::submit(Work work, HttpResponder respond)
{
    m_pending.push_back({std::move(work), std::move(respond)});
    if (!m_endOfPass.isActive())
        m_endOfPass.start();
}

void GroupCommit::flush()
{
    m_endOfPass.stop();
    std::vector<Pending> batch;
    batch.swap(m_pending);
    if (batch.empty())
        return;
    std::vector<HttpResponse> answers;
    answers.reserve(batch.size());
    try {
        Database::Transaction transaction(m_database);
        for (Pending& pending : batch) {
            m_database.prepare("SAVEPOINT one_commit").run();
            HttpResponse answer;
            try {
                answer = pending.work();
            } catch (const DatabaseError& failure) {
                answer = internalError(failure.what());
            }
            if (answer.status != 200)
                m_database.prepare("ROLLBACK TO one_commit").run();
            m_database.prepare("RELEASE one_commit").run();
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
