#include "ProgramRun.h"

#include <gtest/gtest.h>

namespace {

// The probe's exit code: 1: no console, 2: standard output not shown in it, 4 and 8:
// standard error (of the C library, of the C++ streams) not where it belongs, 16: the
// engine's streams not re-synchronised.
TEST(OpenDebugConsole, ShowsBothStandardStreamsInANewConsole)
{
    ProgramRun run = ProgramRun::start(L"", {}, L"console_probe.exe");
    EXPECT_EQ(run.wait(), std::optional<DWORD>(0));
}

// The probe takes its standard output as one that led nowhere at start-up, its
// standard error as redirected to a file.
TEST(AttachedConsole, ReceivesTheStreamsThatLedNowhereAndLeavesARedirectedOneAlone)
{
    ProgramRun run = ProgramRun::start(L"attached", {}, L"console_probe.exe", StandardStreams::toFiles);
    EXPECT_EQ(run.wait(), std::optional<DWORD>(0));
    std::string redirected = run.errorOutput();
    EXPECT_NE(redirected.find("standard-error-text"), std::string::npos) << redirected;
    EXPECT_NE(redirected.find("error-stream-text"), std::string::npos) << redirected;
    EXPECT_EQ(run.output(), "");
}

} // namespace
