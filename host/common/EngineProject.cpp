/*
 * Builds the engine's C description from an EngineProject, with every string field pointing at the
 * project's own storage and the entry arguments gathered as a pointer array held in arguments_.
 */
#include "EngineProject.h"

EngineDescription::EngineDescription(const EngineProject& project)
{
    arguments_.reserve(project.entryArguments.size());
    for (const std::string& argument : project.entryArguments) {
        arguments_.push_back(argument.c_str());
    }
    description_.assets_path = project.assetsPath.c_str();
    description_.icu_data_path = project.icuDataPath.c_str();
    description_.app_library_path = project.appLibraryPath.c_str();
    // An empty entry point and an empty argument list go to the engine as null rather than as an
    // empty string or array.
    description_.entry_point = project.entryPoint.empty() ? nullptr : project.entryPoint.c_str();
    description_.entry_arguments = arguments_.empty() ? nullptr : arguments_.data();
    description_.entry_argument_count = arguments_.size();
    for (size_t i = 0; i < project.options.size(); ++i) {
        description_.options[i] = project.options[i];
    }
    description_.option_flag = project.optionFlag;
}
