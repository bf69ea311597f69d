/*
 * Tests Win32Window through the handle of its window, found by class name and title, and through a
 * replaceable window-attribute setter. The fixture installs recordAttribute before any window
 * opens and clears the AppsUseLightTheme registry value. It puts the setter back afterwards and
 * takes any pending quit message, so one test's quit cannot reach the next. The tests cover the
 * title-bar theme chosen from the registry, the window class's lifetime, when the quit message is
 * posted, hidden opening, hosted content, the minimum size and DPI changes.
 */
#include "MessagePump.h"
#include "RegistryValueGuard.h"
#include "Win32Window.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

namespace {

// This must match the class name Win32Window registers. findHostWindow and classRegistered both
// look windows up by it.
constexpr const wchar_t* kClassName = L"HOST_RUNNER_WIN32_WINDOW";
constexpr const wchar_t* kPersonalizeKey = L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize";

struct AttributeCall {
    HWND window;
    DWORD attribute;
    BOOL value;
    DWORD size;
};

// This is global because the setter is a bare function pointer with no user data. SetUp empties it
// for each test.
std::vector<AttributeCall> attributeCalls;

HRESULT WINAPI recordAttribute(HWND window, DWORD attribute, LPCVOID value, DWORD size)
{
    // The value is read only when the size is that of a BOOL; otherwise -1 is stored. This lets a
    // test see both the size passed and the flag.
    attributeCalls.push_back({window, attribute, size == sizeof(BOOL) ? *static_cast<const BOOL*>(value) : -1, size});
    return S_OK;
}

HWND findHostWindow(const wchar_t* title)
{
    return FindWindowW(kClassName, title);
}

bool classRegistered()
{
    WNDCLASSW windowClass;
    return GetClassInfoW(GetModuleHandleW(nullptr), kClassName, &windowClass) != FALSE;
}

RECT windowRect(HWND window)
{
    RECT rect{};
    GetWindowRect(window, &rect);
    return rect;
}

// The title-bar theme is observed through the attribute seam, since Wine's desktop
// window manager accepts the attribute without drawing anything.
class Win32WindowTest : public testing::Test {
protected:
    // Order matters here: the recorder must be in place before any window is opened, and the
    // registry value is removed so each test starts with no preference.
    void SetUp() override
    {
        attributeCalls.clear();
        previousSetter_ = windowAttributeSetter;
        windowAttributeSetter = &recordAttribute;
        theme_.remove();
    }

    // Taking the quit message here keeps a WM_QUIT posted by this test from ending a later test's
    // message loop.
    void TearDown() override
    {
        windowAttributeSetter = previousSetter_;
        takeQuitMessage();
    }

    RegistryValueGuard theme_{kPersonalizeKey, L"AppsUseLightTheme"};

private:
    WindowAttributeSetter previousSetter_ = nullptr;
};

// The registry type and raw bytes are written exactly as given, so rows can hold values of the
// wrong type.
struct ThemeCase {
    const char* name;
    DWORD type; // 0: no value at all
    std::vector<BYTE> data;
    std::optional<BOOL> dark; // none: the title bar is left alone
};

class ThemePreference : public Win32WindowTest, public testing::WithParamInterface<ThemeCase> {};

TEST_P(ThemePreference, SetsTheTitleBarWhenTheWindowIsCreated)
{
    const ThemeCase& c = GetParam();
    if (c.type != 0) {
        theme_.set(c.type, c.data.data(), static_cast<DWORD>(c.data.size()));
    }
    Win32Window window;
    ASSERT_TRUE(window.Open(L"theme", {10, 10}, {300, 200}));
    HWND handle = findHostWindow(L"theme");

    // A case with no expected flag means the setter must not be called at all.
    if (!c.dark) {
        EXPECT_TRUE(attributeCalls.empty());
        return;
    }
    ASSERT_EQ(attributeCalls.size(), 1u);
    EXPECT_EQ(attributeCalls[0].window, handle);
    // The window passes attribute 20 with a 4-byte BOOL.
    EXPECT_EQ(attributeCalls[0].attribute, 20u);
    EXPECT_EQ(attributeCalls[0].size, 4u);
    EXPECT_EQ(attributeCalls[0].value, *c.dark);
}

// Only a REG_DWORD of 0 gives a dark title bar. The bytes {2, 1, 0, 0} read little-endian as 258,
// which counts as light like 1 does. A missing value, a string and even a QWORD of zero are all
// ignored.
INSTANTIATE_TEST_SUITE_P(Table, ThemePreference,
                         testing::Values(ThemeCase{"ZeroIsDark", REG_DWORD, {0, 0, 0, 0}, TRUE},
                                         ThemeCase{"OneIsLight", REG_DWORD, {1, 0, 0, 0}, FALSE},
                                         ThemeCase{"AnyOtherValueIsLight", REG_DWORD, {2, 1, 0, 0}, FALSE},
                                         ThemeCase{"MissingLeavesItAlone", 0, {}, std::nullopt},
                                         ThemeCase{"StringLeavesItAlone", REG_SZ, {'0', 0, 0, 0}, std::nullopt},
                                         ThemeCase{"QwordLeavesItAlone", REG_QWORD, {0, 0, 0, 0, 0, 0, 0, 0}, std::nullopt}),
                         [](const testing::TestParamInfo<ThemeCase>& info) { return std::string(info.param.name); });

// The preference is read again on every colourisation change, and the message returns 0. Once the
// value is removed, a further change makes no third setter call.
TEST_F(Win32WindowTest, ColourisationChangeReadsThePreferenceAgain)
{
    theme_.setDword(1);
    Win32Window window;
    ASSERT_TRUE(window.Open(L"colourisation", {10, 10}, {300, 200}));
    HWND handle = findHostWindow(L"colourisation");
    ASSERT_EQ(attributeCalls.size(), 1u);
    EXPECT_EQ(attributeCalls[0].value, FALSE);

    theme_.setDword(0);
    EXPECT_EQ(SendMessageW(handle, WM_DWMCOLORIZATIONCOLORCHANGED, 0, 0), 0);
    ASSERT_EQ(attributeCalls.size(), 2u);
    EXPECT_EQ(attributeCalls[1].window, handle);
    EXPECT_EQ(attributeCalls[1].value, TRUE);

    theme_.remove();
    SendMessageW(handle, WM_DWMCOLORIZATIONCOLORCHANGED, 0, 0);
    EXPECT_EQ(attributeCalls.size(), 2u);
}

// The class is registered by the first Open, not by construction. Dispose, or destroying one
// object, keeps it while another object lives. It goes away only when the last object is
// destroyed, and a new Open registers it again.
TEST_F(Win32WindowTest, ClassLivesFromTheFirstOpenUntilTheLastObjectGoes)
{
    ASSERT_FALSE(classRegistered());
    auto first = std::make_unique<Win32Window>();
    auto second = std::make_unique<Win32Window>();
    EXPECT_FALSE(classRegistered());

    ASSERT_TRUE(first->Open(L"first", {10, 10}, {300, 200}));
    EXPECT_TRUE(classRegistered());
    ASSERT_TRUE(second->Open(L"second", {20, 20}, {300, 200}));
    first->Dispose();
    EXPECT_TRUE(classRegistered());

    first.reset();
    EXPECT_TRUE(classRegistered());
    ASSERT_TRUE(second->Open(L"second again", {20, 20}, {300, 200}));

    // The last object destroys its window inside its own destructor.
    second.reset();
    EXPECT_FALSE(classRegistered());

    Win32Window third;
    ASSERT_TRUE(third.Open(L"third", {10, 10}, {300, 200}));
    EXPECT_TRUE(classRegistered());
}

TEST_F(Win32WindowTest, OpenFailsWhenTheClassCannotBeRegistered)
{
    // Someone else's class of the same name: ours cannot be registered beside it.
    WNDCLASSW other{};
    other.lpfnWndProc = DefWindowProcW;
    other.hInstance = GetModuleHandleW(nullptr);
    other.lpszClassName = kClassName;
    // Registering the same class name twice in one module fails, so Open must report false and
    // create no window.
    ASSERT_NE(RegisterClassW(&other), 0);
    {
        Win32Window window;
        EXPECT_FALSE(window.Open(L"unregistered", {10, 10}, {300, 200}));
        EXPECT_EQ(findHostWindow(L"unregistered"), nullptr);
    }
    // Freeing the name here lets the following Open, and later tests, register the class.
    ASSERT_TRUE(UnregisterClassW(kClassName, GetModuleHandleW(nullptr)));

    // Once the name is free again, the class is registered as usual.
    Win32Window window;
    EXPECT_TRUE(window.Open(L"registered", {10, 10}, {300, 200}));
}

// These are the three ways the earlier window ends: closed by message, replaced by a second Open,
// or destroyed with its object.
enum class Ending { closed, openedAgain, objectDestroyed };

struct EndCase {
    const char* name;
    bool quitWhenClosed;
    Ending ending;
};

class WindowEnd : public Win32WindowTest, public testing::WithParamInterface<EndCase> {};

// In every ending the earlier window is gone. A quit message with exit code 0 is posted only when
// quitWhenClosed is set, and reopening counts as an ending too.
TEST_P(WindowEnd, PostsTheQuitMessageOnlyWhenAsked)
{
    const EndCase& c = GetParam();
    auto window = std::make_unique<Win32Window>();
    ASSERT_TRUE(window->Open(L"earlier", {10, 10}, {300, 200}));
    HWND earlier = findHostWindow(L"earlier");
    window->SetQuitWhenClosed(c.quitWhenClosed);

    switch (c.ending) {
    case Ending::closed:
        SendMessageW(earlier, WM_CLOSE, 0, 0);
        break;
    case Ending::openedAgain:
        ASSERT_TRUE(window->Open(L"later", {10, 10}, {300, 200}));
        EXPECT_NE(findHostWindow(L"later"), nullptr);
        break;
    case Ending::objectDestroyed:
        window.reset();
        break;
    }

    EXPECT_FALSE(IsWindow(earlier));
    // Taking the quit message here consumes it, so TearDown's call finds nothing.
    std::optional<int> quit = takeQuitMessage();
    EXPECT_EQ(quit.has_value(), c.quitWhenClosed);
    if (quit) {
        EXPECT_EQ(*quit, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, WindowEnd,
                         testing::Values(EndCase{"ClosedWithQuit", true, Ending::closed},
                                         EndCase{"ClosedWithoutQuit", false, Ending::closed},
                                         EndCase{"OpenedAgainWithQuit", true, Ending::openedAgain},
                                         EndCase{"OpenedAgainWithoutQuit", false, Ending::openedAgain},
                                         EndCase{"DestroyedWithQuit", true, Ending::objectDestroyed},
                                         EndCase{"DestroyedWithoutQuit", false, Ending::objectDestroyed}),
                         [](const testing::TestParamInfo<EndCase>& info) { return std::string(info.param.name); });

// Reveal reports whether the window was already visible: false on the first call, true on the
// second.
TEST_F(Win32WindowTest, OpensHiddenUntilRevealed)
{
    Win32Window window;
    ASSERT_TRUE(window.Open(L"reveal", {10, 10}, {300, 200}));
    HWND handle = findHostWindow(L"reveal");
    EXPECT_FALSE(IsWindowVisible(handle));

    EXPECT_FALSE(window.Reveal());
    EXPECT_TRUE(IsWindowVisible(handle));
    EXPECT_TRUE(window.Reveal());
}

TEST_F(Win32WindowTest, ContentFillsTheClientAreaAndFollowsItsSize)
{
    Win32Window window;
    ASSERT_TRUE(window.Open(L"content", {10, 10}, {400, 300}));
    HWND handle = findHostWindow(L"content");
    // A separate popup is the content's first parent, so moving it into the host window can be
    // observed.
    HWND holder = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 50, 50, nullptr, nullptr, nullptr, nullptr);
    HWND content = CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, holder, nullptr, nullptr, nullptr);

    window.AttachContent(content);
    EXPECT_EQ(GetParent(content), handle);
    EXPECT_EQ(GetFocus(), content);
    RECT client = window.ClientRect();
    RECT placed = windowRect(content);
    // This converts the content's screen rectangle into the host's client coordinates, treating
    // the RECT as two POINTs.
    MapWindowPoints(HWND_DESKTOP, handle, reinterpret_cast<POINT*>(&placed), 2);
    EXPECT_EQ(placed.left, client.left);
    EXPECT_EQ(placed.top, client.top);
    EXPECT_EQ(placed.right, client.right);
    EXPECT_EQ(placed.bottom, client.bottom);

    // After the host is resized to 640x480, the content's client size must match the host's new
    // client area.
    SetWindowPos(handle, nullptr, 0, 0, 640, 480, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    RECT resized = window.ClientRect();
    RECT followed{};
    GetClientRect(content, &followed);
    EXPECT_EQ(followed.right, resized.right);
    EXPECT_EQ(followed.bottom, resized.bottom);

    // The content now belongs to the host window and is destroyed along with it, so only the
    // holder is destroyed here.
    DestroyWindow(holder);
}

TEST_F(Win32WindowTest, IsNeverSmallerThanTheAppsMinimum)
{
    Win32Window window;
    ASSERT_TRUE(window.Open(L"minimum", {10, 10}, {800, 600}));
    HWND handle = findHostWindow(L"minimum");

    // This test program is not DPI aware: 96 dots per inch.
    SetWindowPos(handle, nullptr, 0, 0, 1, 1, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    RECT client = window.ClientRect();
    EXPECT_EQ(client.right - client.left, 480);
    EXPECT_EQ(client.bottom - client.top, 420);

    SetWindowPos(handle, nullptr, 0, 0, 700, 500, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    RECT larger = windowRect(handle);
    EXPECT_EQ(larger.right - larger.left, 700);
    EXPECT_EQ(larger.bottom - larger.top, 500);
}

TEST_F(Win32WindowTest, DpiChangeTakesTheSuggestedRectangleExactly)
{
    Win32Window window;
    ASSERT_TRUE(window.Open(L"dpi change", {10, 10}, {400, 300}));
    HWND handle = findHostWindow(L"dpi change");
    // The suggested rectangle is at 37,41 and measures 913x577. After WM_DPICHANGED for 144 dpi,
    // the window must sit at exactly these bounds.
    RECT suggested{37, 41, 37 + 913, 41 + 577};

    EXPECT_EQ(SendMessageW(handle, WM_DPICHANGED, MAKEWPARAM(144, 144), reinterpret_cast<LPARAM>(&suggested)), 0);
    RECT now = windowRect(handle);
    EXPECT_EQ(now.left, suggested.left);
    EXPECT_EQ(now.top, suggested.top);
    EXPECT_EQ(now.right, suggested.right);
    EXPECT_EQ(now.bottom, suggested.bottom);
}

} // namespace
