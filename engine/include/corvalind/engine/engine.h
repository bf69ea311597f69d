/*
 * The UI engine's host- and plugin-facing C interface.
 *
 * Hosts and plugins see only opaque handles and plain C types, so neither side
 * depends on a C++ type of the other; whoever creates a handle destroys it.
 * Every function must be called on the thread that runs the host's event loop.
 */
#ifndef CORVALIND_ENGINE_ENGINE_H
#define CORVALIND_ENGINE_ENGINE_H

#include <stdbool.h>
#include <stddef.h>
#include <stdint.h>

#if defined(_WIN32)
#include <windows.h>
#endif

#if defined(_WIN32)
#if defined(CV_ENGINE_BUILDING)
#define CV_ENGINE_API __declspec(dllexport)
#else
#define CV_ENGINE_API __declspec(dllimport)
#endif
#else
#define CV_ENGINE_API __attribute__((visibility("default")))
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* Paths are wide strings on Windows and UTF-8 elsewhere. */
#if defined(_WIN32)
typedef wchar_t CvPathChar;
#else
typedef char CvPathChar;
#endif

/* Name of the entry point an app library exports when the project names none. */
#define CV_DEFAULT_ENTRY_POINT "corvalind_app_main"

/* Signature of an app library's entry point. */
typedef void (*CvAppEntryPoint)(void);

/*
 * What a host tells the engine about its files and its start. Relative paths are
 * resolved against the folder of the running executable, never the current directory.
 * The engine copies everything it needs; the host may free the strings afterwards.
 */
typedef struct CvEngineProject {
    /*
     * Accepted and not read: the app's images are resources inside its library, and the
     * toolkit carries its own Unicode data, so neither a folder nor a file is needed.
     */
    const CvPathChar* assets_path;
    const CvPathChar* icu_data_path;
    const CvPathChar* app_library_path;
    /* NULL or empty: CV_DEFAULT_ENTRY_POINT. */
    const char* entry_point;
    /* UTF-8 arguments handed to the app's entry point. */
    const char* const* entry_arguments;
    size_t entry_argument_count;
    /* Engine tunables; zero selects the engine's default for each. */
    int32_t options[4];
    bool option_flag;
} CvEngineProject;

typedef struct CvViewController CvViewController;
typedef struct CvEngine CvEngine;
typedef struct CvView CvView;
typedef struct CvPluginRegistrar CvPluginRegistrar;
typedef struct CvMessenger CvMessenger;
typedef struct CvReply CvReply;

/*
 * Creates a view controller holding an engine started from the project and a view
 * of the given size in device pixels, the unit of a window's client area (on Windows,
 * what GetClientRect gives a per-monitor DPI-aware host); the engine lays the view out
 * in the toolkit's scaled units. Never NULL: when the engine or the view cannot be
 * made, the corresponding getter returns NULL and cv_view_controller_error tells why.
 * The app's entry point runs from the event loop after this returns, so plugins
 * registered right away see its first message.
 */
CV_ENGINE_API CvViewController* cv_view_controller_create(int width, int height, const CvEngineProject* project);
/* Removes the view and its window and ends the engine. NULL is ignored. */
CV_ENGINE_API void cv_view_controller_destroy(CvViewController* controller);
CV_ENGINE_API CvEngine* cv_view_controller_get_engine(CvViewController* controller);
CV_ENGINE_API CvView* cv_view_controller_get_view(CvViewController* controller);
/* Why the engine or view is missing, as UTF-8; empty when both exist. Owned by the controller. */
CV_ENGINE_API const char* cv_view_controller_error(CvViewController* controller);
/* Asks the engine to produce a frame of the view. */
CV_ENGINE_API void cv_view_controller_force_redraw(CvViewController* controller);

/*
 * The view's native window: an HWND on Windows; on Linux the QWidget* of the view,
 * which the host reparents into its own top-level window.
 */
CV_ENGINE_API void* cv_view_get_native_window(CvView* view);

/*
 * Called once, with user_data, after the engine's next frame: painted, or, while the
 * view's window is hidden, laid out and ready to be painted once, on screen, when the
 * host shows the window.
 */
typedef void (*CvFrameCallback)(void* user_data);
CV_ENGINE_API void cv_engine_set_next_frame_callback(CvEngine* engine, CvFrameCallback callback, void* user_data);
/* Makes the engine take up the fonts installed now. */
CV_ENGINE_API void cv_engine_reload_system_fonts(CvEngine* engine);

/* The registrar for a plugin name; the same handle for the same name. Owned by the engine. */
CV_ENGINE_API CvPluginRegistrar* cv_engine_get_registrar(CvEngine* engine, const char* plugin_name);
CV_ENGINE_API CvMessenger* cv_registrar_get_messenger(CvPluginRegistrar* registrar);
/* Called once with user_data when the engine ends, so a plugin can free its state. */
typedef void (*CvRegistrarDestroyed)(void* user_data);
CV_ENGINE_API void cv_registrar_set_destroy_callback(CvPluginRegistrar* registrar, CvRegistrarDestroyed callback,
                                                     void* user_data);
/*
 * Called once, with user_data, on a turn of the event loop after the view's first frame
 * has been painted on screen (on the next turn when it has been already): for a plugin's
 * work that the first screen does not wait for. Not called when the engine ends first,
 * nor for as long as the view is never shown.
 */
CV_ENGINE_API void cv_registrar_set_first_frame_callback(CvPluginRegistrar* registrar, CvFrameCallback callback, void* user_data);

/*
 * Channel messages are opaque bytes (the cloud clients use CBOR). A handler receives
 * each message with a reply handle that it must complete exactly once, now or later,
 * with cv_reply_success or cv_reply_error; completing frees the handle. A reply
 * completed after the engine has ended is dropped.
 */
typedef void (*CvMessageHandler)(void* user_data, const uint8_t* message, size_t length, CvReply* reply);
/* Installs (or, with a NULL handler, removes) the one handler of a channel. */
CV_ENGINE_API void cv_messenger_set_handler(CvMessenger* messenger, const char* channel, CvMessageHandler handler,
                                            void* user_data);
CV_ENGINE_API void cv_reply_success(CvReply* reply, const uint8_t* data, size_t length);
/* message may be NULL: an error without a message. Both strings are UTF-8. */
CV_ENGINE_API void cv_reply_error(CvReply* reply, const char* code, const char* message);

/*
 * Sends a message from a plugin to the app on a channel; there is no reply. The app's
 * handler for the channel receives it on a later turn of the event loop, in the order
 * in which the plugins sent messages and completed replies. A message that finds no
 * app handler for its channel when it arrives is dropped.
 */
CV_ENGINE_API void cv_messenger_send(CvMessenger* messenger, const char* channel, const uint8_t* message, size_t length);

#if defined(_WIN32)
/*
 * Makes the view's window a child of the host's window through the engine's toolkit,
 * which from then on places the view relative to parent and scales it for parent's
 * monitor. A host calls it once, before it places the view's native window in its
 * client area.
 */
CV_ENGINE_API void cv_view_controller_set_parent_window(CvViewController* controller, HWND parent);
/*
 * Offers a message of the host's top-level window to the engine. Returns true when
 * the engine consumed it; *result then holds the value to return for it. The engine
 * follows WM_DPICHANGED and WM_MOVE here, which Windows sends only to top-level
 * windows, and leaves them to the host.
 */
CV_ENGINE_API bool cv_view_controller_handle_top_level_message(CvViewController* controller, HWND window, UINT message,
                                                               WPARAM wparam, LPARAM lparam, LRESULT* result);
/* The dots per inch of a monitor. */
CV_ENGINE_API UINT cv_get_dpi_for_monitor(HMONITOR monitor);
/* Reconnects the engine's output streams after the host has opened a console. */
CV_ENGINE_API void cv_resync_output_streams(void);
#endif

#ifdef __cplusplus
}
#endif

#endif /* CORVALIND_ENGINE_ENGINE_H */
