// native_cloud_probe: one short run of the app's cloud clients on a real engine with the
// native halves, for tests that need a second process (what the next start restores).
//
//   native_cloud_probe current                 initialise, print the current user
//   native_cloud_probe sign-up EMAIL PASSWORD  and create an account first
//
// Prints "currentUser null" or "currentUser <uid> <email> verified|unverified";
// exits 1 with "error <code>" on standard error when a call fails.
#include "NativeClients.h"

#include <QApplication>

#include <cstdio>

namespace {

void printUser(const std::optional<cv::cloud::CloudUser>& user)
{
    const QString line = user ? QStringLiteral("currentUser %1 %2 %3")
                                    .arg(user->uid, user->email.value_or(QStringLiteral("-")),
                                         user->emailVerified ? QStringLiteral("verified") : QStringLiteral("unverified"))
                              : QStringLiteral("currentUser null");
    std::printf("%s\n", line.toUtf8().constData());
    std::fflush(stdout);
}

template<typename T>
bool reportFailure(const cv::test::TaskOutcome<T>& outcome)
{
    if (outcome.ok())
        return false;
    std::fprintf(stderr, "error %s\n", outcome.finished ? outcome.code().toUtf8().constData() : "timeout");
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList arguments = app.arguments().mid(1);
    if (arguments.isEmpty())
        return 2;

    int status = 0;
    {
        cv::test::NativeClients clients;
        if (reportFailure(clients.initialize()))
            return 1;
        if (arguments[0] == QLatin1String("sign-up") && arguments.size() == 3) {
            if (reportFailure(cv::test::finish(clients.auth().createUserWithEmailAndPassword(arguments[1], arguments[2]))))
                status = 1;
        } else if (arguments[0] != QLatin1String("current")) {
            return 2;
        }
        printUser(clients.auth().currentUser());
    }
    return status;
}
