#pragma once

#include <corvalind/engine/engine.h>

#include <string>

namespace cv::engine {
class Messenger;
}

// What a plugin receives at registration: the engine's messenger and a hook for the
// engine's end.
struct CvPluginRegistrar {
    std::string pluginName;
    cv::engine::Messenger* messenger = nullptr;
    CvRegistrarDestroyed onDestroyed = nullptr;
    void* destroyedUserData = nullptr;
};
