/*
 * Replaces the malloc family and every global operator new and delete so that heap requests made
 * on one chosen thread can be counted. A second count covers those whose immediate caller lies in
 * a watched library's executable segments. watchCodeOf fills these ranges by walking the loaded
 * objects. startCountingOnThisThread and stopCounting work as a pair on the measured thread, and
 * the counts cover only what happened between the two calls. Every replacement forwards to glibc's
 * internal entry points and frees go straight to __libc_free, so counting never changes where
 * memory comes from.
 */
#include "HeapCounter.h"

#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <link.h>
#include <new>
#include <pthread.h>

// glibc's own entry points, so the replacements below reach the real heap without recursing.
extern "C"
{
void* __libc_malloc (size_t);
void* __libc_calloc (size_t, size_t);
void* __libc_realloc (void*, size_t);
void* __libc_memalign (size_t, size_t);
void __libc_free (void*);
}

namespace
{
struct CodeRange
{
    // Half-open range of run-time addresses: begin is included and end is excluded.
    std::uintptr_t begin = 0, end = 0;
};

constexpr int maxRanges = 16;
CodeRange watchedRanges[maxRanges];
std::atomic<int> numWatchedRanges { 0 };

// No thread_local here: these hooks can run before a new thread's TLS is fully usable.
std::atomic<bool> counting { false };
pthread_t countingThread {};
// Only the thread whose id is in countingThread increments these, and only while counting is set.
std::uint64_t totalCount = 0, watchedCount = 0;

inline void noteAllocation (void* caller) noexcept
{
    // Any other thread, and any call outside a start/stop pair, returns before touching the
    // counters. countingThread is written before the release store of counting, so a thread that
    // sees the flag set also sees the id.
    if (! counting.load (std::memory_order_acquire) || ! pthread_equal (pthread_self(), countingThread))
        return;

    ++totalCount;

    // Only the immediate caller is checked: an allocation made for the watched code by a function
    // outside it counts in the total alone.
    const auto address = reinterpret_cast<std::uintptr_t> (caller);
    const int n = numWatchedRanges.load (std::memory_order_relaxed);
    for (int i = 0; i < n; ++i)
    {
        if (address >= watchedRanges[i].begin && address < watchedRanges[i].end)
        {
            ++watchedCount;
            break;
        }
    }
}

void* allocateOrThrow (std::size_t size)
{
    // A zero-byte request still gets a unique non-null block, as operator new must return one.
    if (auto* p = __libc_malloc (size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}

void* allocateAlignedOrThrow (std::size_t size, std::align_val_t alignment)
{
    if (auto* p = __libc_memalign (static_cast<std::size_t> (alignment), size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}

struct WatchRequest
{
    const char* suffix;
    int added;
};

int collectSegments (dl_phdr_info* info, size_t, void* data)
{
    auto& request = *static_cast<WatchRequest*> (data);
    const auto nameLength = info->dlpi_name != nullptr ? std::strlen (info->dlpi_name) : 0;
    const auto suffixLength = std::strlen (request.suffix);

    // Objects whose path does not end in the suffix are skipped; returning 0 keeps dl_iterate_phdr
    // going, so every matching object is added.
    if (nameLength < suffixLength || std::strcmp (info->dlpi_name + nameLength - suffixLength, request.suffix) != 0)
        return 0;

    for (int i = 0; i < info->dlpi_phnum; ++i)
    {
        const auto& segment = info->dlpi_phdr[i];
        const int n = numWatchedRanges.load (std::memory_order_relaxed);

        // Only loadable executable segments hold code; each becomes the range from the load base
        // plus p_vaddr, spanning p_memsz bytes, and any past maxRanges is dropped.
        if (segment.p_type == PT_LOAD && (segment.p_flags & PF_X) != 0 && n < maxRanges)
        {
            watchedRanges[n].begin = info->dlpi_addr + segment.p_vaddr;
            watchedRanges[n].end = watchedRanges[n].begin + segment.p_memsz;
            // The count is raised only after the range's bounds are written.
            numWatchedRanges.store (n + 1, std::memory_order_release);
            ++request.added;
        }
    }
    return 0;
}
} // namespace

namespace lumetra::bench::heap
{
int watchCodeOf (const char* pathSuffix)
{
    WatchRequest request { pathSuffix, 0 };
    dl_iterate_phdr (collectSegments, &request);
    // Returns the number of ranges watched so far over all calls, not only those this call added;
    // calling again with the same suffix adds the same segments a second time.
    return numWatchedRanges.load();
}

void startCountingOnThisThread() noexcept
{
    // Counts restart from zero each time, and the thread id is stored before the flag is set.
    totalCount = 0;
    watchedCount = 0;
    countingThread = pthread_self();
    counting.store (true, std::memory_order_release);
}

Counts stopCounting() noexcept
{
    counting.store (false, std::memory_order_release);
    return { totalCount, watchedCount };
}
} // namespace lumetra::bench::heap

// The malloc family: JUCE's HeapBlock (audio buffers, arrays, MIDI buffers) allocates through it
// directly, so operator new alone would miss those. free needs no replacement: the memory comes
// from glibc's heap either way.
extern "C"
{
// noinline keeps each replacement a real call, so __builtin_return_address(0) is an address in the
// code that asked for memory.
__attribute__ ((noinline)) void* malloc (size_t size)
{
    noteAllocation (__builtin_return_address (0));
    return __libc_malloc (size);
}

__attribute__ ((noinline)) void* calloc (size_t count, size_t size)
{
    noteAllocation (__builtin_return_address (0));
    return __libc_calloc (count, size);
}

// realloc with a null pointer is a fresh allocation and is counted; realloc(p, 0) is not.
__attribute__ ((noinline)) void* realloc (void* pointer, size_t size)
{
    // A resize may move the block: it is heap traffic on the audio thread all the same.
    if (pointer == nullptr || size != 0)
        noteAllocation (__builtin_return_address (0));
    return __libc_realloc (pointer, size);
}

__attribute__ ((noinline)) void* memalign (size_t alignment, size_t size)
{
    noteAllocation (__builtin_return_address (0));
    return __libc_memalign (alignment, size);
}

__attribute__ ((noinline)) void* aligned_alloc (size_t alignment, size_t size)
{
    noteAllocation (__builtin_return_address (0));
    return __libc_memalign (alignment, size);
}

__attribute__ ((noinline)) int posix_memalign (void** result, size_t alignment, size_t size)
{
    // The alignment must be a power of two no smaller than a pointer: on a 64-bit build 8 or 16
    // pass, while 24 fails since 24 & 23 is 16. A rejected call is not counted.
    if (alignment < sizeof (void*) || (alignment & (alignment - 1)) != 0)
        return EINVAL;

    noteAllocation (__builtin_return_address (0));
    auto* p = __libc_memalign (alignment, size);
    if (p == nullptr)
        return ENOMEM;

    *result = p;
    return 0;
}
}

__attribute__ ((noinline)) void* operator new (std::size_t size)
{
    noteAllocation (__builtin_return_address (0));
    return allocateOrThrow (size);
}

__attribute__ ((noinline)) void* operator new[] (std::size_t size)
{
    noteAllocation (__builtin_return_address (0));
    return allocateOrThrow (size);
}

__attribute__ ((noinline)) void* operator new (std::size_t size, const std::nothrow_t&) noexcept
{
    noteAllocation (__builtin_return_address (0));
    // The nothrow forms return nullptr on failure instead of throwing.
    return __libc_malloc (size == 0 ? 1 : size);
}

__attribute__ ((noinline)) void* operator new[] (std::size_t size, const std::nothrow_t&) noexcept
{
    noteAllocation (__builtin_return_address (0));
    return __libc_malloc (size == 0 ? 1 : size);
}

__attribute__ ((noinline)) void* operator new (std::size_t size, std::align_val_t alignment)
{
    noteAllocation (__builtin_return_address (0));
    return allocateAlignedOrThrow (size, alignment);
}

__attribute__ ((noinline)) void* operator new[] (std::size_t size, std::align_val_t alignment)
{
    noteAllocation (__builtin_return_address (0));
    return allocateAlignedOrThrow (size, alignment);
}

__attribute__ ((noinline)) void* operator new (std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept
{
    noteAllocation (__builtin_return_address (0));
    return __libc_memalign (static_cast<std::size_t> (alignment), size == 0 ? 1 : size);
}

__attribute__ ((noinline)) void* operator new[] (std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept
{
    noteAllocation (__builtin_return_address (0));
    return __libc_memalign (static_cast<std::size_t> (alignment), size == 0 ? 1 : size);
}

// Every delete form frees through glibc whatever size or alignment it is given, since all the
// blocks above come from glibc's heap.
void operator delete (void* p) noexcept { __libc_free (p); }
void operator delete[] (void* p) noexcept { __libc_free (p); }
void operator delete (void* p, std::size_t) noexcept { __libc_free (p); }
void operator delete[] (void* p, std::size_t) noexcept { __libc_free (p); }
void operator delete (void* p, const std::nothrow_t&) noexcept { __libc_free (p); }
void operator delete[] (void* p, const std::nothrow_t&) noexcept { __libc_free (p); }
void operator delete (void* p, std::align_val_t) noexcept { __libc_free (p); }
void operator delete[] (void* p, std::align_val_t) noexcept { __libc_free (p); }
void operator delete (void* p, std::size_t, std::align_val_t) noexcept { __libc_free (p); }
void operator delete[] (void* p, std::size_t, std::align_val_t) noexcept { __libc_free (p); }
void operator delete (void* p, std::align_val_t, const std::nothrow_t&) noexcept { __libc_free (p); }
void operator delete[] (void* p, std::align_val_t, const std::nothrow_t&) noexcept { __libc_free (p); }
