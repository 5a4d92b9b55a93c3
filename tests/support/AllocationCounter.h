#pragma once

#include <cstddef>

// Counts heap allocations made on the current thread while a counter is alive.
// The allocator front in AllocationCounter.cpp (linked into the test and benchmark programs) feeds it.
class AllocationCounter
{
public:
    AllocationCounter() noexcept;
    ~AllocationCounter() noexcept;

    std::size_t count() const noexcept;

private:
    std::size_t start;
};
