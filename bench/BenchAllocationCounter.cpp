#include "BenchAllocationCounter.h"

#include <cstdlib>
#include <new>

// The benchmark program's allocator front: malloc, calloc and realloc are defined here and hand
// the work to the C library's own functions, counting each call made while a counter is alive
// on the calling thread. JUCE's containers (a MidiBuffer's storage among them) grow through
// realloc, not operator new, and libstdc++'s operator new calls malloc, so both are seen.

extern "C"
{
    void* __libc_malloc (std::size_t);
    void* __libc_calloc (std::size_t, std::size_t);
    void* __libc_realloc (void*, std::size_t);
}

namespace
{
    thread_local std::size_t allocations = 0;
    thread_local int counting = 0;

    inline void noteAllocation() noexcept
    {
        if (counting > 0)
            ++allocations;
    }
}

extern "C"
{
    void* malloc (std::size_t size)
    {
        noteAllocation();
        return __libc_malloc (size);
    }

    void* calloc (std::size_t count, std::size_t size)
    {
        noteAllocation();
        return __libc_calloc (count, size);
    }

    void* realloc (void* p, std::size_t size)
    {
        noteAllocation();
        return __libc_realloc (p, size);
    }
}

// Over-aligned operator new goes to aligned_alloc, which is not routed above: counted here.
void* operator new (std::size_t size, std::align_val_t align)
{
    noteAllocation();
    const auto a = static_cast<std::size_t> (align);
    const std::size_t rounded = ((size == 0 ? 1 : size) + a - 1) / a * a;
    if (void* p = std::aligned_alloc (a, rounded))
        return p;
    throw std::bad_alloc();
}
void* operator new[] (std::size_t size, std::align_val_t align) { return operator new (size, align); }
void operator delete (void* p, std::align_val_t) noexcept { std::free (p); }
void operator delete[] (void* p, std::align_val_t) noexcept { std::free (p); }
void operator delete (void* p, std::size_t, std::align_val_t) noexcept { std::free (p); }
void operator delete[] (void* p, std::size_t, std::align_val_t) noexcept { std::free (p); }

BenchAllocationCounter::BenchAllocationCounter() noexcept : start (allocations) { ++counting; }
BenchAllocationCounter::~BenchAllocationCounter() noexcept { --counting; }
std::size_t BenchAllocationCounter::count() const noexcept { return allocations - start; }
