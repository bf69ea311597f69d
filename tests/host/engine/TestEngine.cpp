// A stand-in for the UI engine on Windows, made of plain Win32: its view is a child
// window that renders a frame when asked to redraw, it records what the host does to
// it, and it can be told to fail or to consume messages. See TestEngineControl.h.
#include "EventRecorder.h"
#include "TestEngineControl.h"

#include <shellscalingapi.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>

// Holds channel handlers keyed by channel name. The registrar back pointer is set when the
// registrar that owns this messenger is made.
struct CvMessenger {
    CvPluginRegistrar* registrar = nullptr;
    std::map<std::string, std::pair<CvMessageHandler, void*>> handlers;
};

// Owned by the engine's map under its plugin name. The destroyed callback runs when its controller
// is destroyed.
struct CvPluginRegistrar {
    std::string name;
    CvMessenger messenger;
    CvRegistrarDestroyed destroyed = nullptr;
    void* destroyedData = nullptr;
};

// Carries nothing; cv_reply_success and cv_reply_error delete it, so each reply can be answered
// only once.
struct CvReply {};

// The holder is a hidden popup that parents the view window until the host reparents it. The
// controller pointer lets a rendered frame reach the engine's frame callback.
struct CvView {
    HWND holder = nullptr;
    HWND window = nullptr;
    CvViewController* controller = nullptr;
};

// frameCallback is one-shot: frameRendered clears it before calling it.
struct CvEngine {
    std::map<std::string, std::unique_ptr<CvPluginRegistrar>> registrars;
    CvFrameCallback frameCallback = nullptr;
    void* frameCallbackData = nullptr;
    bool firstFrameDelivered = false;
};

// Owns the engine and the view. A failed creation leaves the engine, the view or both null and
// sets error. ending is set at the start of destruction so that messages arriving during teardown
// are refused.
struct CvViewController {
    std::unique_ptr<CvEngine> engine;
    std::unique_ptr<CvView> view;
    std::string error;
    bool ending = false;
};

namespace {

constexpr const wchar_t* kViewClass = L"CorvalindTestEngineView";
constexpr const wchar_t* kHolderClass = L"CorvalindTestEngineHolder";
// A private message, in the application range, that is posted to the view window to render one
// frame.
constexpr UINT kRenderFrame = WM_APP + 1;

// A set failure takes priority over the environment variable. consumed maps a message to the
// result reported when that message is swallowed.
struct Settings {
    std::optional<std::string> failure;
    std::map<UINT, LRESULT> consumed;
};

// All of this state is shared by every controller in the process.
EventRecorder recorder;
Settings settings;
std::set<CvViewController*> liveControllers;
HWND lastViewWindow = nullptr;

std::string environmentVariable(const char* name)
{
    const char* value = std::getenv(name);
    return value ? value : "";
}

std::wstring wideEnvironmentVariable(const wchar_t* name)
{
    const wchar_t* value = _wgetenv(name);
    return value ? value : L"";
}

// The size counted includes the terminator, which the resize drops: L"ab" gives size 3 and a
// 2-byte result.
std::string toUtf8(const wchar_t* text)
{
    if (!text || !*text) {
        return {};
    }
    int size = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    std::string narrow(static_cast<size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, -1, narrow.data(), size, nullptr, nullptr);
    narrow.resize(static_cast<size_t>(size) - 1);
    return narrow;
}

// Writes two lowercase digits per byte, high nibble first; the byte 200 becomes "c8".
std::string toHex(const std::string& bytes)
{
    static const char* digits = "0123456789abcdef";
    std::string hex;
    for (unsigned char byte : bytes) {
        hex += digits[byte >> 4];
        hex += digits[byte & 15];
    }
    return hex;
}

// With an origin, the rectangle {10, 20, 310, 220} records as "window 10 20 300 200"; without one,
// it records as "client 300 200".
void recordRect(const char* what, const RECT& rect, bool withOrigin)
{
    char line[128];
    if (withOrigin) {
        std::snprintf(line, sizeof(line), "%s %ld %ld %ld %ld", what, rect.left, rect.top, rect.right - rect.left,
                      rect.bottom - rect.top);
    } else {
        std::snprintf(line, sizeof(line), "%s %ld %ld", what, rect.right - rect.left, rect.bottom - rect.top);
    }
    recorder.record(line);
}

// Hands the first frame after the callback was set to it, then drops it.
void frameRendered(CvView* view)
{
    // "frame" is recorded for every frame, even when no callback is waiting.
    recorder.record("frame");
    CvEngine* engine = view->controller->engine.get();
    if (!engine || !engine->frameCallback) {
        return;
    }
    // The callback is cleared before it is called, so a callback that sets a new one keeps it, and
    // a nested frame cannot call it twice.
    CvFrameCallback callback = engine->frameCallback;
    void* data = engine->frameCallbackData;
    engine->frameCallback = nullptr;
    engine->frameCallbackData = nullptr;

    // This is the window the view ends up in; before reparenting it is the holder.
    HWND topLevel = GetAncestor(view->window, GA_ROOT);
    RECT window{};
    RECT client{};
    GetWindowRect(topLevel, &window);
    GetClientRect(topLevel, &client);
    recorder.record("frame-callback");
    recordRect("window", window, true);
    recordRect("client", client, false);
    callback(data);

    // The flag is set only after a callback has been delivered. The shrink and close switches
    // therefore act once, on the first delivered frame.
    bool first = !engine->firstFrameDelivered;
    engine->firstFrameDelivered = true;
    if (first && environmentVariable("CORVALIND_TEST_ENGINE_SHRINK_AFTER_FIRST_FRAME") == "1") {
        // Shrinking to 1x1 and recording the resulting client area shows whatever minimum size the
        // host enforces.
        SetWindowPos(topLevel, nullptr, 0, 0, 1, 1, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        GetClientRect(topLevel, &client);
        recordRect("shrunk-client", client, false);
    }
    if (first && environmentVariable("CORVALIND_TEST_ENGINE_CLOSE_AFTER_FIRST_FRAME") == "1") {
        // Posting rather than sending means the close happens after this callback returns, when
        // the host's loop dispatches it.
        PostMessageW(topLevel, WM_CLOSE, 0, 0);
    }
}

void paintView(HWND window, HDC dc)
{
    RECT rect{};
    GetClientRect(window, &rect);
    HBRUSH brush = CreateSolidBrush(RGB(0x20, 0x60, 0xa0));
    FillRect(dc, &rect, brush);
    DeleteObject(brush);
}

// Renders into memory, as an engine does, so a view inside a hidden window has frames too.
void renderFrame(CvView* view)
{
    HDC screen = GetDC(view->window);
    HDC memory = CreateCompatibleDC(screen);
    RECT rect{};
    GetClientRect(view->window, &rect);
    // The bitmap is at least 1 pixel each way, even for a view with an empty client area.
    HBITMAP bitmap = CreateCompatibleBitmap(screen, rect.right > 0 ? rect.right : 1, rect.bottom > 0 ? rect.bottom : 1);
    // The previous object is restored before the bitmap is deleted, because GDI must not delete a
    // bitmap that is still selected into a DC.
    HGDIOBJ previous = SelectObject(memory, bitmap);
    paintView(view->window, memory);
    SelectObject(memory, previous);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(view->window, screen);
    frameRendered(view);
}

LRESULT CALLBACK viewProcedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    // The view pointer is null until makeView stores it, so messages during creation render no
    // frame.
    auto* view = reinterpret_cast<CvView*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    switch (message) {
    case kRenderFrame:
        if (view) {
            renderFrame(view);
        }
        return 0;
    // A real paint counts as a frame as well, so a visible view also delivers the frame callback.
    case WM_PAINT: {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(window, &paint);
        paintView(window, dc);
        EndPaint(window, &paint);
        if (view) {
            frameRendered(view);
        }
        return 0;
    }
    default:
        return DefWindowProcW(window, message, wparam, lparam);
    }
}

// Returns the module that contains viewProcedure, whichever binary that is. The refcount stays
// unchanged, so nothing has to be freed.
HINSTANCE thisModule()
{
    HMODULE module = nullptr;
    GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<LPCWSTR>(&viewProcedure), &module);
    return module;
}

// The flag is set before registering, and registration results are not checked, so registration is
// attempted at most once per process.
void registerClasses()
{
    static bool registered = false;
    if (registered) {
        return;
    }
    registered = true;
    WNDCLASSW viewClass{};
    viewClass.lpfnWndProc = viewProcedure;
    viewClass.hInstance = thisModule();
    viewClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    viewClass.lpszClassName = kViewClass;
    RegisterClassW(&viewClass);
    WNDCLASSW holderClass{};
    holderClass.lpfnWndProc = DefWindowProcW;
    holderClass.hInstance = thisModule();
    holderClass.lpszClassName = kHolderClass;
    RegisterClassW(&holderClass);
}

// Records the project fields in a fixed order. project is read without a null check, so it must
// not be null. Entry arguments are hex-encoded so that any byte fits on one log line.
void recordProject(int width, int height, const CvEngineProject* project)
{
    recorder.record("create " + std::to_string(width) + "x" + std::to_string(height));
    recorder.record("assets " + toUtf8(project->assets_path));
    recorder.record("icu-data " + toUtf8(project->icu_data_path));
    recorder.record("app-library " + toUtf8(project->app_library_path));
    recorder.record(std::string("entry-point ") + (project->entry_point ? project->entry_point : ""));
    for (size_t i = 0; i < project->entry_argument_count; ++i) {
        recorder.record("argument " + toHex(project->entry_arguments[i]));
    }
    char options[96];
    std::snprintf(options, sizeof(options), "options %d %d %d %d %d", project->options[0], project->options[1],
                  project->options[2], project->options[3], project->option_flag ? 1 : 0);
    recorder.record(options);
}

// The holder is made first so the view can be a child from the start. If the view cannot be made,
// the holder is destroyed and null is returned.
std::unique_ptr<CvView> makeView(CvViewController* controller, int width, int height)
{
    registerClasses();
    auto view = std::make_unique<CvView>();
    view->controller = controller;
    // The view is a child from the start; the host moves it into its own window.
    view->holder = CreateWindowExW(0, kHolderClass, L"", WS_POPUP, 0, 0, width, height, nullptr, nullptr, thisModule(), nullptr);
    view->window = CreateWindowExW(0, kViewClass, L"", WS_CHILD | WS_VISIBLE, 0, 0, width, height, view->holder, nullptr,
                                   thisModule(), nullptr);
    if (!view->window) {
        DestroyWindow(view->holder);
        return nullptr;
    }
    // The view pointer is stored only after creation, so creation-time messages see null.
    SetWindowLongPtrW(view->window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(view.get()));
    return view;
}

} // namespace

extern "C" {

// Always returns a controller, even on failure; the caller reads error to find out why. An
// "engine" failure leaves both engine and view null, while a "view" failure leaves an engine with
// no view. A failure set to an empty string overrides the environment variable and means no
// failure.
CvViewController* cv_view_controller_create(int width, int height, const CvEngineProject* project)
{
    std::wstring log = wideEnvironmentVariable(L"CORVALIND_TEST_ENGINE_LOG");
    if (!log.empty()) {
        recorder.setLogFile(log);
    }
    recordProject(width, height, project);

    std::string failure = settings.failure ? *settings.failure : environmentVariable("CORVALIND_TEST_ENGINE_FAIL");
    auto* controller = new CvViewController;
    // Inserted before the failure checks, so failed controllers are tracked too until destroyed.
    // cv_test_engine_render_frames skips them because they have no view.
    liveControllers.insert(controller);
    if (failure == "engine") {
        controller->error = "the test engine was told to fail";
        recorder.record("create-failed engine");
        return controller;
    }
    controller->engine = std::make_unique<CvEngine>();
    if (failure == "view") {
        controller->error = "the test engine was told to fail its view";
        recorder.record("create-failed view");
        return controller;
    }
    controller->view = makeView(controller, width, height);
    if (!controller->view) {
        controller->error = "the view's window could not be made";
        recorder.record("create-failed view");
        return controller;
    }
    lastViewWindow = controller->view->window;
    return controller;
}

void cv_view_controller_destroy(CvViewController* controller)
{
    if (!controller) {
        return;
    }
    // Setting ending first makes cv_view_controller_handle_top_level_message refuse the host
    // messages that the window destruction below triggers.
    controller->ending = true;
    recorder.record("destroy");
    if (controller->engine) {
        // Destroy callbacks run in the map's order, sorted by plugin name, before any window goes
        // away.
        for (auto& [name, registrar] : controller->engine->registrars) {
            if (registrar->destroyed) {
                registrar->destroyed(registrar->destroyedData);
            }
        }
    }
    if (controller->view) {
        // Cleared only if it still names this controller's window, so a newer view's window
        // survives.
        if (lastViewWindow == controller->view->window) {
            lastViewWindow = nullptr;
        }
        // Tells the host's window, as any child does, so it sees messages while we end.
        DestroyWindow(controller->view->window);
        DestroyWindow(controller->view->holder);
    }
    liveControllers.erase(controller);
    delete controller;
}

CvEngine* cv_view_controller_get_engine(CvViewController* controller)
{
    return controller ? controller->engine.get() : nullptr;
}

CvView* cv_view_controller_get_view(CvViewController* controller)
{
    return controller ? controller->view.get() : nullptr;
}

const char* cv_view_controller_error(CvViewController* controller)
{
    return controller ? controller->error.c_str() : "";
}

void cv_view_controller_force_redraw(CvViewController* controller)
{
    // Recorded even without a view. The frame is posted, so it renders when the message loop
    // dispatches it rather than inside this call.
    recorder.record("force-redraw");
    if (controller && controller->view) {
        PostMessageW(controller->view->window, kRenderFrame, 0, 0);
    }
}

void* cv_view_get_native_window(CvView* view)
{
    return view ? view->window : nullptr;
}

void cv_engine_set_next_frame_callback(CvEngine* engine, CvFrameCallback callback, void* user_data)
{
    // Recorded even for a null engine. A second call replaces any callback still waiting.
    recorder.record("frame-callback-set");
    if (engine) {
        engine->frameCallback = callback;
        engine->frameCallbackData = user_data;
    }
}

void cv_engine_reload_system_fonts(CvEngine* engine)
{
    recorder.record(engine ? "reload-fonts" : "reload-fonts-without-engine");
}

CvPluginRegistrar* cv_engine_get_registrar(CvEngine* engine, const char* plugin_name)
{
    // plugin_name is joined to a std::string directly, so it must not be null. Repeated calls with
    // the same name return the same registrar.
    recorder.record(std::string("registrar ") + plugin_name);
    if (!engine) {
        return nullptr;
    }
    std::unique_ptr<CvPluginRegistrar>& registrar = engine->registrars[plugin_name];
    if (!registrar) {
        registrar = std::make_unique<CvPluginRegistrar>();
        registrar->name = plugin_name;
        registrar->messenger.registrar = registrar.get();
    }
    return registrar.get();
}

CvMessenger* cv_registrar_get_messenger(CvPluginRegistrar* registrar)
{
    recorder.record("messenger " + (registrar ? registrar->name : std::string("(none)")));
    return registrar ? &registrar->messenger : nullptr;
}

void cv_registrar_set_destroy_callback(CvPluginRegistrar* registrar, CvRegistrarDestroyed callback, void* user_data)
{
    if (registrar) {
        registrar->destroyed = callback;
        registrar->destroyedData = user_data;
    }
}

void cv_messenger_set_handler(CvMessenger* messenger, const char* channel, CvMessageHandler handler, void* user_data)
{
    if (!messenger) {
        return;
    }
    if (handler) {
        // Setting a handler again replaces it; a null handler removes the channel.
        messenger->handlers[channel] = {handler, user_data};
    } else {
        messenger->handlers.erase(channel);
    }
}

// No app runs on this engine, so no message has a handler to reach.
void cv_messenger_send(CvMessenger*, const char*, const uint8_t*, size_t) {}

void cv_reply_success(CvReply* reply, const uint8_t*, size_t)
{
    delete reply;
}

void cv_reply_error(CvReply* reply, const char*, const char*)
{
    delete reply;
}

void cv_view_controller_set_parent_window(CvViewController* controller, HWND parent)
{
    wchar_t title[128] = L"";
    // At most 127 characters of the title are recorded.
    GetWindowTextW(parent, title, 128);
    recorder.record("parent-window " + toUtf8(title));
    // Plain Win32 is this engine's toolkit.
    if (controller && controller->view) {
        // This moves the view out of its holder and into the host's window.
        SetParent(controller->view->window, parent);
    }
}

// Returns true only for messages listed as consumed, writing the configured result. It refuses
// every message once ending is set. The DPI recorded is the high word of wparam, so
// MAKEWPARAM(144, 144) records "dpi-changed 144".
bool cv_view_controller_handle_top_level_message(CvViewController* controller, HWND, UINT message, WPARAM wparam, LPARAM,
                                                 LRESULT* result)
{
    if (!controller) {
        return false;
    }
    if (controller->ending) {
        recorder.record("message-to-dying-controller");
        return false;
    }
    if (message == WM_SHOWWINDOW && wparam) {
        recorder.record("shown");
    }
    if (message == WM_DPICHANGED) {
        recorder.record("dpi-changed " + std::to_string(HIWORD(wparam)));
    }
    auto consumed = settings.consumed.find(message);
    if (consumed == settings.consumed.end()) {
        return false;
    }
    recorder.record("consumed " + std::to_string(message));
    *result = consumed->second;
    return true;
}

UINT cv_get_dpi_for_monitor(HMONITOR monitor)
{
    UINT dpiX = 0;
    UINT dpiY = 0;
    // Falls back to 96 if the query fails or reports 0; otherwise the horizontal value is
    // returned.
    if (FAILED(GetDpiForMonitor(monitor, MDT_EFFECTIVE_DPI, &dpiX, &dpiY)) || dpiX == 0) {
        return 96;
    }
    return dpiX;
}

void cv_resync_output_streams(void)
{
    recorder.record("resync-output-streams");
}

// Clears the events and settings only; live controllers, the last view window and the log file
// stay as they are.
void cv_test_engine_reset(void)
{
    recorder.clear();
    settings = Settings{};
}

void cv_test_engine_fail_creation(const char* what)
{
    // A null value stores an empty failure, which still overrides the environment variable and
    // means no failure.
    settings.failure = what ? std::string(what) : std::string();
}

void cv_test_engine_consume_message(UINT message, LRESULT result)
{
    settings.consumed[message] = result;
}

void cv_test_engine_render_frames(void)
{
    // The loop runs over a copy, so changes made to liveControllers from a frame callback do not
    // invalidate it.
    std::set<CvViewController*> controllers = liveControllers;
    for (CvViewController* controller : controllers) {
        if (controller->view) {
            renderFrame(controller->view.get());
        }
    }
}

HWND cv_test_engine_last_view_window(void)
{
    return lastViewWindow;
}

size_t cv_test_engine_event_count(void)
{
    return recorder.events().size();
}

const char* cv_test_engine_event(size_t index)
{
    // An index out of range gives an empty string. The returned pointer is valid only until the
    // recorder next changes.
    return index < recorder.events().size() ? recorder.events()[index].c_str() : "";
}

} // extern "C"
