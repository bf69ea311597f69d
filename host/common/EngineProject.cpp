#include "EngineProject.h"

EngineDescription::EngineDescription(const EngineProject& project) {
    arguments_.reserve(project.entry_arguments.size());
    for (const std::string& argument : project.entry_arguments) {
        arguments_.push_back(argument.c_str());
    }
    description_.assets_path = project.assets_path.c_str();
    description_.icu_data_path = project.icu_data_path.c_str();
    description_.app_library_path = project.app_library_path.c_str();
    description_.entry_point = project.entry_point.empty() ? nullptr : project.entry_point.c_str();
    description_.entry_arguments = arguments_.empty() ? nullptr : arguments_.data();
    description_.entry_argument_count = arguments_.size();
    for (size_t i = 0; i < project.options.size(); ++i) {
        description_.options[i] = project.options[i];
    }
    description_.option_flag = project.option_flag;
}
