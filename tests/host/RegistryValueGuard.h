#pragma once

#include <windows.h>

#include <string>
#include <vector>

// Changes one value under HKEY_CURRENT_USER for a test and puts back what was there.
class RegistryValueGuard {
public:
    RegistryValueGuard(std::wstring key, std::wstring name);
    ~RegistryValueGuard();

    RegistryValueGuard(const RegistryValueGuard&) = delete;
    RegistryValueGuard& operator=(const RegistryValueGuard&) = delete;

    void setDword(DWORD value);
    void set(DWORD type, const void* data, DWORD size);
    void remove();

private:
    std::wstring key_;
    std::wstring name_;
    bool existed_ = false;
    DWORD type_ = 0;
    std::vector<BYTE> data_;
};
