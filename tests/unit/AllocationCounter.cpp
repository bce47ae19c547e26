/*
 * Replaces the global operator new and delete forms so each allocation through them first
 * increments a thread-local counter, then goes to malloc or aligned_alloc, while each delete goes
 * to free. Scope records the counter when it is constructed, and count() subtracts that start from
 * the current value. Nested scopes therefore each see their own total, and other threads'
 * allocations never show up. The throwing forms turn a null result into std::bad_alloc, while the
 * nothrow forms return it unchanged.
 */
#include "AllocationCounter.h"

#include <cstdlib>
#include <new>

// Global replacements for every form of operator new and delete in the test executable.
// Counting always is a thread-local increment; a scope reads the difference.
namespace
{
// Starts at zero on each thread and is only ever read through a Scope's difference, so unsigned
// wraparound would still give the right count.
thread_local std::size_t allocationsOnThisThread = 0;

void* allocate (std::size_t size)
{
    ++allocationsOnThisThread;
    // A zero-size request becomes one byte, so a successful new never depends on what malloc(0)
    // returns. A null from malloc(0) would otherwise make the throwing forms raise bad_alloc.
    return std::malloc (size == 0 ? 1 : size);
}

void* allocateAligned (std::size_t size, std::align_val_t alignment)
{
    ++allocationsOnThisThread;
    const auto align = static_cast<std::size_t> (alignment);
    // aligned_alloc expects a size that is a multiple of the alignment. For example, 10 bytes at
    // alignment 32 gives (10 + 31) / 32 * 32 = 32, and 0 bytes counts as 1 and also becomes 32.
    const auto rounded = ((size == 0 ? 1 : size) + align - 1) / align * align;
    return std::aligned_alloc (align, rounded);
}
} // namespace

namespace AllocationCounter
{
// Takes a snapshot of this thread's running total. The header deletes copying, so no second scope
// can share this start.
Scope::Scope() noexcept : start (allocationsOnThisThread) {}
std::size_t Scope::count() const noexcept { return allocationsOnThisThread - start; }
} // namespace AllocationCounter

void* operator new (std::size_t size)
{
    if (auto* p = allocate (size))
        return p;
    throw std::bad_alloc();
}

void* operator new[] (std::size_t size)
{
    if (auto* p = allocate (size))
        return p;
    throw std::bad_alloc();
}

void* operator new (std::size_t size, const std::nothrow_t&) noexcept { return allocate (size); }
void* operator new[] (std::size_t size, const std::nothrow_t&) noexcept { return allocate (size); }

void* operator new (std::size_t size, std::align_val_t alignment)
{
    if (auto* p = allocateAligned (size, alignment))
        return p;
    throw std::bad_alloc();
}

void* operator new[] (std::size_t size, std::align_val_t alignment)
{
    if (auto* p = allocateAligned (size, alignment))
        return p;
    throw std::bad_alloc();
}

void* operator new (std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept
{
    return allocateAligned (size, alignment);
}

void* operator new[] (std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept
{
    return allocateAligned (size, alignment);
}

// Every delete form, including the sized and aligned ones, ignores its extra arguments and calls
// free, which also releases aligned_alloc memory. Deletes are not counted.
void operator delete (void* p) noexcept { std::free (p); }
void operator delete[] (void* p) noexcept { std::free (p); }
void operator delete (void* p, std::size_t) noexcept { std::free (p); }
void operator delete[] (void* p, std::size_t) noexcept { std::free (p); }
void operator delete (void* p, const std::nothrow_t&) noexcept { std::free (p); }
void operator delete[] (void* p, const std::nothrow_t&) noexcept { std::free (p); }
void operator delete (void* p, std::align_val_t) noexcept { std::free (p); }
void operator delete[] (void* p, std::align_val_t) noexcept { std::free (p); }
void operator delete (void* p, std::size_t, std::align_val_t) noexcept { std::free (p); }
void operator delete[] (void* p, std::size_t, std::align_val_t) noexcept { std::free (p); }
void operator delete (void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free (p); }
void operator delete[] (void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free (p); }
