// Reads the resources back from the built Corvalind.exe.
#include "HostUtilities.h"
#include "ProgramRun.h"

#include <gtest/gtest.h>

#include <windows.h>
#include <winver.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// The built program is expected next to the test program.
std::wstring programPath()
{
    return testProgramFolder() + L"Corvalind.exe";
}

#pragma pack(push, 2)
// Packed to 2 so that the structs match the group-icon resource's own layout: a 6-byte header and
// 14-byte entries with no padding.
struct IconGroupHeader {
    WORD reserved;
    WORD type;
    WORD count;
};
struct IconGroupEntry {
    BYTE width;
    BYTE height;
    BYTE colours;
    BYTE reserved;
    WORD planes;
    WORD bitCount;
    DWORD bytes;
    WORD id;
};
#pragma pack(pop)

class ProgramResources : public testing::Test {
protected:
    void SetUp() override
    {
        // Loaded only as data and as an image resource, so the program's resources can be read
        // without running any of its code.
        module_ = LoadLibraryExW(programPath().c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
        ASSERT_NE(module_, nullptr);
    }
    // FreeLibrary runs only if SetUp loaded the module; a failed ASSERT there leaves module_ null.
    void TearDown() override
    {
        if (module_) {
            FreeLibrary(module_);
        }
    }

    // Returns a copy of the resource's bytes, or an empty vector when the module has no such
    // resource.
    std::vector<BYTE> resource(LPCWSTR name, LPCWSTR type)
    {
        HRSRC found = FindResourceW(module_, name, type);
        if (!found) {
            return {};
        }
        const auto* data = static_cast<const BYTE*>(LockResource(LoadResource(module_, found)));
        return std::vector<BYTE>(data, data + SizeofResource(module_, found));
    }

    HMODULE module_ = nullptr;
};

TEST_F(ProgramResources, IconGroup101HoldsOnePngImageOf48By48At32Bits)
{
    std::vector<BYTE> group = resource(MAKEINTRESOURCEW(101), RT_GROUP_ICON);
    // At least 6 + 14 = 20 bytes: one header and one entry.
    ASSERT_GE(group.size(), sizeof(IconGroupHeader) + sizeof(IconGroupEntry));
    IconGroupHeader header;
    std::memcpy(&header, group.data(), sizeof(header));
    // Type 1 marks icons; 2 would mark cursors.
    EXPECT_EQ(header.type, 1);
    ASSERT_EQ(header.count, 1);
    IconGroupEntry entry;
    std::memcpy(&entry, group.data() + sizeof(header), sizeof(entry));
    EXPECT_EQ(entry.width, 48);
    EXPECT_EQ(entry.height, 48);
    EXPECT_EQ(entry.bitCount, 32);

    // The entry's id names the RT_ICON resource that holds the image, whose size must equal the
    // entry's byte count.
    std::vector<BYTE> image = resource(MAKEINTRESOURCEW(entry.id), RT_ICON);
    ASSERT_EQ(image.size(), entry.bytes);
    ASSERT_GE(image.size(), 8u);
    // Compares the first eight bytes with the PNG file signature.
    EXPECT_EQ(std::memcmp(image.data(), "\x89PNG\r\n\x1a\n", 8), 0);
}

TEST_F(ProgramResources, VersionBlock)
{
    std::wstring path = programPath();
    DWORD ignored = 0;
    DWORD size = GetFileVersionInfoSizeW(path.c_str(), &ignored);
    ASSERT_GT(size, 0u);
    std::vector<BYTE> block(size);
    ASSERT_TRUE(GetFileVersionInfoW(path.c_str(), 0, size, block.data()));

    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    // The root query gives the fixed-size VS_FIXEDFILEINFO part of the block.
    ASSERT_TRUE(VerQueryValueW(block.data(), L"\\", reinterpret_cast<void**>(&fixed), &length));
    // 0.1.0.1
    EXPECT_EQ(fixed->dwFileVersionMS, 0x00000001u);
    // Each DWORD holds two 16-bit parts, high then low, so MS 0x00000001 is 0 and 1 and LS
    // likewise 0 and 1.
    EXPECT_EQ(fixed->dwFileVersionLS, 0x00000001u);
    EXPECT_EQ(fixed->dwProductVersionMS, 0x00000001u);
    EXPECT_EQ(fixed->dwProductVersionLS, 0x00000001u);
    EXPECT_EQ(fixed->dwFileType, static_cast<DWORD>(VFT_APP));
    EXPECT_EQ(fixed->dwFileOS, static_cast<DWORD>(VOS__WINDOWS32));
    // No flag may be set among those the mask marks as valid.
    EXPECT_EQ(fixed->dwFileFlags & fixed->dwFileFlagsMask, 0u);

    WORD* translation = nullptr;
    ASSERT_TRUE(VerQueryValueW(block.data(), L"\\VarFileInfo\\Translation", reinterpret_cast<void**>(&translation), &length));
    // One translation pair: two WORDs of 2 bytes each.
    ASSERT_EQ(length, 4u);
    EXPECT_EQ(translation[0], 0x0409);
    EXPECT_EQ(translation[1], 1252);

    const std::pair<const wchar_t*, std::wstring> strings[] = {
        {L"FileVersion", L"0.1.0+1"},
        {L"ProductVersion", L"0.1.0+1"},
        {L"FileDescription", L"Corvalind"},
        {L"InternalName", L"Corvalind"},
        {L"ProductName", L"Corvalind"},
        {L"OriginalFilename", L"Corvalind.exe"},
        {L"CompanyName", utf8ToUtf16(CORVALIND_EXPECTED_COMPANY_NAME)},
        {L"LegalCopyright", utf8ToUtf16(CORVALIND_EXPECTED_LEGAL_COPYRIGHT)},
    };
    for (const auto& [name, expected] : strings) {
        // The block name is the translation pair in hex, 0409 and then 1252 written as 04e4; a
        // missing string fails the test and names itself.
        std::wstring query = std::wstring(L"\\StringFileInfo\\040904e4\\") + name;
        wchar_t* value = nullptr;
        ASSERT_TRUE(VerQueryValueW(block.data(), query.c_str(), reinterpret_cast<void**>(&value), &length)) << "no " << name;
        EXPECT_EQ(std::wstring(value), expected) << name;
    }
}

TEST_F(ProgramResources, ManifestAsksNoElevationAndDeclaresPerMonitorV2ForWindows10)
{
    std::wstring path = programPath();
    ACTCTXW description{};
    description.cbSize = sizeof(description);
    // Builds the activation context from the program's manifest resource with id 1.
    description.dwFlags = ACTCTX_FLAG_RESOURCE_NAME_VALID;
    description.lpSource = path.c_str();
    description.lpResourceName = MAKEINTRESOURCEW(1);
    HANDLE context = CreateActCtxW(&description);
    ASSERT_NE(context, INVALID_HANDLE_VALUE);

    // Reads the dpiAwareness setting of the WindowsSettings namespace into a 64-character buffer.
    wchar_t awareness[64] = {};
    SIZE_T written = 0;
    EXPECT_TRUE(QueryActCtxSettingsW(0, context, L"http://schemas.microsoft.com/SMI/2016/WindowsSettings", L"dpiAwareness",
                                     awareness, 64, &written));
    EXPECT_EQ(std::wstring(awareness), L"PerMonitorV2");

    // The asInvoker run level with no UI access means the program asks for no elevation.
    ACTIVATION_CONTEXT_RUN_LEVEL_INFORMATION runLevel{};
    ASSERT_TRUE(QueryActCtxW(0, context, nullptr, RunlevelInformationInActivationContext, &runLevel, sizeof(runLevel), nullptr));
    EXPECT_EQ(runLevel.RunLevel, ACTCTX_RUN_LEVEL_AS_INVOKER);
    EXPECT_EQ(runLevel.UiAccess, 0u);

    // The element layout differs between versions of Windows, so the count comes from
    // the activation context and the identifier from the manifest's text.
    BYTE compatibility[512] = {};
    ASSERT_TRUE(QueryActCtxW(0, context, nullptr, CompatibilityInformationInActivationContext, compatibility,
                             sizeof(compatibility), nullptr));
    EXPECT_EQ(reinterpret_cast<ACTIVATION_CONTEXT_COMPATIBILITY_INFORMATION*>(compatibility)->ElementCount, 1u);
    std::vector<BYTE> manifest = resource(MAKEINTRESOURCEW(1), RT_MANIFEST);
    std::string text(manifest.begin(), manifest.end());
    EXPECT_NE(text.find("<supportedOS Id=\"{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}\"/>"), std::string::npos);
    ReleaseActCtx(context);
}

} // namespace
