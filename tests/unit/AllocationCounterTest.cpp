#include "support/AllocationCounter.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

namespace
{
    // Keeps the compiler from dropping an allocation whose block is never read.
    void keep (void* p) { asm volatile ("" : : "g"(p) : "memory"); }
}

// The counter behind every "no allocation on the audio thread" test must see each way the
// code can reach the heap, a MidiBuffer growing through realloc among them.
TEST (AllocationCounter, SeesNewAndBufferGrowth)
{
    {
        AllocationCounter counter;
        auto p = std::make_unique<int> (3);
        EXPECT_GE (counter.count(), 1u);
    }
   #if ! TALV_OSKA_ASAN   // AddressSanitizer owns malloc and realloc: only operator new is counted there
    {
        juce::MidiBuffer buffer;
        buffer.ensureSize (16);
        AllocationCounter counter;
        for (int i = 0; i < 200; ++i)
            buffer.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), i);
        EXPECT_GE (counter.count(), 1u);
    }
   #endif
    {
        juce::MidiBuffer buffer;
        buffer.ensureSize (4096);
        AllocationCounter counter;
        for (int i = 0; i < 100; ++i)
            buffer.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), i);
        EXPECT_EQ (counter.count(), 0u);
    }
}

// The peak behind the benchmarks' memory figures counts a block from every way to the heap while
// it is live and forgets it once freed: memory freed by earlier work and reused counts again.
TEST (AllocationCounter, HeapPeakCountsEveryBlockWhileLive)
{
    constexpr std::size_t mb = 1 << 20;
    struct alignas (256) Wide { char bytes[256]; };
    struct Case
    {
        const char* what;
        bool onlyThroughMalloc;   // not seen under AddressSanitizer
        std::function<void()> holdOneMb;
    };
    const Case cases[] {
        { "operator new[]", false, [] { auto p = std::make_unique<char[]> (mb); keep (p.get()); } },
        { "over-aligned operator new", false, [] { auto p = std::make_unique<Wide[]> (mb / sizeof (Wide)); keep (p.get()); } },
        { "malloc", true, [] { void* p = std::malloc (mb); keep (p); std::free (p); } },
        { "calloc", true, [] { void* p = std::calloc (mb, 1); keep (p); std::free (p); } },
        { "HeapBlock grown by realloc", true, [] { juce::HeapBlock<char> b (1024); b.realloc (mb); keep (b.get()); } },
        { "MemoryBlock appended to", true, [] { const std::string k (1024, 'x'); juce::MemoryBlock b; for (int i = 0; i < 1024; ++i) b.append (k.data(), k.size()); keep (b.getData()); } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        if (c.onlyThroughMalloc && TALV_OSKA_ASAN)
            continue;
        c.holdOneMb();   // the same memory is freed and reused below
        const auto before = HeapPeak::bytesLive();
        HeapPeak peak;
        c.holdOneMb();
        EXPECT_GE (peak.bytesAbove(), mb);
        EXPECT_LT (peak.bytesAbove(), 4 * mb);
        EXPECT_LT (HeapPeak::bytesLive(), before + mb / 2);
    }
}
