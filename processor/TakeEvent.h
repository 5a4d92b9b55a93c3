#pragma once

#include <cstdint>

// One recorded MIDI event for TAKE: the engines write these into their taps, the take file is
// made from them.
struct TakeEvent
{
    double time = 0.0;      // beats on the engine's clock
    int32_t note = 0;       // -1 marks a tempo record
    int32_t velocity = 0;
    int32_t channel = 1;
    bool noteOn = false;
    float bpm = 0.0f;
};
