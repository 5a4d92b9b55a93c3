#pragma once

#include <juce_core/juce_core.h>

#include <atomic>
#include <cstdint>

// One recorded MIDI event for TAKE.
struct TakeEvent
{
    double time = 0.0;      // beats on the engine's clock
    int32_t note = 0;       // -1 marks a tempo record
    int32_t velocity = 0;
    int32_t channel = 1;
    bool noteOn = false;
    float bpm = 0.0f;
};

// Single-producer (audio thread), single-consumer (message thread) ring of take events.
struct TakeTap
{
    static constexpr int capacity = 16384;

    std::atomic<bool> armed { false };
    bool active = false;
    TakeEvent events[capacity];
    juce::AbstractFifo fifo { capacity };

    // Audio thread: writes one record, or drops it when the ring is full.
    void push (const TakeEvent& e) noexcept
    {
        int start1, size1, start2, size2;
        fifo.prepareToWrite (1, start1, size1, start2, size2);
        if (size1 > 0)
        {
            events[start1] = e;
            fifo.finishedWrite (1);
        }
    }
};
