// A credential store in memory whose answers the test controls: at once, held until the
// test releases them, or never.
#pragma once

#include "auth/CredentialBackend.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace cv::test {

class FakeCredentialBackend final : public cv::cloud::native::CredentialBackend {
public:
    enum class Mode { answer, hold, never, noStore };

    // What the test looks at and steers; it outlives the store that owns the backend.
    struct Store {
        std::optional<QByteArray> entry;
        Mode read = Mode::answer;
        Mode write = Mode::answer;
        Mode remove = Mode::answer;
        // "read", "write", "remove", in the order the store was asked.
        QStringList calls;
        std::vector<std::function<void()>> held;

        // Answers every held call, oldest first.
        void release()
        {
            for (auto& answer : std::exchange(held, {}))
                answer();
        }
    };

    explicit FakeCredentialBackend(std::shared_ptr<Store> store) : store_(std::move(store)) {}

    // A read gives what the store held when it was asked, as a store that serves calls in
    // order does, however late the answer comes.
    void read(const QString&, Done done) override
    {
        run("read", store_->read, std::move(done), [entry = store_->entry] {
            cv::cloud::native::CredentialAnswer answer;
            answer.kind =
                entry ? cv::cloud::native::CredentialAnswer::Kind::done : cv::cloud::native::CredentialAnswer::Kind::notFound;
            answer.secret = entry.value_or(QByteArray());
            return answer;
        });
    }

    void write(const QString&, const QByteArray& secret, Done done) override
    {
        run("write", store_->write, std::move(done), [store = store_, secret] {
            store->entry = secret;
            return carriedOut();
        });
    }

    void remove(const QString&, Done done) override
    {
        run("remove", store_->remove, std::move(done), [store = store_] {
            store->entry.reset();
            return carriedOut();
        });
    }

private:
    using Answer = cv::cloud::native::CredentialAnswer;

    static Answer carriedOut()
    {
        Answer answer;
        answer.kind = Answer::Kind::done;
        return answer;
    }

    void run(const char* name, Mode mode, Done done, std::function<Answer()> carryOut)
    {
        store_->calls << QString::fromLatin1(name);
        const auto finish = [done = std::move(done), carryOut = std::move(carryOut), mode] {
            Answer answer;
            if (mode == Mode::noStore) {
                answer.kind = Answer::Kind::noStore;
                answer.reason = QStringLiteral("no store in this test");
            } else {
                answer = carryOut();
            }
            QMetaObject::invokeMethod(
                QCoreApplication::instance(), [done, answer] { done(answer); }, Qt::QueuedConnection);
        };
        switch (mode) {
        case Mode::answer:
        case Mode::noStore:
            finish();
            break;
        case Mode::hold:
            store_->held.push_back(finish);
            break;
        case Mode::never:
            break;
        }
    }

    std::shared_ptr<Store> store_;
};

} // namespace cv::test
