#pragma once

#include <cstddef>

// Counts operator new calls on this thread: { AllocationCounter::Scope s; work(); EXPECT_EQ (s.count(), 0u); }
namespace AllocationCounter
{
class Scope
{
public:
    Scope() noexcept;
    Scope (const Scope&) = delete;
    Scope& operator= (const Scope&) = delete;

    // Allocations made by this thread since the scope began (nested scopes each count their own).
    std::size_t count() const noexcept;

private:
    std::size_t start;
};
} // namespace AllocationCounter
