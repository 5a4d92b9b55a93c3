#include "AllocationCounter.h"

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <malloc.h>
#include <new>

// Counts heap allocations made on the calling thread while a counter is alive, and the bytes of
// heap live in the whole process with the most live at once since a HeapPeak was made.
//
// In a plain build every allocator entry point of the C library (malloc, calloc, realloc, free and
// the aligned ones) is defined here and hands the work to the C library's own functions, which
// glibc exports as __libc_malloc and so on for exactly this use. Being defined in the program,
// these definitions also serve every shared library it loads, so nothing reaches the heap unseen:
// libstdc++'s operator new and delete call malloc and free, JUCE's containers and HeapBlock grow
// through malloc and realloc, and expat allocates with malloc (no memory suite is handed to
// XML_ParserCreate). The size of a block is the C library's malloc_usable_size, read when the block
// is made and again just before it is freed, so the two always agree and no header is needed (a
// sized delete is not always called, and a block from malloc is freed without its size).
// The process-wide figures are relaxed atomics: one atomic add per allocation and per free, and a
// compare-and-swap only when the peak rises, so timings are barely touched.
//
// Under AddressSanitizer, which owns malloc, only operator new and delete are counted.

namespace
{
    thread_local std::size_t allocations = 0;
    thread_local int counting = 0;

    std::atomic<std::size_t> live { 0 };
    std::atomic<std::size_t> peak { 0 };

    inline void noteAllocation() noexcept
    {
        if (counting > 0)
            ++allocations;
    }

    inline void addBytes (std::size_t bytes) noexcept
    {
        const auto now = live.fetch_add (bytes, std::memory_order_relaxed) + bytes;
        auto high = peak.load (std::memory_order_relaxed);
        while (now > high && ! peak.compare_exchange_weak (high, now, std::memory_order_relaxed))
        {
        }
    }

    inline void removeBytes (std::size_t bytes) noexcept
    {
        live.fetch_sub (bytes, std::memory_order_relaxed);
    }

    // A block the allocator just handed out (nothing when it failed).
    inline void* made (void* p) noexcept
    {
        if (p != nullptr)
            addBytes (malloc_usable_size (p));
        return p;
    }

    // A block about to go back to the allocator.
    inline void freeing (void* p) noexcept
    {
        if (p != nullptr)
            removeBytes (malloc_usable_size (p));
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

HeapPeak::HeapPeak() noexcept : start (live.load (std::memory_order_relaxed))
{
    peak.store (start, std::memory_order_relaxed);
}

std::size_t HeapPeak::bytesAbove() const noexcept
{
    const auto high = peak.load (std::memory_order_relaxed);
    return high > start ? high - start : 0;
}

std::size_t HeapPeak::bytesLive() noexcept { return live.load (std::memory_order_relaxed); }

#if TALV_OSKA_ASAN

namespace
{
    void* counted (std::size_t size)
    {
        noteAllocation();
        if (void* p = std::malloc (size == 0 ? 1 : size))
            return made (p);
        throw std::bad_alloc();
    }

    void released (void* p) noexcept
    {
        freeing (p);
        std::free (p);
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
void operator delete (void* p) noexcept { released (p); }
void operator delete[] (void* p) noexcept { released (p); }
void operator delete (void* p, std::size_t) noexcept { released (p); }
void operator delete[] (void* p, std::size_t) noexcept { released (p); }

// Over-aligned operator new goes to aligned_alloc, which the operators above do not see.
void* operator new (std::size_t size, std::align_val_t a) { noteAllocation(); return made (alignedAllocation (size, a)); }
void* operator new[] (std::size_t size, std::align_val_t a) { noteAllocation(); return made (alignedAllocation (size, a)); }
void operator delete (void* p, std::align_val_t) noexcept { released (p); }
void operator delete[] (void* p, std::align_val_t) noexcept { released (p); }
void operator delete (void* p, std::size_t, std::align_val_t) noexcept { released (p); }
void operator delete[] (void* p, std::size_t, std::align_val_t) noexcept { released (p); }

#else

namespace
{
    constexpr bool powerOfTwo (std::size_t n) noexcept { return n != 0 && (n & (n - 1)) == 0; }
}

extern "C"
{
    void* __libc_malloc (std::size_t);
    void* __libc_calloc (std::size_t, std::size_t);
    void* __libc_realloc (void*, std::size_t);
    void __libc_free (void*);
    void* __libc_memalign (std::size_t, std::size_t);
    void* __libc_valloc (std::size_t);
    void* __libc_pvalloc (std::size_t);

    void* malloc (std::size_t size) noexcept
    {
        noteAllocation();
        return made (__libc_malloc (size));
    }

    void* calloc (std::size_t count, std::size_t size) noexcept
    {
        noteAllocation();
        return made (__libc_calloc (count, size));
    }

    void* realloc (void* p, std::size_t size) noexcept
    {
        noteAllocation();
        const std::size_t before = p != nullptr ? malloc_usable_size (p) : 0;
        void* const moved = __libc_realloc (p, size);
        if (moved == nullptr)
        {
            if (p != nullptr && size == 0)   // glibc frees the block and returns null
                removeBytes (before);
            return nullptr;
        }
        const std::size_t after = malloc_usable_size (moved);
        if (moved == p)
        {
            if (after > before)
                addBytes (after - before);
            else
                removeBytes (before - after);
        }
        else
        {
            // The old block was live while the new one was filled.
            addBytes (after);
            removeBytes (before);
        }
        return moved;
    }

    void free (void* p) noexcept
    {
        freeing (p);
        __libc_free (p);
    }

    // The aligned entry points: without them their blocks would be freed through free above
    // without ever having been counted. They check their arguments as glibc's own do.
    void* memalign (std::size_t align, std::size_t size) noexcept
    {
        noteAllocation();
        return made (__libc_memalign (align, size));
    }

    void* aligned_alloc (std::size_t align, std::size_t size) noexcept
    {
        if (! powerOfTwo (align))
        {
            errno = EINVAL;
            return nullptr;
        }
        noteAllocation();
        return made (__libc_memalign (align, size));
    }

    int posix_memalign (void** result, std::size_t align, std::size_t size) noexcept
    {
        if (align % sizeof (void*) != 0 || ! powerOfTwo (align / sizeof (void*)))
            return EINVAL;
        noteAllocation();
        if (void* p = made (__libc_memalign (align, size)))
        {
            *result = p;
            return 0;
        }
        return ENOMEM;
    }

    void* valloc (std::size_t size) noexcept
    {
        noteAllocation();
        return made (__libc_valloc (size));
    }

    void* pvalloc (std::size_t size) noexcept
    {
        noteAllocation();
        return made (__libc_pvalloc (size));
    }
}

// Over-aligned operator new: aligned_alloc above counts it.
void* operator new (std::size_t size, std::align_val_t a) { return alignedAllocation (size, a); }
void* operator new[] (std::size_t size, std::align_val_t a) { return alignedAllocation (size, a); }
void operator delete (void* p, std::align_val_t) noexcept { std::free (p); }
void operator delete[] (void* p, std::align_val_t) noexcept { std::free (p); }
void operator delete (void* p, std::size_t, std::align_val_t) noexcept { std::free (p); }
void operator delete[] (void* p, std::size_t, std::align_val_t) noexcept { std::free (p); }

#endif
