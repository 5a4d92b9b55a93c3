#pragma once

#include <cstddef>

// Whether this build runs under AddressSanitizer, which owns malloc: the counter then sees only
// operator new.
#if defined(__SANITIZE_ADDRESS__)
 #define TALV_OSKA_ASAN 1
#elif defined(__has_feature)
 #if __has_feature(address_sanitizer)
  #define TALV_OSKA_ASAN 1
 #endif
#endif
#ifndef TALV_OSKA_ASAN
 #define TALV_OSKA_ASAN 0
#endif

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
