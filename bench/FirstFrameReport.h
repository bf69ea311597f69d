#pragma once

// Linked into the programs that the start-up benchmark times (its instrumented runner
// and the yardsticks), so that all of them are timed alike, and into no product. When
// the program's first window has painted its first frame it says so on standard output
// (on the system-wide monotonic clock) with the peak resident memory by then, and again
// the peak a while later, once the work queued behind that frame is done; then it ends
// the program. With CORVALIND_BENCH_GRAB set to a file name, it also saves that frame
// there as a PNG file, for comparing what two builds draw.
namespace bench {

// How long after the first frame the settled memory is taken.
inline constexpr int kSettleMs = 500;

} // namespace bench
