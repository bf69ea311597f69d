#pragma once

// Marks the engine's app-facing C++ interface, the one part besides the C API that
// the engine library exports.
#if defined(_WIN32)
#if defined(CV_ENGINE_BUILDING)
#define CV_ENGINE_EXPORT __declspec(dllexport)
#else
#define CV_ENGINE_EXPORT __declspec(dllimport)
#endif
#else
#define CV_ENGINE_EXPORT __attribute__((visibility("default")))
#endif
