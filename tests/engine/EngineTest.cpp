/*
 * Tests the engine's C interface: creating a view controller from a project that names an app
 * library and entry point, messages between the app's messenger and plugin messengers, frame
 * callbacks, and the lifetime of plugin registrars. Most tests build an EngineHarness, register
 * plain C handlers on a registrar's messenger, send from the app side and then use waitUntil until
 * the effect shows. Many tests check that replies, plugin messages and frame callbacks do not
 * arrive inside the call that caused them but on a later turn, in order, and that they are dropped
 * once their receiver or engine is gone. The frame tests read the fixture label's "paints"
 * property as a count of paints.
 */
#include <corvalind/engine/AppBinding.h>
#include <corvalind/engine/engine.h>
#include <support/EngineHarness.h>
#include <support/Widgets.h>

#include <QCoreApplication>
#include <QLabel>
#include <QWidget>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using cv::test::EngineHarness;

namespace {

// The tests take the view's native window to be a QWidget and search beneath it for the widgets
// the fixture app made.
QWidget* viewWidget(CvViewController* controller)
{
    return static_cast<QWidget*>(cv_view_get_native_window(cv_view_controller_get_view(controller)));
}

QString fixtureLabel(CvViewController* controller)
{
    // An empty string means the fixture has made no label yet, which lets a test tell whether the
    // entry point has run.
    auto* label = cv::test::findByName<QLabel>(viewWidget(controller), QStringLiteral("fixture-label"));
    return label ? label->text() : QString();
}

// One row of the creation table. The error text must contain errorFragment; the good row passes an
// empty fragment, which find matches at position 0, so that row checks no error text.
struct CreationCase {
    const char* name;
    QString library;
    const char* entryPoint;
    bool expectEngine;
    const char* errorFragment;
    // Makes gtest print only the case name for a failing row.
    friend void PrintTo(const CreationCase& c, std::ostream* os) { *os << c.name; }
};

class EngineCreation : public ::testing::TestWithParam<CreationCase> {};

TEST_P(EngineCreation, EngineAndViewExistOnlyForALoadableEntryPoint)
{
    const CreationCase& c = GetParam();
    // Kept in a local so the pointer stored in project stays valid while the controller is
    // created; constData of a temporary would dangle.
    const QByteArray library = c.library.toUtf8();
    // Value-initialised so every field not set below is null.
    CvEngineProject project{};
    project.app_library_path = library.constData();
    project.entry_point = c.entryPoint;
    // A controller comes back even when loading fails; the engine and view exist only for a
    // loadable library with a known entry point, and the reason for a failure is in the
    // controller's error text.
    CvViewController* controller = cv_view_controller_create(640, 480, &project);
    ASSERT_NE(controller, nullptr);
    EXPECT_EQ(cv_view_controller_get_engine(controller) != nullptr, c.expectEngine);
    EXPECT_EQ(cv_view_controller_get_view(controller) != nullptr, c.expectEngine);
    EXPECT_NE(std::string(cv_view_controller_error(controller)).find(c.errorFragment), std::string::npos)
        << cv_view_controller_error(controller);
    cv_view_controller_destroy(controller);
}

// One good row, then a path that does not exist, a library without an entry point, and a known
// library asked for an unknown entry point, whose error names the missing one; each instance is
// named after its row.
INSTANTIATE_TEST_SUITE_P(
    Libraries, EngineCreation,
    ::testing::Values(CreationCase{"good", cv::test::fixtureAppPath(), "fixture_idle", true, ""},
                      CreationCase{"missing", QStringLiteral("/nonexistent/data/app.so"), nullptr, false, "does not exist"},
                      CreationCase{"noEntry", cv::test::fixtureNoEntryPath(), nullptr, false, "has no entry point"},
                      CreationCase{"unknownEntry", cv::test::fixtureAppPath(), "no_such_entry", false,
                                   "has no entry point no_such_entry"}),
    [](const auto& info) { return std::string(info.param.name); });

// A null project still gives a controller, which the caller destroys like any other.
TEST(Engine, NullProjectGivesAControllerWithoutEngine)
{
    CvViewController* controller = cv_view_controller_create(640, 480, nullptr);
    EXPECT_EQ(cv_view_controller_get_engine(controller), nullptr);
    cv_view_controller_destroy(controller);
}

// Matches the C handler signature of user data, message bytes, length and reply; 4 is the length
// of "pong" without its terminator.
void answerPing(void*, const uint8_t*, size_t, CvReply* reply)
{
    cv_reply_success(reply, reinterpret_cast<const uint8_t*>("pong"), 4);
}

TEST(Engine, EntryPointRunsAfterCreationSoPluginsRegisteredAtOnceSeeItsFirstMessage)
{
    // The handler for test/ping is set only after the harness is built, so an empty label here and
    // "pong" later show that the entry point ran on a later turn and still found the handler.
    EngineHarness harness("fixture_ping");
    EXPECT_TRUE(fixtureLabel(harness.controller()).isEmpty()) << "the entry point ran inside creation";
    cv_messenger_set_handler(cv_registrar_get_messenger(harness.registrar("test_plugin")), "test/ping", &answerPing, nullptr);
    ASSERT_TRUE(cv::test::waitUntil([&] { return fixtureLabel(harness.controller()) == QLatin1String("pong"); }))
        << fixtureLabel(harness.controller()).toStdString();
}

TEST(Engine, MessageToAnUnhandledChannelFailsLaterWithAnError)
{
    EngineHarness harness;
    harness.runEntry();
    std::optional<cv::engine::ChannelReply> reply;
    // The reply is taken by value and moved into the optional; the optional is still empty right
    // after send, so the error comes back on a later turn.
    harness.messenger().send(QStringLiteral("nobody/listens"), QByteArray("x"),
                             [&](cv::engine::ChannelReply r) { reply = std::move(r); });
    EXPECT_FALSE(reply) << "the reply arrived inside send";
    ASSERT_TRUE(cv::test::waitUntil([&] { return reply.has_value(); }));
    EXPECT_FALSE(reply->ok);
    EXPECT_EQ(reply->errorCode, QLatin1String(cv::engine::kChannelNotRegistered));
    // The message names the channel, so the error alone tells which send failed.
    EXPECT_TRUE(reply->errorMessage && reply->errorMessage->contains(QLatin1String("nobody/listens")));
}

TEST(Engine, ErrorRepliesCarryCodeAndOptionalMessage)
{
    EngineHarness harness;
    harness.runEntry();
    CvMessenger* messenger = cv_registrar_get_messenger(harness.registrar("test_plugin"));
    // Captureless lambdas convert to the C function pointer the messenger takes; capturing any
    // variable would not compile here.
    cv_messenger_set_handler(
        messenger, "test/with-message",
        [](void*, const uint8_t*, size_t, CvReply* reply) { cv_reply_error(reply, "permission-denied", "not yours"); }, nullptr);
    cv_messenger_set_handler(
        messenger, "test/without-message",
        [](void*, const uint8_t*, size_t, CvReply* reply) { cv_reply_error(reply, "unavailable", nullptr); }, nullptr);
    std::vector<cv::engine::ChannelReply> replies;
    // Both sends go before any waiting, and the checks read by index, so the replies must come
    // back in send order.
    harness.messenger().send(QStringLiteral("test/with-message"), {}, [&](auto r) { replies.push_back(r); });
    harness.messenger().send(QStringLiteral("test/without-message"), {}, [&](auto r) { replies.push_back(r); });
    ASSERT_TRUE(cv::test::waitUntil([&] { return replies.size() == 2; }));
    EXPECT_EQ(replies[0].errorCode, QLatin1String("permission-denied"));
    EXPECT_EQ(replies[0].errorMessage, QStringLiteral("not yours"));
    EXPECT_EQ(replies[1].errorCode, QLatin1String("unavailable"));
    EXPECT_FALSE(replies[1].errorMessage.has_value());
}

// The handler keeps the reply pointer instead of answering; the engine then ends with the reply
// still pending, and completing it afterwards must not reach the app callback.
TEST(Engine, ReplyCompletedAfterTheEngineEndedIsDropped)
{
    CvReply* pending = nullptr;
    bool delivered = false;
    {
        EngineHarness harness;
        harness.runEntry();
        cv_messenger_set_handler(
            cv_registrar_get_messenger(harness.registrar("test_plugin")), "test/later",
            [](void* out, const uint8_t*, size_t, CvReply* reply) { *static_cast<CvReply**>(out) = reply; }, &pending);
        harness.messenger().send(QStringLiteral("test/later"), {}, [&](auto) { delivered = true; });
        // Already set right after send, so the plugin's handler ran inside send even though
        // replies reach the app later.
        ASSERT_NE(pending, nullptr);
    }
    cv_reply_success(pending, nullptr, 0);
    // One turn gives any queued delivery the chance to run before the check.
    QCoreApplication::processEvents();
    EXPECT_FALSE(delivered);
}

// Sends an event, a message to a channel the app has no handler for, the reply, then another
// event, all inside one handler call.
void sendAroundTheReply(void* userData, const uint8_t*, size_t, CvReply* reply)
{
    auto* messenger = static_cast<CvMessenger*>(userData);
    cv_messenger_send(messenger, "test/events", reinterpret_cast<const uint8_t*>("before"), 6);
    cv_messenger_send(messenger, "test/unheard", reinterpret_cast<const uint8_t*>("lost"), 4);
    cv_reply_success(reply, reinterpret_cast<const uint8_t*>("answer"), 6);
    cv_messenger_send(messenger, "test/events", reinterpret_cast<const uint8_t*>("after"), 5);
}

TEST(Engine, PluginMessagesReachTheAppLaterInOrderWithTheReplies)
{
    EngineHarness harness;
    harness.runEntry();
    CvMessenger* messenger = cv_registrar_get_messenger(harness.registrar("test_plugin"));
    // The messenger is passed as user data so the handler can send on it.
    cv_messenger_set_handler(messenger, "test/ask", &sendAroundTheReply, messenger);
    std::vector<std::string> seen;
    harness.messenger().setMessageHandler(QStringLiteral("test/events"),
                                          [&](const QByteArray& message) { seen.push_back("event " + message.toStdString()); });
    harness.messenger().send(QStringLiteral("test/ask"), {},
                             [&](cv::engine::ChannelReply reply) { seen.push_back("reply " + reply.data.toStdString()); });
    EXPECT_TRUE(seen.empty()) << "a message arrived inside the plugin's call";
    ASSERT_TRUE(cv::test::waitUntil([&] { return seen.size() == 3; }));
    // The app sees the event, the reply and the event in the order the plugin made them; the
    // message to test/unheard reaches no handler and is absent.
    EXPECT_EQ(seen, (std::vector<std::string>{"event before", "reply answer", "event after"}));
}

TEST(Engine, APluginMessageThatArrivesAfterItsHandlerWentIsDropped)
{
    EngineHarness harness;
    harness.runEntry();
    CvMessenger* messenger = cv_registrar_get_messenger(harness.registrar("test_plugin"));
    int handled = 0;
    harness.messenger().setMessageHandler(QStringLiteral("test/events"), [&](const QByteArray&) { ++handled; });
    cv_messenger_send(messenger, "test/events", reinterpret_cast<const uint8_t*>("x"), 1);
    // Gone before the message is delivered, as a client that ends would go.
    harness.messenger().setMessageHandler(QStringLiteral("test/events"), {});
    cv_messenger_send(messenger, "test/events", nullptr, 0);
    cv::test::settle();
    // Neither the message queued before removal nor the one sent with no handler was counted.
    EXPECT_EQ(handled, 0);

    harness.messenger().setMessageHandler(QStringLiteral("test/events"), [&](const QByteArray&) { ++handled; });
    cv_messenger_send(messenger, "test/events", nullptr, 0);
    // With a handler set again, only the message sent after that is counted; the two earlier ones
    // were not kept for later.
    ASSERT_TRUE(cv::test::waitUntil([&] { return handled == 1; }));
}

// Counts frames through the int passed as user data.
void countFrame(void* counter)
{
    ++*static_cast<int*>(counter);
}

// The next-frame callback runs once per setting: a second redraw without setting it again leaves
// the count at 1.
TEST(Engine, NextFrameCallbackRunsOnceAfterAFrameWithContent)
{
    EngineHarness harness("fixture_show_label");
    int frames = 0;
    cv_engine_set_next_frame_callback(harness.engine(), &countFrame, &frames);
    cv_view_controller_force_redraw(harness.controller());
    ASSERT_TRUE(cv::test::waitUntil([&] { return frames == 1; }));
    EXPECT_EQ(fixtureLabel(harness.controller()), QLatin1String("fixture"));

    cv_view_controller_force_redraw(harness.controller());
    QCoreApplication::processEvents();
    // Two turns give a second frame time to run the callback if it had stayed set.
    QCoreApplication::processEvents();
    EXPECT_EQ(frames, 1) << "the callback ran again without being set again";

    cv_engine_set_next_frame_callback(harness.engine(), &countFrame, &frames);
    cv_view_controller_force_redraw(harness.controller());
    ASSERT_TRUE(cv::test::waitUntil([&] { return frames == 2; }));
}

// The view is not shown yet, so the frame must lay out the label to fill the view but leave its
// paint count at 0 until the view is shown.
TEST(Engine, AFrameOfAHiddenViewIsLaidOutAndPaintedOnlyOnceShown)
{
    EngineHarness harness("fixture_label_in_view", 640, 480);
    int frames = 0;
    cv_engine_set_next_frame_callback(harness.engine(), &countFrame, &frames);
    cv_view_controller_force_redraw(harness.controller());
    ASSERT_TRUE(cv::test::waitUntil([&] { return frames == 1; }));

    QWidget* view = viewWidget(harness.controller());
    auto* label = cv::test::findByName<QLabel>(view, QStringLiteral("fixture-label"));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->parentWidget(), view) << "the root made in the view was moved";
    EXPECT_EQ(label->geometry(), view->rect()) << "the frame was not laid out";
    EXPECT_EQ(label->property("paints").toInt(), 0) << "the frame was painted while nothing could show it";

    view->show();
    EXPECT_TRUE(cv::test::waitUntil([&] { return label->property("paints").toInt() > 0; }));
}

// What a plugin's first-frame callback saw when it ran.
struct FirstFrameSeen {
    QLabel* label = nullptr;
    int calls = 0;
    int paintsThen = -1;
};

void noteFirstFrame(void* seen)
{
    auto* s = static_cast<FirstFrameSeen*>(seen);
    ++s->calls;
    // Records the paint count at the moment of the call so the test can tell whether the frame was
    // painted first.
    s->paintsThen = s->label ? s->label->property("paints").toInt() : -1;
}

TEST(Engine, APluginsFirstFrameCallbackRunsOnceTheFrameIsOnScreen)
{
    EngineHarness harness("fixture_label_in_view", 640, 480);
    FirstFrameSeen seen;
    // The callback is set on its own registrar before any frame; a produced but unshown frame must
    // not trigger it.
    cv_registrar_set_first_frame_callback(harness.registrar("test/first-frame"), &noteFirstFrame, &seen);
    int frames = 0;
    cv_engine_set_next_frame_callback(harness.engine(), &countFrame, &frames);
    cv_view_controller_force_redraw(harness.controller());
    ASSERT_TRUE(cv::test::waitUntil([&] { return frames == 1; }));
    QWidget* view = viewWidget(harness.controller());
    // Found after the first frame and before showing, so the callback can read the label when it
    // runs.
    seen.label = cv::test::findByName<QLabel>(view, QStringLiteral("fixture-label"));
    ASSERT_NE(seen.label, nullptr);
    cv::test::settle();
    EXPECT_EQ(seen.calls, 0) << "it ran for a frame that nothing showed";

    view->show();
    ASSERT_TRUE(cv::test::waitUntil([&] { return seen.calls == 1; }));
    EXPECT_GT(seen.paintsThen, 0) << "it ran before the frame was painted";

    // Once the frame is on screen, a callback set later runs on a later turn.
    FirstFrameSeen late;
    // Set after the frame is on screen: it runs once on a later turn, and neither callback runs
    // again on the redraw that follows.
    cv_registrar_set_first_frame_callback(harness.registrar("test/late"), &noteFirstFrame, &late);
    EXPECT_EQ(late.calls, 0) << "it ran inside the call that set it";
    ASSERT_TRUE(cv::test::waitUntil([&] { return late.calls == 1; }));
    cv_view_controller_force_redraw(harness.controller());
    cv::test::settle();
    EXPECT_EQ(seen.calls, 1);
    EXPECT_EQ(late.calls, 1);
}

// The fixture_idle entry point gives no content, so a forced redraw produces no frame and the
// callback never runs.
TEST(Engine, NoFrameBeforeTheAppGivesContent)
{
    EngineHarness harness("fixture_idle");
    int frames = 0;
    cv_engine_set_next_frame_callback(harness.engine(), &countFrame, &frames);
    cv_view_controller_force_redraw(harness.controller());
    cv::test::settle();
    EXPECT_EQ(frames, 0);
}

struct FailureCase {
    const char* entryPoint;
    const char* reason;
    friend void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.entryPoint; }
};

class EntryFailure : public ::testing::TestWithParam<FailureCase> {};

// A failing entry point still leaves content: a label named engine-start-failure holding the
// reason, set as plain text so the reason is shown as written, and a frame that the next-frame
// callback sees.
TEST_P(EntryFailure, ViewShowsTheReasonAsPlainTextAndAFrameComes)
{
    EngineHarness harness(GetParam().entryPoint);
    int frames = 0;
    cv_engine_set_next_frame_callback(harness.engine(), &countFrame, &frames);
    cv_view_controller_force_redraw(harness.controller());
    ASSERT_TRUE(cv::test::waitUntil([&] { return frames == 1; }));
    auto* label = cv::test::findByName<QLabel>(viewWidget(harness.controller()), QStringLiteral("engine-start-failure"));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->textFormat(), Qt::PlainText);
    EXPECT_TRUE(label->text().contains(QLatin1String(GetParam().reason))) << label->text().toStdString();
}

// Each instance is named after its entry point.
INSTANTIATE_TEST_SUITE_P(Entries, EntryFailure,
                         ::testing::Values(FailureCase{"fixture_fail", "no cloud today"},
                                           FailureCase{"fixture_throw", "broken entry"}),
                         [](const auto& info) { return std::string(info.param.entryPoint); });

// Kept outside the harness block so the destroy callbacks can still write to it while the engine
// ends.
struct EndRecord {
    std::vector<std::string>* ended;
    std::string name;
};

// The same name gives the same registrar and a new name a new one, all sharing one messenger; when
// the harness ends the destroy callbacks run in reverse order of registration, so auth ends before
// documents.
TEST(Engine, RegistrarIsOnePerNameAndPluginsEndLastRegisteredFirst)
{
    std::vector<std::string> ended;
    EndRecord documentsRecord{&ended, "documents"};
    EndRecord authRecord{&ended, "auth"};
    {
        EngineHarness harness;
        CvPluginRegistrar* documents = harness.registrar("documents");
        EXPECT_EQ(harness.registrar("documents"), documents);
        CvPluginRegistrar* auth = harness.registrar("auth");
        EXPECT_NE(auth, documents);
        EXPECT_EQ(cv_registrar_get_messenger(documents), cv_registrar_get_messenger(auth));
        // Captureless, so it converts to the C destroy callback type.
        const auto record = [](void* data) {
            auto* r = static_cast<EndRecord*>(data);
            r->ended->push_back(r->name);
        };
        cv_registrar_set_destroy_callback(documents, record, &documentsRecord);
        cv_registrar_set_destroy_callback(auth, record, &authRecord);
    }
    EXPECT_EQ(ended, (std::vector<std::string>{"auth", "documents"}));
}

} // namespace
