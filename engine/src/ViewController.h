#pragma once

#include <memory>
#include <string>

namespace cv::engine {
class Engine;
class EngineView;
} // namespace cv::engine
#if defined(_WIN32)
class QWindow;
#endif

// Owns the engine and its view. The view goes first, taking the app's widgets with it,
// then the engine and its plugins.
struct CvViewController {
#if defined(_WIN32)
    // The host's window as the toolkit sees it: the parent of the view's window, so it
    // goes after the view.
    std::unique_ptr<QWindow> hostWindow;
#endif
    std::unique_ptr<cv::engine::EngineView> view;
    std::unique_ptr<cv::engine::Engine> engine;
    std::string error;

    CvViewController();
    ~CvViewController();
};
