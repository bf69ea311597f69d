// Runs the real Corvalind.exe against the test engine, which closes the window after
// the first frame so that each run ends by itself.
#include "ProgramRun.h"
#include "RegistryValueGuard.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using Environment = std::vector<std::pair<std::wstring, std::wstring>>;

const Environment kCloseAfterFirstFrame{{L"CORVALIND_TEST_ENGINE_CLOSE_AFTER_FIRST_FRAME", L"1"}};

size_t CountOf(const std::vector<std::string>& events, const std::string& event) {
    return static_cast<size_t>(std::count(events.begin(), events.end(), event));
}

std::string FromHex(const std::string& hex) {
    std::string bytes;
    for (size_t i = 0; i + 1 < hex.size(); i += 2) {
        bytes += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
    }
    return bytes;
}

struct EndCase {
    const char* name;
    const wchar_t* failure;  // what the test engine fails to make, if anything
    DWORD exit_code;
    StandardStreams streams;
    // What the reader is told, in the message box and on standard error when it leads
    // somewhere: the engine's own reason.
    const char* told;
};

class ProgramEnd : public testing::TestWithParam<EndCase> {};

TEST_P(ProgramEnd, ExitCodeShowingAndWhatTheReaderIsTold) {
    const EndCase& c = GetParam();
    Environment environment = kCloseAfterFirstFrame;
    if (c.failure) {
        environment.emplace_back(L"CORVALIND_TEST_ENGINE_FAIL", c.failure);
    }
    ProgramRun run = ProgramRun::Start(L"", environment, L"Corvalind.exe", c.streams);
    if (c.told) {
        // The message box waits for the reader; the run ends once it is closed.
        std::optional<std::wstring> shown = run.CloseMessageBox();
        ASSERT_TRUE(shown.has_value()) << "Corvalind.exe showed no message box";
        std::string told = c.told;
        EXPECT_NE(shown->find(std::wstring(told.begin(), told.end())), std::wstring::npos)
            << std::string(shown->begin(), shown->end());
    }
    std::optional<DWORD> exit_code = run.Wait();
    ASSERT_TRUE(exit_code.has_value()) << "Corvalind.exe did not end";
    EXPECT_EQ(*exit_code, c.exit_code);
    if (c.streams == StandardStreams::toFiles && c.told) {
        EXPECT_NE(run.ErrorOutput().find(c.told), std::string::npos) << run.ErrorOutput();
    } else if (c.streams == StandardStreams::toFiles) {
        EXPECT_EQ(run.ErrorOutput(), "");
    }

    std::vector<std::string> events = run.Events();
    ASSERT_EQ(EventsStartingWith(events, "create ").size(), 1u);
    if (c.failure) {
        EXPECT_EQ(CountOf(events, "shown"), 0u);
        EXPECT_EQ(CountOf(events, "frame-callback"), 0u);
        EXPECT_TRUE(EventsStartingWith(events, "registrar ").empty());
        // The window and the engine's remains went before the reader was told.
        EXPECT_EQ(CountOf(events, "destroy"), 1u);
        return;
    }
    EXPECT_EQ(CountOf(events, "frame-callback"), 1u);
    EXPECT_EQ(CountOf(events, "shown"), 1u);
    EXPECT_LT(std::find(events.begin(), events.end(), "frame-callback"),
              std::find(events.begin(), events.end(), "shown"));
    EXPECT_EQ(CountOf(events, "destroy"), 1u);
}

constexpr const char* kEngineFailed = "Corvalind could not start: the test engine was told to fail";
constexpr const char* kViewFailed = "Corvalind could not start: the test engine was told to fail its view";

INSTANTIATE_TEST_SUITE_P(
    Table, ProgramEnd,
    testing::Values(
        EndCase{"ClosedAfterTheFirstFrame", nullptr, 0, StandardStreams::toFiles, nullptr},
        EndCase{"EngineFails", L"engine", 1, StandardStreams::toFiles, kEngineFailed},
        EndCase{"ViewFails", L"view", 1, StandardStreams::toFiles, kViewFailed},
        // Started from the desktop: standard error leads nowhere, the message box remains.
        EndCase{"EngineFailsWithoutStandardStreams", L"engine", 1, StandardStreams::none, kEngineFailed}),
    [](const testing::TestParamInfo<EndCase>& info) { return std::string(info.param.name); });

TEST(Program, HandsTheEngineTheDataFolderAndRegistersThePlugins) {
    ProgramRun run = ProgramRun::Start(L"", kCloseAfterFirstFrame);
    ASSERT_EQ(run.Wait(), std::optional<DWORD>(0));
    std::vector<std::string> events = run.Events();
    EXPECT_EQ(EventsStartingWith(events, "assets "), std::vector<std::string>{"assets data\\app_assets"});
    EXPECT_EQ(EventsStartingWith(events, "icu-data "), std::vector<std::string>{"icu-data data\\icudtl.dat"});
    EXPECT_EQ(EventsStartingWith(events, "app-library "), std::vector<std::string>{"app-library data\\app.so"});
    EXPECT_EQ(EventsStartingWith(events, "entry-point"), std::vector<std::string>{"entry-point "});
    EXPECT_EQ(EventsStartingWith(events, "options "), std::vector<std::string>{"options 0 0 0 0 0"});
    EXPECT_EQ(EventsStartingWith(events, "messenger "),
              (std::vector<std::string>{"messenger corvalind_cloud_documents", "messenger corvalind_cloud_auth",
                                        "messenger corvalind_cloud_core"}));
}

struct ArgumentsCase {
    const char* name;
    std::wstring command_line;
    std::vector<std::string> expected;
};

class ProgramArguments : public testing::TestWithParam<ArgumentsCase> {};

TEST_P(ProgramArguments, ReachTheEngineInUtf8) {
    const ArgumentsCase& c = GetParam();
    ProgramRun run = ProgramRun::Start(c.command_line, kCloseAfterFirstFrame);
    ASSERT_EQ(run.Wait(), std::optional<DWORD>(0));
    std::vector<std::string> arguments;
    for (const std::string& event : EventsStartingWith(run.Events(), "argument ")) {
        arguments.push_back(FromHex(event.substr(9)));
    }
    EXPECT_EQ(arguments, c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ProgramArguments,
    testing::Values(ArgumentsCase{"OnlyTheProgramName", L"", {}},
                    ArgumentsCase{"QuotedBlanksAndEmpty", L"\"two words\" \"\" plain", {"two words", "", "plain"}},
                    ArgumentsCase{"UnpairedSurrogateBecomesEmptyInPlace", L"first \xD800x last", {"first", "", "last"}},
                    ArgumentsCase{"Japanese", L"\x65E5\x672C\x8A9E", {"\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E"}}),
    [](const testing::TestParamInfo<ArgumentsCase>& info) { return std::string(info.param.name); });

struct DpiCase {
    DWORD dpi;
    long x, y, width, height;
    long minimum_width, minimum_height;  // the client area at the least the window may be
};

class ProgramDpi : public testing::TestWithParam<DpiCase> {};

TEST_P(ProgramDpi, ScalesTheWindowForTheMonitor) {
    const DpiCase& c = GetParam();
    RegistryValueGuard log_pixels(L"Control Panel\\Desktop", L"LogPixels");
    log_pixels.SetDword(c.dpi);

    Environment environment = kCloseAfterFirstFrame;
    environment.emplace_back(L"CORVALIND_TEST_ENGINE_SHRINK_AFTER_FIRST_FRAME", L"1");
    ProgramRun run = ProgramRun::Start(L"", environment);
    ASSERT_EQ(run.Wait(), std::optional<DWORD>(0));
    std::vector<std::string> events = run.Events();
    char expected[96];
    std::snprintf(expected, sizeof(expected), "window %ld %ld %ld %ld", c.x, c.y, c.width, c.height);
    EXPECT_EQ(EventsStartingWith(events, "window "), std::vector<std::string>{expected});

    // The view was made the size of the client area, frame and title bar left out.
    std::vector<std::string> created = EventsStartingWith(events, "create ");
    std::vector<std::string> client = EventsStartingWith(events, "client ");
    ASSERT_EQ(created.size(), 1u);
    ASSERT_EQ(client.size(), 1u);
    std::string size = created[0].substr(7);
    std::replace(size.begin(), size.end(), 'x', ' ');
    EXPECT_EQ(client[0].substr(7), size);

    // The app's minimum of 480 by 420, scaled like the rest.
    std::snprintf(expected, sizeof(expected), "shrunk-client %ld %ld", c.minimum_width, c.minimum_height);
    EXPECT_EQ(EventsStartingWith(events, "shrunk-client "), std::vector<std::string>{expected});
}

INSTANTIATE_TEST_SUITE_P(Table, ProgramDpi,
                         testing::Values(DpiCase{96, 10, 10, 1280, 720, 480, 420},
                                         DpiCase{120, 12, 12, 1600, 900, 600, 525},
                                         DpiCase{144, 15, 15, 1920, 1080, 720, 630},
                                         DpiCase{168, 17, 17, 2240, 1260, 840, 735}),
                         [](const testing::TestParamInfo<DpiCase>& info) {
                             return "Dpi" + std::to_string(info.param.dpi);
                         });

}  // namespace
