#pragma once

#include <corvalind/cloud/AuthClient.h>
#include <corvalind/cloud/CoreClient.h>
#include <corvalind/cloud/DocumentClient.h>
#include <corvalind/engine/TimerSource.h>

namespace briefing {

// What the app's code reaches outside itself: the three cloud clients of the default
// app and the timers. Tests hand in fakes and a virtual clock.
struct AppServices {
    cv::cloud::CoreClient& core;
    cv::cloud::AuthClient& auth;
    cv::cloud::DocumentClient& documents;
    cv::engine::TimerSource& timers;
};

} // namespace briefing
