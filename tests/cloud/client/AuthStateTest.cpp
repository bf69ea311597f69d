// The app side's signed-in account follows the auth half's states, whichever way round
// the initialisation's constants, the replies and the half's own messages arrive.
#include <corvalind/cloud/ChannelCloudClients.h>
#include <corvalind/cloud/CloudOptions.h>
#include <corvalind/cloud/channel/ChannelCodec.h>
#include <corvalind/cloud/native/plugins.h>
#include <support/EngineHarness.h>
#include <support/Widgets.h>

#include <QCoroTask>

#include <gtest/gtest.h>

#include <optional>

namespace {

namespace channel = cv::cloud::channel;

// One auth state as the auth half reports it.
struct State {
    const char* uid; // nullptr: nobody signed in
    // Sent as currentUserKnown: whether the half has settled who, if anyone, is signed in.
    bool known;
    // Sent as stateSerial; the rows expect a lower serial arriving after a higher one to be
    // ignored, e.g. 4 after 5.
    int serial;
};

QCborMap stateMap(const State& state)
{
    QCborMap map;
    if (state.uid) {
        QCborMap user;
        user.insert(QStringLiteral("uid"), QString::fromLatin1(state.uid));
        user.insert(QStringLiteral("email"), QStringLiteral("%1@example.com").arg(QString::fromLatin1(state.uid)));
        user.insert(QStringLiteral("emailVerified"), true);
        map.insert(QStringLiteral("currentUser"), user);
    } else {
        // Nobody signed in is an explicit null, not a missing key.
        map.insert(QStringLiteral("currentUser"), QCborValue(QCborValue::Null));
    }
    map.insert(QStringLiteral("currentUserKnown"), state.known);
    map.insert(QStringLiteral("stateSerial"), state.serial);
    return map;
}

// Sent over the core plugin's messenger on the auth channel, so it reaches the app as a message
// from the native half.
void sendState(CvMessenger* messenger, const State& state)
{
    const QByteArray bytes = channel::encodeCall(QStringLiteral("authStateChanged"), stateMap(state));
    cv_messenger_send(messenger, channel::kAuthChannel, reinterpret_cast<const uint8_t*>(bytes.constData()),
                      static_cast<size_t>(bytes.size()));
}

struct StateCase {
    const char* name;
    std::optional<State> constants; // none: no auth half took part in the initialisation
    // Sent from inside the initialisation handler before it replies, so it reaches the app ahead
    // of the constants.
    std::optional<State> sentBeforeTheReply;
    // Sent only after the initialisation has finished and settled.
    std::optional<State> sentLater;
    // Whether the wait for the kept account has ended once initialisation settles.
    bool knownAfterInitialisation;
    // nullptr expects nobody signed in at the end.
    const char* finalUid;
    // Lets gtest name a failing row by its name instead of dumping its bytes.
    friend void PrintTo(const StateCase& c, std::ostream* os) { *os << c.name; }
};

// A core half that answers the initialisation with the row's constants, after sending
// the app the row's first state.
struct ScriptedCore {
    // Not owned; points at the test's row, which outlives every call to answer.
    const StateCase* row = nullptr;
    CvMessenger* messenger = nullptr;

    // Handler for the core channel; it ignores the request bytes, and when the row has no
    // constants it still replies with an empty pluginConstants map.
    static void answer(void* self, const uint8_t*, size_t, CvReply* reply)
    {
        const auto* core = static_cast<ScriptedCore*>(self);
        if (core->row->sentBeforeTheReply)
            sendState(core->messenger, *core->row->sentBeforeTheReply);
        QCborMap constants;
        if (core->row->constants)
            constants.insert(QStringLiteral(CV_CLOUD_AUTH_PLUGIN), stateMap(*core->row->constants));
        QCborMap result;
        // The reply names the default app.
        result.insert(QStringLiteral("name"), QStringLiteral("[DEFAULT]"));
        result.insert(QStringLiteral("pluginConstants"), constants);
        const QByteArray bytes = channel::encodeValue(result);
        cv_reply_success(reply, reinterpret_cast<const uint8_t*>(bytes.constData()), static_cast<size_t>(bytes.size()));
    }
};

// The returned task is dropped at the call sites, so the test watches the flag rather than
// awaiting.
QCoro::Task<> markDone(QCoro::Task<> task, bool& done)
{
    co_await std::move(task);
    done = true;
}

class AuthStates : public ::testing::TestWithParam<StateCase> {};

TEST_P(AuthStates, TheLatestStateWinsAndTheKeptAccountIsAwaitedUntilKnown)
{
    const StateCase& row = GetParam();
    cv::test::EngineHarness harness;
    // The handler is set on the core plugin's messenger before runEntry, so the initialisation
    // call lands in ScriptedCore::answer.
    ScriptedCore core{&row, cv_registrar_get_messenger(harness.registrar(CV_CLOUD_CORE_PLUGIN))};
    cv_messenger_set_handler(core.messenger, channel::kCoreChannel, &ScriptedCore::answer, &core);
    harness.runEntry();
    cv::cloud::ChannelCloudClients clients(harness.messenger());
    cv::cloud::AuthClient& auth = clients.clients().auth;

    bool known = false;
    // The wait is started before initialisation, so it must also see states that arrive during it.
    markDone(auth.whenCurrentUserKnown(), known);
    bool initialised = false;
    markDone(clients.initializeApp(cv::cloud::CloudOptions::fromEnvironment(QProcessEnvironment())), initialised);
    ASSERT_TRUE(cv::test::waitUntil([&] { return initialised; }));
    // Lets queued messages be delivered before the known flag is checked.
    cv::test::settle();
    EXPECT_EQ(known, row.knownAfterInitialisation);

    // Sent only after the check above, so rows expecting false first see the wait still open.
    if (row.sentLater)
        sendState(core.messenger, *row.sentLater);
    // Every row must end the wait; for rows that start unknown, the later state is what ends it.
    ASSERT_TRUE(cv::test::waitUntil([&] { return known; })) << "the wait for the kept account never ended";
    cv::test::settle();
    const std::optional<cv::cloud::CloudUser> user = auth.currentUser();
    // An absent user prints as "<nobody>", so a wrong result shows in the failure message.
    if (row.finalUid)
        EXPECT_EQ(user ? user->uid : QStringLiteral("<nobody>"), QLatin1String(row.finalUid));
    else
        EXPECT_FALSE(user.has_value()) << user->uid.toStdString();
}

// The name generator reuses each row's name; e.g. anOlderStateArrivingLateIsIgnored starts with
// "newer" at serial 5, receives nobody at serial 4, and must still end on "newer".
INSTANTIATE_TEST_SUITE_P(
    Orders, AuthStates,
    ::testing::Values(
        StateCase{"keptAccountFoundAfterTheStart", State{nullptr, false, 1}, std::nullopt, State{"kept", true, 2}, false, "kept"},
        StateCase{"noKeptAccount", State{nullptr, false, 1}, std::nullopt, State{nullptr, true, 2}, false, nullptr},
        StateCase{"knownAtTheStart", State{"kept", true, 1}, std::nullopt, std::nullopt, true, "kept"},
        // The half's message went out after the constants were taken, but arrives first.
        StateCase{"messageOvertakesTheConstants", State{nullptr, false, 1}, State{"kept", true, 2}, std::nullopt, true, "kept"},
        StateCase{"anOlderStateArrivingLateIsIgnored", State{"newer", true, 5}, std::nullopt, State{nullptr, true, 4}, true,
                  "newer"},
        StateCase{"sessionDroppedByTheHalf", State{"kept", true, 1}, std::nullopt, State{nullptr, true, 2}, true, nullptr},
        StateCase{"noAuthHalf", std::nullopt, std::nullopt, std::nullopt, true, nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
