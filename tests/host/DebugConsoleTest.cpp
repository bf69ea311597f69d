#include "ProgramRun.h"

#include <gtest/gtest.h>

namespace {

// 1: no console, 2 and 4: standard output or error not shown in it, 8: the C++
// streams not shown, 16: the engine's streams not re-synchronised.
TEST(OpenDebugConsole, ShowsBothStandardStreamsInANewConsole) {
    ProgramRun run = ProgramRun::Start(L"", {}, L"console_probe.exe");
    EXPECT_EQ(run.Wait(), std::optional<DWORD>(0));
}

}  // namespace
