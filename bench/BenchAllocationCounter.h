#pragma once

#include <cstddef>

// Counts heap allocations (malloc, calloc, realloc and operator new) made on the current thread
// while a counter is alive. The benchmark program's own allocator front
// (BenchAllocationCounter.cpp) feeds it.
class BenchAllocationCounter
{
public:
    BenchAllocationCounter() noexcept;
    ~BenchAllocationCounter() noexcept;

    BenchAllocationCounter (const BenchAllocationCounter&) = delete;
    BenchAllocationCounter& operator= (const BenchAllocationCounter&) = delete;

    std::size_t count() const noexcept;

private:
    std::size_t start;
};
