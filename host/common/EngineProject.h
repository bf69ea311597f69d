#pragma once

#include <corvalind/engine/engine.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// What a host tells the UI engine about its files and its start. The same for the
// Windows program and the Linux runner; paths are in the engine's path characters
// (wide on Windows, UTF-8 elsewhere).
struct EngineProject {
    using Path = std::basic_string<CvPathChar>;

    Path assetsPath;
    Path icuDataPath;
    Path appLibraryPath;
    // Empty: the engine's default entry point.
    std::string entryPoint;
    // UTF-8, handed to the app's entry point.
    std::vector<std::string> entryArguments;
    // Zero keeps the engine's default for each.
    std::array<int32_t, 4> options{};
    bool optionFlag = false;
};

// The engine's C description of a project. It points into the project, which must
// outlive it; the engine copies what it needs when it is created from it.
class EngineDescription {
public:
    explicit EngineDescription(const EngineProject& project);
    EngineDescription(const EngineDescription&) = delete;
    EngineDescription& operator=(const EngineDescription&) = delete;

    const CvEngineProject* get() const { return &description_; }

private:
    std::vector<const char*> arguments_;
    CvEngineProject description_{};
};
