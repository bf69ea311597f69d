#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// What the host tells the UI engine about its files and its start.
struct EngineProject {
    std::wstring assets_path;
    std::wstring icu_data_path;
    std::wstring app_library_path;
    // Empty: the engine's default entry point.
    std::string entry_point;
    // UTF-8, handed to the app's entry point.
    std::vector<std::string> entry_arguments;
    // Zero keeps the engine's default for each.
    std::array<int32_t, 4> options{};
    bool option_flag = false;
};
