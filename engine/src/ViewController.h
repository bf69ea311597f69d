#pragma once

#include <memory>
#include <string>

namespace cv::engine {
class Engine;
class EngineView;
}

// Owns the engine and its view. The view goes first, taking the app's widgets with it,
// then the engine and its plugins.
struct CvViewController {
    std::unique_ptr<cv::engine::EngineView> view;
    std::unique_ptr<cv::engine::Engine> engine;
    std::string error;

    CvViewController();
    ~CvViewController();
};
