#include "support/AllocationCounter.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <gtest/gtest.h>

#include <memory>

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
