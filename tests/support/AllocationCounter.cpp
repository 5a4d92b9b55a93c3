#include "AllocationCounter.h"

#include <cstdlib>
#include <new>

// Counts heap allocations made on the calling thread while a counter is alive.
//
// In a plain build malloc, calloc and realloc are defined here and hand the work to the C
// library's own functions: JUCE's containers (a MidiBuffer's storage among them) grow through
// realloc, not operator new, and libstdc++'s operator new calls malloc, so both are seen.
// Under AddressSanitizer, which owns malloc, operator new is counted instead.

namespace
{
    thread_local std::size_t allocations = 0;
    thread_local int counting = 0;

    inline void noteAllocation() noexcept
    {
        if (counting > 0)
            ++allocations;
    }

    void* alignedAllocation (std::size_t size, std::align_val_t align)
    {
        const auto a = static_cast<std::size_t> (align);
        const std::size_t rounded = ((size == 0 ? 1 : size) + a - 1) / a * a;
        if (void* p = std::aligned_alloc (a, rounded))
            return p;
        throw std::bad_alloc();
    }
}

AllocationCounter::AllocationCounter() noexcept : start (allocations) { ++counting; }
AllocationCounter::~AllocationCounter() noexcept { --counting; }
std::size_t AllocationCounter::count() const noexcept { return allocations - start; }

#if TALV_OSKA_ASAN

namespace
{
    void* counted (std::size_t size)
    {
        noteAllocation();
        if (void* p = std::malloc (size == 0 ? 1 : size))
            return p;
        throw std::bad_alloc();
    }
}

void* operator new (std::size_t size) { return counted (size); }
void* operator new[] (std::size_t size) { return counted (size); }
void* operator new (std::size_t size, const std::nothrow_t&) noexcept
{
    try { return counted (size); } catch (...) { return nullptr; }
}
void* operator new[] (std::size_t size, const std::nothrow_t&) noexcept
{
    try { return counted (size); } catch (...) { return nullptr; }
}
void operator delete (void* p) noexcept { std::free (p); }
void operator delete[] (void* p) noexcept { std::free (p); }
void operator delete (void* p, std::size_t) noexcept { std::free (p); }
void operator delete[] (void* p, std::size_t) noexcept { std::free (p); }

#else

extern "C"
{
    void* __libc_malloc (std::size_t);
    void* __libc_calloc (std::size_t, std::size_t);
    void* __libc_realloc (void*, std::size_t);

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

#endif

// Over-aligned operator new goes to aligned_alloc, which neither path above sees.
void* operator new (std::size_t size, std::align_val_t a) { noteAllocation(); return alignedAllocation (size, a); }
void* operator new[] (std::size_t size, std::align_val_t a) { noteAllocation(); return alignedAllocation (size, a); }
void operator delete (void* p, std::align_val_t) noexcept { std::free (p); }
void operator delete[] (void* p, std::align_val_t) noexcept { std::free (p); }
void operator delete (void* p, std::size_t, std::align_val_t) noexcept { std::free (p); }
void operator delete[] (void* p, std::size_t, std::align_val_t) noexcept { std::free (p); }
