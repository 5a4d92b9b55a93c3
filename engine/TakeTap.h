#pragma once

#include "processor/TakeEvent.h"

#include <juce_core/juce_core.h>

#include <atomic>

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
