#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>

namespace velmo::win32 {

// Timings of the game's time line and of the main window's frames, for the
// Windows benchmark under Wine (bench/win32/wine_play_bench.py), which reads
// them beside the fall of the words. Written only when the environment
// variable VELMO_BENCH_TRACE names a file; the player's game never sets it.
// One line an event, times in microseconds of the performance counter:
//   rate HZ                  the frame rate the time line is paced at
//   w QPC DUE FROM TO        a wake-up: the earliest event due before it (-1
//                            for none), and the time line's time before and
//                            after it, in ms of game time
//   f QPC                    a frame of the main window painted
// The file is flushed at least every quarter of a second, so that a reader
// sees what happened until then.
class BenchTrace {
  public:
    // The trace that VELMO_BENCH_TRACE asks for, or none.
    static std::unique_ptr<BenchTrace> fromEnvironment();
    // True when VELMO_BENCH_PACING is "off": the benchmark's "before", one
    // wake-up per due tick (100 Hz) whatever the display's refresh rate.
    static bool pacingOff();

    explicit BenchTrace(std::FILE* file) : file_(file) {}
    ~BenchTrace();
    BenchTrace(const BenchTrace&) = delete;
    BenchTrace& operator=(const BenchTrace&) = delete;

    void rate(double framesPerSecond);
    void wake(std::int64_t qpcNs, std::optional<std::int64_t> dueMs, std::int64_t fromMs,
              std::int64_t toMs);
    void frame(std::int64_t qpcNs);

  private:
    void flushBy(std::int64_t qpcNs);

    std::FILE* file_;
    std::int64_t flushedNs_ = 0;
};

}  // namespace velmo::win32
