// Group commit: the commits that arrive in one pass of the event loop run in one
// transaction, so that they share one durable sync; each is answered only after it.
// Each runs in a savepoint of its own, so that one refused leaves the others' writes.
#pragma once

#include "http/HttpServer.h"
#include "storage/Database.h"

#include <QTimer>

#include <functional>
#include <vector>

namespace cv::localcloud {

class GroupCommit {
public:
    // Runs inside the shared transaction; an answer other than 200 undoes what it wrote.
    using Work = std::function<HttpResponse()>;

    explicit GroupCommit(Database& database);

    void submit(Work work, HttpResponder respond);
    // The work submitted so far, now (the pass's end does it otherwise).
    void flush();

private:
    struct Pending {
        Work work;
        HttpResponder respond;
    };

    Database& database_;
    std::vector<Pending> pending_;
    QTimer endOfPass_;
};

} // namespace cv::localcloud
