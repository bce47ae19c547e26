#pragma once

#include <cstdint>

// The bench executable replaces the global allocation functions (operator new in all its forms and
// the malloc family) with counting ones. Because the executable exports them, a plug-in loaded
// later binds to them too, so its allocations on the measured thread are seen.
namespace lumetra::bench::heap
{
struct Counts
{
    std::uint64_t total = 0;
    // Those whose immediate caller is code of a watched binary (see watchCodeOf).
    std::uint64_t fromWatchedCode = 0;
};

// Records the executable segments of every loaded object whose path ends with the suffix;
// returns how many segments are watched in all.
int watchCodeOf (const char* pathSuffix);

// Counting covers only the calling thread, between these two calls; nothing else is touched,
// so they are cheap enough to wrap a single processing call.
void startCountingOnThisThread() noexcept;
Counts stopCounting() noexcept;
} // namespace lumetra::bench::heap
