/*
 * What the host's tests ask of the Win32 test engine beyond the engine's C interface.
 *
 * The engine records what the host does to it as events, one line of text each, in
 * order: in memory for tests in the same process, and appended to the file named by
 * CORVALIND_TEST_ENGINE_LOG for tests that run the whole program. environmentVariable
 * variables that only this engine reads:
 *   CORVALIND_TEST_ENGINE_LOG=<file>         append every event to the file
 *   CORVALIND_TEST_ENGINE_FAIL=engine|view   make view controllers without it
 *   CORVALIND_TEST_ENGINE_SHRINK_AFTER_FIRST_FRAME=1
 *                                            after the first frame, size the top-level window
 *                                            to 1 by 1 and record its client area then
 *   CORVALIND_TEST_ENGINE_CLOSE_AFTER_FIRST_FRAME=1
 *                                            close the top-level window after the first frame
 *
 * Events:
 *   create <width>x<height>, assets <path>, icu-data <path>, app-library <path>,
 *   entry-point <name>, argument <UTF-8 bytes in hex>, options <o0> <o1> <o2> <o3> <flag>,
 *   create-failed engine|view, registrar <name>, messenger <name>, force-redraw,
 *   frame-callback-set, frame (every frame rendered), frame-callback (the callback is
 *   called; then the top-level window as it is: window <x> <y> <width> <height> and
 *   client <width> <height>; with the shrink above, shrunk-client <width> <height>),
 *   parent-window <title of the window the view was made a child of>,
 *   shown, dpi-changed <dpi>, consumed <message>, reload-fonts, reload-fonts-without-engine,
 *   message-to-dying-controller, destroy, resync-output-streams
 */
#ifndef CORVALIND_TESTS_HOST_TEST_ENGINE_CONTROL_H
#define CORVALIND_TESTS_HOST_TEST_ENGINE_CONTROL_H

#include <corvalind/engine/engine.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Forgets the events and every setting below. */
CV_ENGINE_API void cv_test_engine_reset(void);
/* "engine", "view" or NULL: what the next view controllers are made without. */
CV_ENGINE_API void cv_test_engine_fail_creation(const char* what);
/* The engine consumes every top-level message of this kind, answering result. */
CV_ENGINE_API void cv_test_engine_consume_message(UINT message, LRESULT result);
/* Renders a frame of every live view now, as a redraw would. */
CV_ENGINE_API void cv_test_engine_render_frames(void);
/* The child window of the most recently made view, or NULL. */
CV_ENGINE_API HWND cv_test_engine_last_view_window(void);

CV_ENGINE_API size_t cv_test_engine_event_count(void);
CV_ENGINE_API const char* cv_test_engine_event(size_t index);

#ifdef __cplusplus
}
#endif

#endif
