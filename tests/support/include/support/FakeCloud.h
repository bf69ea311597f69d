#pragma once

#include <corvalind/cloud/AuthClient.h>
#include <corvalind/cloud/CloudError.h>
#include <corvalind/cloud/CoreClient.h>
#include <corvalind/cloud/DocumentClient.h>

#include <QCborMap>
#include <QDateTime>
#include <QHash>
#include <QMap>
#include <QStringList>
#include <QTimeZone>

#include <coroutine>
#include <deque>
#include <memory>
#include <optional>
#include <vector>

namespace cv::test {

// A point where a fake call waits until the test opens it, to hold a call "in flight".
class Gate {
public:
    bool isOpen() const { return state_->open; }
    void open();
    int waiting() const { return static_cast<int>(state_->waiting.size()); }

    struct State {
        bool open = false;
        std::vector<std::coroutine_handle<>> waiting;
    };
    std::shared_ptr<State> state() const { return state_; }

private:
    std::shared_ptr<State> state_ = std::make_shared<State>();
};

// In-process stand-ins for the three cloud clients. Every call completes on a later
// turn of the event loop, as the real ones do; failures and gates are queued per
// method name and used by the next call of that method.
class FakeCore final : public cv::cloud::CoreClient {
public:
    QCoro::Task<> initializeApp(const cv::cloud::CloudOptions& options) override;
    bool hasApp() const override { return hasApp_; }
    void setHasApp(bool hasApp) { hasApp_ = hasApp; }

private:
    bool hasApp_ = true;
};

class FakeAuth final : public cv::cloud::AuthClient {
public:
    struct Account {
        QString uid;
        QString email;
        QString password;
        bool verified = false;
    };

    // Adds an account to the service; returns its id.
    QString addAccount(const QString& email, const QString& password, bool verified);
    // The reader opens the link: the service knows at once, the client after a reload.
    void verify(const QString& email);
    void setCurrentUser(std::optional<cv::cloud::CloudUser> user) { current_ = std::move(user); }
    std::optional<Account> account(const QString& email) const;

    // The next call of method fails with error / waits at gate.
    void failNext(const QString& method, cv::cloud::AuthError error) { failures_[method].push_back(std::move(error)); }
    void failNextWith(const QString& method, std::exception_ptr error) { otherFailures_[method].push_back(error); }
    void holdNext(const QString& method, const Gate& gate) { gates_[method].push_back(gate); }

    // "method argument" for each call, in order.
    const QStringList& calls() const { return calls_; }
    QStringList callsOf(const QString& method) const;
    void clearCalls() { calls_.clear(); }

    std::optional<cv::cloud::CloudUser> currentUser() const override { return current_; }
    // The kept account is known at once, or once the gate opens (a store still being read).
    void holdCurrentUserKnown(const Gate& gate) { knownGate_ = gate; }
    QCoro::Task<> whenCurrentUserKnown() override;
    QCoro::Task<cv::cloud::UserCredential> createUserWithEmailAndPassword(const QString& email, const QString& password) override;
    QCoro::Task<cv::cloud::UserCredential> signInWithEmailAndPassword(const QString& email, const QString& password) override;
    QCoro::Task<> reload(const cv::cloud::CloudUser& user) override;
    QCoro::Task<> sendEmailVerification(const cv::cloud::CloudUser& user) override;
    QCoro::Task<> signOut() override;

private:
    QCoro::Task<> enter(QString method, QString argument);
    cv::cloud::CloudUser snapshot(const Account& account) const;

    QMap<QString, Account> accounts_; // by lower-case e-mail
    std::optional<cv::cloud::CloudUser> current_;
    QHash<QString, std::deque<cv::cloud::AuthError>> failures_;
    QHash<QString, std::deque<std::exception_ptr>> otherFailures_;
    QHash<QString, std::deque<Gate>> gates_;
    std::optional<Gate> knownGate_;
    QStringList calls_;
    int nextUid_ = 1;
};

class FakeDocuments final : public cv::cloud::DocumentClient {
public:
    struct Write {
        cv::cloud::DocumentPath path;
        QCborMap data;
        cv::cloud::WriteMode mode;
    };

    // Stored documents by "collection/id"; server timestamps become this time.
    QMap<QString, QCborMap> documents;
    QDateTime serverTime = QDateTime(QDate(2026, 12, 16), QTime(7, 30), Qt::UTC);

    void failNext(const QString& method, cv::cloud::CloudError error) { failures_[method].push_back(std::move(error)); }
    void holdNext(const QString& method, const Gate& gate) { gates_[method].push_back(gate); }

    // Every write as it was sent, and the paths read.
    const std::vector<Write>& writes() const { return writes_; }
    const QStringList& reads() const { return reads_; }
    void clearLog()
    {
        writes_.clear();
        reads_.clear();
    }

    QCoro::Task<std::optional<QCborMap>> get(const cv::cloud::DocumentPath& path) override;
    QCoro::Task<> set(const cv::cloud::DocumentPath& path, const QCborMap& data, cv::cloud::WriteMode mode) override;

private:
    QCoro::Task<> enter(QString method);

    QHash<QString, std::deque<cv::cloud::CloudError>> failures_;
    QHash<QString, std::deque<Gate>> gates_;
    std::vector<Write> writes_;
    QStringList reads_;
};

// Waits one turn of the event loop.
QCoro::Task<> nextTurn();
// Waits until the gate is opened.
QCoro::Task<> passGate(Gate gate);

} // namespace cv::test
