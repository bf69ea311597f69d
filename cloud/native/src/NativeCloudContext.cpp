/*
 * Keeps one shared context per messenger in a process-wide map. It counts acquire and release
 * calls so that each entry lives while a plugin holds it, and it keeps the halves' initializers in
 * the order they were added.
 */
#include "NativeCloudContext.h"

#include <map>
#include <memory>

namespace cv::cloud::native {

namespace {
std::map<CvMessenger*, std::unique_ptr<NativeCloudContext>>& contexts()
{
    static std::map<CvMessenger*, std::unique_ptr<NativeCloudContext>> all;
    return all;
}
} // namespace

NativeCloudContext& NativeCloudContext::acquire(CvMessenger* messenger)
{
    auto& all = contexts();
    auto it = all.find(messenger);
    if (it == all.end())
        it = all.emplace(messenger, std::make_unique<NativeCloudContext>()).first;
    ++it->second->users_;
    return *it->second;
}

void NativeCloudContext::release(CvMessenger* messenger)
{
    auto& all = contexts();
    auto it = all.find(messenger);
    // Releasing an unknown messenger does nothing. The context is destroyed when its count reaches
    // zero.
    if (it != all.end() && --it->second->users_ <= 0)
        all.erase(it);
}

void NativeCloudContext::addInitializer(QString pluginName, Initializer initializer)
{
    initializers_.emplace_back(std::move(pluginName), std::move(initializer));
}

void NativeCloudContext::removeInitializer(const QString& pluginName)
{
    // Removes every entry with that name, duplicates included.
    std::erase_if(initializers_, [&](const auto& entry) { return entry.first == pluginName; });
}

} // namespace cv::cloud::native
