/*
 * Records one value under HKEY_CURRENT_USER when constructed and brings it back when destroyed,
 * asking first for its size and then for its type and bytes. setDword, set and remove change the
 * value in between. The destructor writes the saved type and bytes back, or deletes the value when
 * none could be read.
 */
#include "RegistryValueGuard.h"

RegistryValueGuard::RegistryValueGuard(std::wstring key, std::wstring name) : key_(std::move(key)), name_(std::move(name))
{
    DWORD size = 0;
    if (RegGetValueW(HKEY_CURRENT_USER, key_.c_str(), name_.c_str(), RRF_RT_ANY, &type_, nullptr, &size) == ERROR_SUCCESS) {
        data_.resize(size);
        existed_ = RegGetValueW(HKEY_CURRENT_USER, key_.c_str(), name_.c_str(), RRF_RT_ANY, &type_, data_.data(), &size)
                   == ERROR_SUCCESS;
    }
}

RegistryValueGuard::~RegistryValueGuard()
{
    // A value that was absent, or whose second read failed, counts as absent and is deleted.
    if (existed_) {
        set(type_, data_.data(), static_cast<DWORD>(data_.size()));
    } else {
        remove();
    }
}

void RegistryValueGuard::setDword(DWORD value)
{
    set(REG_DWORD, &value, sizeof(value));
}

void RegistryValueGuard::set(DWORD type, const void* data, DWORD size)
{
    RegSetKeyValueW(HKEY_CURRENT_USER, key_.c_str(), name_.c_str(), type, data, size);
}

void RegistryValueGuard::remove()
{
    RegDeleteKeyValueW(HKEY_CURRENT_USER, key_.c_str(), name_.c_str());
}
