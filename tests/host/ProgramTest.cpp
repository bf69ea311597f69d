// Runs the real Corvalind.exe against the test engine, which closes the window after
// the first frame so that each run ends by itself.
#include "ProgramRun.h"
#include "RegistryValueGuard.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using environmentVariable = std::vector<std::pair<std::wstring, std::wstring>>;

// Makes the test engine close the window after its first frame, so each run ends without a reader.
const environmentVariable kCloseAfterFirstFrame{{L"CORVALIND_TEST_ENGINE_CLOSE_AFTER_FIRST_FRAME", L"1"}};

size_t countOf(const std::vector<std::string>& events, const std::string& event)
{
    return static_cast<size_t>(std::count(events.begin(), events.end(), event));
}

// Turns each pair of hex digits into one byte, e.g. "6f6e65" into "one"; a trailing odd digit is
// ignored, and an empty string gives an empty one.
std::string fromHex(const std::string& hex)
{
    std::string bytes;
    for (size_t i = 0; i + 1 < hex.size(); i += 2) {
        bytes += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
    }
    return bytes;
}

// One row of the ending table: its name, what to fail (null for nothing), the expected exit code
// and how the standard streams are set up.
struct EndCase {
    const char* name;
    const wchar_t* failure; // what the test engine fails to make, if anything
    DWORD exitCode;
    StandardStreams streams;
    // What the reader is told, in the message box and on standard error when it leads
    // somewhere: the engine's own reason.
    const char* told;
};

class ProgramEnd : public testing::TestWithParam<EndCase> {};

TEST_P(ProgramEnd, ExitCodeShowingAndWhatTheReaderIsTold)
{
    const EndCase& c = GetParam();
    environmentVariable environment = kCloseAfterFirstFrame;
    // The failure is named through the environment, as engine or view.
    if (c.failure) {
        environment.emplace_back(L"CORVALIND_TEST_ENGINE_FAIL", c.failure);
    }
    ProgramRun run = ProgramRun::start(L"", environment, L"Corvalind.exe", c.streams);
    if (c.told) {
        // The message box waits for the reader; the run ends once it is closed.
        std::optional<std::wstring> shown = run.closeMessageBox();
        ASSERT_TRUE(shown.has_value()) << "Corvalind.exe showed no message box";
        std::string told = c.told;
        // told is ASCII, so widening it one char at a time gives the wide text to look for.
        EXPECT_NE(shown->find(std::wstring(told.begin(), told.end())), std::wstring::npos)
            << std::string(shown->begin(), shown->end());
    }
    std::optional<DWORD> exitCode = run.wait();
    ASSERT_TRUE(exitCode.has_value()) << "Corvalind.exe did not end";
    EXPECT_EQ(*exitCode, c.exitCode);
    // With files, a failure's text must reach standard error and a clean run must write nothing
    // there; with no streams at all there is nothing to check.
    if (c.streams == StandardStreams::toFiles && c.told) {
        EXPECT_NE(run.errorOutput().find(c.told), std::string::npos) << run.errorOutput();
    } else if (c.streams == StandardStreams::toFiles) {
        EXPECT_EQ(run.errorOutput(), "");
    }

    std::vector<std::string> events = run.events();
    // Exactly one view is created, whether or not the engine then fails.
    ASSERT_EQ(eventsStartingWith(events, "create ").size(), 1u);
    if (c.failure) {
        EXPECT_EQ(countOf(events, "shown"), 0u);
        EXPECT_EQ(countOf(events, "frame-callback"), 0u);
        EXPECT_TRUE(eventsStartingWith(events, "registrar ").empty());
        // The window and the engine's remains went before the reader was told.
        EXPECT_EQ(countOf(events, "destroy"), 1u);
        // Failing runs stop here, since the frame and shown checks below only hold for a run that
        // drew.
        return;
    }
    EXPECT_EQ(countOf(events, "frame-callback"), 1u);
    EXPECT_EQ(countOf(events, "shown"), 1u);
    // The first frame's callback is recorded before the window is shown.
    EXPECT_LT(std::find(events.begin(), events.end(), "frame-callback"), std::find(events.begin(), events.end(), "shown"));
    EXPECT_EQ(countOf(events, "destroy"), 1u);
}

// Each expected text is the program's prefix followed by the test engine's own reason.
constexpr const char* kEngineFailed = "Corvalind could not start: the test engine was told to fail";
constexpr const char* kViewFailed = "Corvalind could not start: the test engine was told to fail its view";

INSTANTIATE_TEST_SUITE_P(Table, ProgramEnd,
                         testing::Values(EndCase{"ClosedAfterTheFirstFrame", nullptr, 0, StandardStreams::toFiles, nullptr},
                                         EndCase{"EngineFails", L"engine", 1, StandardStreams::toFiles, kEngineFailed},
                                         EndCase{"ViewFails", L"view", 1, StandardStreams::toFiles, kViewFailed},
                                         // Started from the desktop: standard error leads nowhere, the message box remains.
                                         EndCase{"EngineFailsWithoutStandardStreams", L"engine", 1, StandardStreams::none,
                                                 kEngineFailed}),
                         [](const testing::TestParamInfo<EndCase>& info) { return std::string(info.param.name); });

// Runs the default program with inherited streams; the engine must receive the paths as relative
// ones and the plugins in this order.
TEST(Program, HandsTheEngineTheDataFolderAndRegistersThePlugins)
{
    ProgramRun run = ProgramRun::start(L"", kCloseAfterFirstFrame);
    ASSERT_EQ(run.wait(), std::optional<DWORD>(0));
    std::vector<std::string> events = run.events();
    EXPECT_EQ(eventsStartingWith(events, "assets "), std::vector<std::string>{"assets data\\app_assets"});
    EXPECT_EQ(eventsStartingWith(events, "icu-data "), std::vector<std::string>{"icu-data data\\icudtl.dat"});
    EXPECT_EQ(eventsStartingWith(events, "app-library "), std::vector<std::string>{"app-library data\\app.so"});
    EXPECT_EQ(eventsStartingWith(events, "entry-point"), std::vector<std::string>{"entry-point "});
    EXPECT_EQ(eventsStartingWith(events, "options "), std::vector<std::string>{"options 0 0 0 0 0"});
    EXPECT_EQ(eventsStartingWith(events, "messenger "),
              (std::vector<std::string>{"messenger corvalind_cloud_documents", "messenger corvalind_cloud_auth",
                                        "messenger corvalind_cloud_core"}));
}

// A command line after the program path, and the arguments the engine must receive as UTF-8 bytes.
struct ArgumentsCase {
    const char* name;
    std::wstring commandLine;
    std::vector<std::string> expected;
};

class ProgramArguments : public testing::TestWithParam<ArgumentsCase> {};

TEST_P(ProgramArguments, ReachTheEngineInUtf8)
{
    const ArgumentsCase& c = GetParam();
    ProgramRun run = ProgramRun::start(c.commandLine, kCloseAfterFirstFrame);
    ASSERT_EQ(run.wait(), std::optional<DWORD>(0));
    std::vector<std::string> arguments;
    for (const std::string& event : eventsStartingWith(run.events(), "argument ")) {
        // substr(9) skips "argument ", leaving the hex of the argument's bytes.
        arguments.push_back(fromHex(event.substr(9)));
    }
    EXPECT_EQ(arguments, c.expected);
}

// Quoted "" yields an empty argument; the unpaired surrogate U+D800 spoils only its own argument,
// which stays in place as an empty one; the three Japanese characters become three UTF-8 bytes
// each, nine in all.
INSTANTIATE_TEST_SUITE_P(
    Table, ProgramArguments,
    testing::Values(ArgumentsCase{"OnlyTheProgramName", L"", {}},
                    ArgumentsCase{"QuotedBlanksAndEmpty", L"\"two words\" \"\" plain", {"two words", "", "plain"}},
                    ArgumentsCase{"UnpairedSurrogateBecomesEmptyInPlace", L"first \xD800x last", {"first", "", "last"}},
                    ArgumentsCase{"Japanese", L"\x65E5\x672C\x8A9E", {"\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E"}}),
    [](const testing::TestParamInfo<ArgumentsCase>& info) { return std::string(info.param.name); });

// One DPI row: the DPI, the window's expected position and size, and its smallest client area.
struct DpiCase {
    DWORD dpi;
    long x, y, width, height;
    long minimumWidth, minimumHeight; // the client area at the least the window may be
};

class ProgramDpi : public testing::TestWithParam<DpiCase> {};

TEST_P(ProgramDpi, ScalesTheWindowForTheMonitor)
{
    const DpiCase& c = GetParam();
    RegistryValueGuard logPixels(L"Control Panel\\Desktop", L"LogPixels");
    // The guard puts back or removes LogPixels when the test ends, after the run has finished.
    logPixels.setDword(c.dpi);

    environmentVariable environment = kCloseAfterFirstFrame;
    // Adds the variable behind the shrunk-client event checked at the end.
    environment.emplace_back(L"CORVALIND_TEST_ENGINE_SHRINK_AFTER_FIRST_FRAME", L"1");
    ProgramRun run = ProgramRun::start(L"", environment);
    ASSERT_EQ(run.wait(), std::optional<DWORD>(0));
    std::vector<std::string> events = run.events();
    char expected[96];
    std::snprintf(expected, sizeof(expected), "window %ld %ld %ld %ld", c.x, c.y, c.width, c.height);
    EXPECT_EQ(eventsStartingWith(events, "window "), std::vector<std::string>{expected});

    // The view was made the size of the client area, frame and title bar left out.
    std::vector<std::string> created = eventsStartingWith(events, "create ");
    std::vector<std::string> client = eventsStartingWith(events, "client ");
    ASSERT_EQ(created.size(), 1u);
    ASSERT_EQ(client.size(), 1u);
    // "create 640x480" becomes "640 480" after dropping its 7 leading characters and turning x
    // into a blank, the form the client event has after its own 7.
    std::string size = created[0].substr(7);
    std::replace(size.begin(), size.end(), 'x', ' ');
    EXPECT_EQ(client[0].substr(7), size);

    // The app's minimum of 480 by 420, scaled like the rest.
    std::snprintf(expected, sizeof(expected), "shrunk-client %ld %ld", c.minimumWidth, c.minimumHeight);
    EXPECT_EQ(eventsStartingWith(events, "shrunk-client "), std::vector<std::string>{expected});
}

// Each row is the 96-DPI row scaled by dpi/96 with the fraction dropped: at 120, 1280 becomes
// 1600, 420 becomes 525, and the offset 10 becomes 12.5, recorded as 12.
INSTANTIATE_TEST_SUITE_P(Table, ProgramDpi,
                         testing::Values(DpiCase{96, 10, 10, 1280, 720, 480, 420}, DpiCase{120, 12, 12, 1600, 900, 600, 525},
                                         DpiCase{144, 15, 15, 1920, 1080, 720, 630}, DpiCase{168, 17, 17, 2240, 1260, 840, 735}),
                         [](const testing::TestParamInfo<DpiCase>& info) { return "Dpi" + std::to_string(info.param.dpi); });

} // namespace
