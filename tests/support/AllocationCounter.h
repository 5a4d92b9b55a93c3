#pragma once

#include <cstddef>

// Whether this build runs under AddressSanitizer, which owns malloc: the counters then see only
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

// The bytes of heap memory live in the whole process (every thread, every allocator entry point
// the front in AllocationCounter.cpp sees), and the most that were live at once since a HeapPeak
// was made. Made just before some work and read just after it, bytesAbove() is the memory that
// work held at its worst above what was live before it, counted in the usable size of each block.
// Making one restarts the peak, so only one may be in use at a time.
class HeapPeak
{
public:
    HeapPeak() noexcept;

    std::size_t bytesAbove() const noexcept;

    static std::size_t bytesLive() noexcept;

private:
    std::size_t start;
};
