/*
 * Drives a HostWindow in this process against the test engine. It checks, through the engine's
 * recorded events and the Win32 state of the window and its view, how the window opens, shows,
 * resizes, answers DPI and font changes, and closes. SetUp clears the event list, and openWindow
 * opens a window built from sampleProject. openWindow then finds that window's handle by class
 * name and the test's own title. TearDown destroys the window first, then drains the messages the
 * destruction queued and removes any quit message, so that nothing leaks into the next test. The
 * font-change and engine-failure tables reuse the same fixture through parameterised subclasses.
 */
#include "HostWindow.h"
#include "MessagePump.h"
#include "ProgramRun.h"
#include "TestEngineControl.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr const wchar_t* kClassName = L"HOST_RUNNER_WIN32_WINDOW";

// Reads the engine's events one by one by index into a fresh snapshot, so a call made after more
// messages were pumped sees the later events too.
std::vector<std::string> engineEvents()
{
    std::vector<std::string> events;
    for (size_t i = 0; i < cv_test_engine_event_count(); ++i) {
        events.emplace_back(cv_test_engine_event(i));
    }
    return events;
}

size_t countOf(const std::vector<std::string>& events, const std::string& event)
{
    return static_cast<size_t>(std::count(events.begin(), events.end(), event));
}

// Every test opens a window from this project unless it builds its own copy, and the path and
// argument events expected below come from these values.
EngineProject sampleProject()
{
    EngineProject project;
    project.assetsPath = L"data\\app_assets";
    project.icuDataPath = L"data\\icudtl.dat";
    project.appLibraryPath = L"data\\app.so";
    project.entryArguments = {"one", "two words"};
    return project;
}

// The window is driven in this process against the test engine; what the engine saw
// is read back from its events.
class HostWindowTest : public testing::Test {
protected:
    void SetUp() override { cv_test_engine_reset(); }

    void TearDown() override
    {
        // Resetting first lets the window's destruction queue its messages, which the pump then
        // delivers; pumpPendingMessages leaves WM_QUIT queued, so takeQuitMessage removes it
        // before the next test starts.
        window_.reset();
        pumpPendingMessages();
        takeQuitMessage();
        cv_test_engine_reset();
    }

    HWND openWindow(const wchar_t* title)
    {
        window_ = std::make_unique<HostWindow>(sampleProject());
        opened_ = window_->Open(title, {10, 10}, {640, 480});
        // Found by class and title, so each test passes a title of its own; the handle comes back
        // even when Open failed, which EngineFailure relies on.
        return FindWindowW(kClassName, title);
    }

    std::unique_ptr<HostWindow> window_;
    bool opened_ = false;
};

TEST_F(HostWindowTest, StaysHiddenUntilTheFirstFrameAndIsShownOnce)
{
    HWND handle = openWindow(L"first frame");
    ASSERT_TRUE(opened_);
    EXPECT_FALSE(IsWindowVisible(handle));
    // Open only asks for a redraw, and no frame has been rendered yet, because nothing happens
    // until the queued messages are pumped.
    EXPECT_EQ(countOf(engineEvents(), "force-redraw"), 1u);
    EXPECT_EQ(countOf(engineEvents(), "frame"), 0u);

    pumpPendingMessages();
    EXPECT_TRUE(IsWindowVisible(handle));
    std::vector<std::string> events = engineEvents();
    EXPECT_EQ(countOf(events, "frame-callback"), 1u);
    EXPECT_EQ(countOf(events, "shown"), 1u);
    EXPECT_LT(std::find(events.begin(), events.end(), "frame-callback"), std::find(events.begin(), events.end(), "shown"));

    // Later frames leave the window as it is.
    ShowWindow(handle, SW_HIDE);
    // Rendering more frames after the window was hidden by hand shows that the frame callback ran
    // only once and does not show the window again.
    cv_test_engine_render_frames();
    pumpPendingMessages();
    EXPECT_FALSE(IsWindowVisible(handle));
    EXPECT_EQ(countOf(engineEvents(), "frame-callback"), 1u);
}

TEST_F(HostWindowTest, RegistersThePluginsInOrderBeforeAttachingTheView)
{
    openWindow(L"plugins");
    ASSERT_TRUE(opened_);
    std::vector<std::string> registration = eventsStartingWith(engineEvents(), "registrar ");
    std::vector<std::string> messengers = eventsStartingWith(engineEvents(), "messenger ");
    EXPECT_EQ(registration, (std::vector<std::string>{"registrar corvalind_cloud_documents", "registrar corvalind_cloud_auth",
                                                      "registrar corvalind_cloud_core"}));
    // Each registration function received its own registrar.
    EXPECT_EQ(messengers, (std::vector<std::string>{"messenger corvalind_cloud_documents", "messenger corvalind_cloud_auth",
                                                    "messenger corvalind_cloud_core"}));
}

TEST_F(HostWindowTest, CreatesTheEngineFromItsOwnCopyOfTheProject)
{
    EngineProject project = sampleProject();
    window_ = std::make_unique<HostWindow>(project);
    // Changing the caller's project after construction must not reach the engine, so the events
    // below still carry sampleProject's values.
    project.assetsPath = L"elsewhere";
    project.entryArguments.clear();
    ASSERT_TRUE(window_->Open(L"project", {10, 10}, {640, 480}));

    std::vector<std::string> events = engineEvents();
    EXPECT_EQ(eventsStartingWith(events, "assets "), std::vector<std::string>{"assets data\\app_assets"});
    EXPECT_EQ(eventsStartingWith(events, "icu-data "), std::vector<std::string>{"icu-data data\\icudtl.dat"});
    EXPECT_EQ(eventsStartingWith(events, "app-library "), std::vector<std::string>{"app-library data\\app.so"});
    // The entry-point event ends right after its blank, and sampleProject sets no entry point.
    EXPECT_EQ(eventsStartingWith(events, "entry-point"), std::vector<std::string>{"entry-point "});
    // "one" and "two words" in hex.
    EXPECT_EQ(eventsStartingWith(events, "argument "),
              (std::vector<std::string>{"argument 6f6e65", "argument 74776f20776f726473"}));
    EXPECT_EQ(eventsStartingWith(events, "options "), std::vector<std::string>{"options 0 0 0 0 0"});
}

TEST_F(HostWindowTest, ViewFillsTheClientAreaAsCreatedAndHasTheFocus)
{
    HWND handle = openWindow(L"view");
    ASSERT_TRUE(opened_);
    HWND view = cv_test_engine_last_view_window();
    RECT client{};
    GetClientRect(handle, &client);
    // The engine was asked for a view of exactly the window's client width and height, written as
    // width x height.
    EXPECT_EQ(eventsStartingWith(engineEvents(), "create "),
              std::vector<std::string>{"create " + std::to_string(client.right) + "x" + std::to_string(client.bottom)});
    // The engine made its view the child of this window itself, as its toolkit must know.
    EXPECT_EQ(eventsStartingWith(engineEvents(), "parent-window "), std::vector<std::string>{"parent-window view"});
    EXPECT_EQ(GetParent(view), handle);
    // Open leaves the keyboard focus on the view, not on the host window.
    EXPECT_EQ(GetFocus(), view);
    RECT placed{};
    GetClientRect(view, &placed);
    EXPECT_EQ(placed.right, client.right);
    EXPECT_EQ(placed.bottom, client.bottom);
}

TEST_F(HostWindowTest, DpiChangeReachesTheEngineAndTheViewFollowsTheNewSize)
{
    HWND handle = openWindow(L"dpi");
    ASSERT_TRUE(opened_);
    HWND view = cv_test_engine_last_view_window();
    RECT suggested{40, 50, 40 + 960, 50 + 720};

    // wParam carries the new DPI in both halves, 144 each, and lParam the suggested rectangle, 960
    // by 720 at 40,50; the engine must hear 144.
    SendMessageW(handle, WM_DPICHANGED, MAKEWPARAM(144, 144), reinterpret_cast<LPARAM>(&suggested));
    EXPECT_EQ(eventsStartingWith(engineEvents(), "dpi-changed "), std::vector<std::string>{"dpi-changed 144"});
    RECT client{};
    GetClientRect(handle, &client);
    RECT placed{};
    GetClientRect(view, &placed);
    // Whatever size the window took from the suggested rectangle, the view now matches its client
    // area.
    EXPECT_EQ(placed.right, client.right);
    EXPECT_EQ(placed.bottom, client.bottom);
}

// One row of the font-change table: the suffix of the test's name and whether the engine consumes
// WM_FONTCHANGE.
struct FontChangeCase {
    const char* name;
    bool consumed;
};

class FontChange : public HostWindowTest, public testing::WithParamInterface<FontChangeCase> {};

TEST_P(FontChange, ReloadsTheFontsUnlessTheEngineConsumesIt)
{
    if (GetParam().consumed) {
        // Set before the window opens, so the engine answers WM_FONTCHANGE itself with the result
        // 7.
        cv_test_engine_consume_message(WM_FONTCHANGE, 7);
    }
    HWND handle = openWindow(L"fonts");
    ASSERT_TRUE(opened_);

    LRESULT result = SendMessageW(handle, WM_FONTCHANGE, 0, 0);
    std::vector<std::string> events = engineEvents();
    if (GetParam().consumed) {
        EXPECT_EQ(result, 7);
        EXPECT_EQ(countOf(events, "reload-fonts"), 0u);
    } else {
        // The result matches what the default window procedure gives, and the fonts are reloaded
        // once.
        EXPECT_EQ(result, DefWindowProcW(handle, WM_FONTCHANGE, 0, 0));
        EXPECT_EQ(countOf(events, "reload-fonts"), 1u);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, FontChange, testing::Values(FontChangeCase{"Offered", false}, FontChangeCase{"Consumed", true}),
                         [](const testing::TestParamInfo<FontChangeCase>& info) { return std::string(info.param.name); });

TEST_F(HostWindowTest, MessageTheEngineConsumesNeverReachesTheBase)
{
    // The engine takes every WM_SIZE with result 0, so the view keeps the size it had after Open
    // when the window is resized to 900 by 700.
    cv_test_engine_consume_message(WM_SIZE, 0);
    HWND handle = openWindow(L"consumed size");
    ASSERT_TRUE(opened_);
    HWND view = cv_test_engine_last_view_window();
    RECT before{};
    GetClientRect(view, &before);

    SetWindowPos(handle, nullptr, 0, 0, 900, 700, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    RECT after{};
    GetClientRect(view, &after);
    EXPECT_EQ(after.right, before.right);
    EXPECT_EQ(after.bottom, before.bottom);
}

class EngineFailure : public HostWindowTest, public testing::WithParamInterface<const char*> {};

TEST_P(EngineFailure, OpenFailsAndTheWindowIsNeverShown)
{
    // The parameter, engine or view, chooses which creation the test engine fails.
    cv_test_engine_fail_creation(GetParam());
    HWND handle = openWindow(L"failure");
    EXPECT_FALSE(opened_);
    ASSERT_NE(handle, nullptr);

    pumpPendingMessages();
    // Pumping and a font change after the failure must neither show the window nor call into the
    // missing engine.
    SendMessageW(handle, WM_FONTCHANGE, 0, 0);
    EXPECT_FALSE(IsWindowVisible(handle));
    std::vector<std::string> events = engineEvents();
    EXPECT_TRUE(eventsStartingWith(events, "registrar ").empty());
    EXPECT_EQ(countOf(events, "frame-callback-set"), 0u);
    EXPECT_EQ(countOf(events, "force-redraw"), 0u);
    // Without an engine there is nothing to reload the fonts of.
    EXPECT_EQ(countOf(events, "reload-fonts-without-engine"), 0u);
    EXPECT_EQ(countOf(events, "shown"), 0u);

    // The hidden window and the engine's remains go with the object.
    window_.reset();
    EXPECT_FALSE(IsWindow(handle));
    EXPECT_EQ(countOf(engineEvents(), "destroy"), 1u);
}

INSTANTIATE_TEST_SUITE_P(Table, EngineFailure, testing::Values("engine", "view"),
                         [](const testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

TEST_F(HostWindowTest, ClosingEndsTheEngineBeforeQuitting)
{
    HWND handle = openWindow(L"closing");
    ASSERT_TRUE(opened_);
    HWND view = cv_test_engine_last_view_window();
    // With this set, closing posts a quit message with exit code 0, which the test takes from the
    // queue itself.
    window_->SetQuitWhenClosed(true);

    SendMessageW(handle, WM_CLOSE, 0, 0);
    EXPECT_FALSE(IsWindow(handle));
    // WM_CLOSE has already destroyed the host window by the time SendMessageW returns, and the
    // child view went with it.
    EXPECT_FALSE(IsWindow(view));
    std::vector<std::string> events = engineEvents();
    EXPECT_EQ(countOf(events, "destroy"), 1u);
    // Messages that the ending view causes no longer reach it.
    EXPECT_EQ(countOf(events, "message-to-dying-controller"), 0u);
    EXPECT_EQ(takeQuitMessage(), std::optional<int>(0));
}

} // namespace
