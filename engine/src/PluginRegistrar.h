#pragma once

#include <corvalind/engine/engine.h>

#include <string>

namespace cv::engine {
class Engine;
class Messenger;
} // namespace cv::engine

// What a plugin receives at registration: the engine's messenger and hooks for the
// first frame on screen and the engine's end.
struct CvPluginRegistrar {
    std::string pluginName;
    cv::engine::Engine* engine = nullptr;
    cv::engine::Messenger* messenger = nullptr;
    CvRegistrarDestroyed onDestroyed = nullptr;
    void* destroyedUserData = nullptr;
};
