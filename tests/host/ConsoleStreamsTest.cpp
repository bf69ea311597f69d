// The rules by which the host points its standard streams at a console, tried on
// streams and handles of the test's own.
#include "HostUtilities.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

namespace {

namespace fs = std::filesystem;

std::string contents(const fs::path& file)
{
    // A file that was never created reads as an empty string, which is what the rows expect of a
    // device that did not open.
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class ScratchFolder {
public:
    // Named after the process id so separate test processes get separate folders.
    ScratchFolder() : path_(fs::temp_directory_path() / ("corvalind-streams-" + std::to_string(GetCurrentProcessId())))
    {
        fs::create_directories(path_);
    }
    ~ScratchFolder()
    {
        std::error_code ignored;
        // The error code overload keeps a failed removal from throwing out of the destructor.
        fs::remove_all(path_, ignored);
    }
    fs::path operator/(const char* name) const { return path_ / name; }

private:
    fs::path path_;
};

// deviceOpens false aims the device path into a folder that does not exist, so opening it fails;
// share offers a second stream to share; target is what reopenStream should report.
struct ReopenCase {
    const char* name;
    bool deviceOpens;
    bool share;
    StreamTarget target;
    const char* inDevice; // what each file holds afterwards
    const char* inShared;
};

class ReopenStream : public testing::TestWithParam<ReopenCase> {};

// The stream stands for standard output or error: it first writes to a file of its
// own, then is reopened, then written to again.
TEST_P(ReopenStream, LeavesAStreamThatWritesSomewhereHarmless)
{
    const ReopenCase& c = GetParam();
    ScratchFolder scratch;
    const fs::path original = scratch / "original.txt";
    const fs::path device = c.deviceOpens ? scratch / "device.txt" : scratch / "missing" / "device.txt";
    const fs::path shared = scratch / "shared.txt";

    FILE* stream = _wfopen(original.c_str(), L"w");
    ASSERT_NE(stream, nullptr);
    std::fputs("before ", stream);
    FILE* shareWith = c.share ? _wfopen(shared.c_str(), L"w") : nullptr;
    if (shareWith) {
        std::fputs("shared ", shareWith);
    }

    // Whatever target is chosen, the reopened stream must still accept writes with no error
    // afterwards.
    EXPECT_EQ(reopenStream(stream, device.string().c_str(), shareWith), c.target);
    EXPECT_GE(std::fputs("after", stream), 0);
    EXPECT_EQ(std::fflush(stream), 0);
    EXPECT_EQ(std::ferror(stream), 0);
    std::fclose(stream);
    if (shareWith) {
        std::fclose(shareWith);
    }

    // The original file keeps only the text written before the reopen.
    EXPECT_EQ(contents(original), "before ");
    EXPECT_EQ(contents(device), c.inDevice);
    EXPECT_EQ(contents(shared), c.inShared);
}

// The device is used whenever it opens, even with a stream to share; otherwise the shared stream's
// file gets the later text, and with neither the text is discarded without error.
INSTANTIATE_TEST_SUITE_P(
    Table, ReopenStream,
    testing::Values(ReopenCase{"OnTheDevice", true, false, StreamTarget::device, "after", ""},
                    ReopenCase{"OnTheDeviceEvenWithAStreamToShare", true, true, StreamTarget::device, "after", "shared "},
                    ReopenCase{"SharingTheOtherStreamsDestination", false, true, StreamTarget::shared, "", "shared after"},
                    ReopenCase{"DiscardingWhenNothingIsShared", false, false, StreamTarget::discarded, "", ""}),
    [](const testing::TestParamInfo<ReopenCase>& info) { return std::string(info.param.name); });

// closes says whether the test must close the handle afterwards; connected is what
// isConnectedHandle should return.
struct HandleCase {
    const char* name;
    // Makes the handle, and the means to close it afterwards.
    std::function<HANDLE(const ScratchFolder&)> open;
    bool closes;
    bool connected;
};

class ConnectedHandle : public testing::TestWithParam<HandleCase> {};

TEST_P(ConnectedHandle, IsOneThatLeadsSomewhere)
{
    const HandleCase& c = GetParam();
    ScratchFolder scratch;
    HANDLE handle = c.open(scratch);
    EXPECT_EQ(isConnectedHandle(handle), c.connected);
    if (c.closes) {
        CloseHandle(handle);
    }
}

HANDLE openFile(const ScratchFolder& scratch)
{
    return CreateFileW((scratch / "redirected.txt").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                       nullptr);
}

// The read end is closed at once; the write end alone still counts as connected.
HANDLE openPipe(const ScratchFolder&)
{
    HANDLE read = nullptr;
    HANDLE write = nullptr;
    CreatePipe(&read, &write, nullptr, 0);
    CloseHandle(read);
    return write;
}

HANDLE openNul(const ScratchFolder&)
{
    return CreateFileW(L"NUL", GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
}

// Null, INVALID_HANDLE_VALUE and a value never opened count as not connected; a file, a pipe and
// NUL count as connected.
INSTANTIATE_TEST_SUITE_P(
    Table, ConnectedHandle,
    testing::Values(HandleCase{"None", [](const ScratchFolder&) -> HANDLE { return nullptr; }, false, false},
                    HandleCase{"Invalid", [](const ScratchFolder&) { return INVALID_HANDLE_VALUE; }, false, false},
                    // What a process may be handed that was never opened.
                    HandleCase{"NotOpen", [](const ScratchFolder&) { return reinterpret_cast<HANDLE>(0x7ff0); }, false, false},
                    HandleCase{"RedirectedToAFile", openFile, true, true}, HandleCase{"RedirectedToAPipe", openPipe, true, true},
                    HandleCase{"RedirectedToNul", openNul, true, true}),
    [](const testing::TestParamInfo<HandleCase>& info) { return std::string(info.param.name); });

} // namespace
