#pragma once

#include "processor/Held.h"
#include "processor/ParameterTables.h"

#include <juce_core/juce_core.h>

#include <array>
#include <cstdint>

// Small stateless functions over the harp's seven lanes (NOTE, OCTAVE, VELOCITY, GATE,
// RATCHET, CHANCE, ORNAMENT). laneIsDefault and randomiseLane may run on any thread;
// laneValueText and laneIndex build or compare strings and belong to the message thread.

extern const char* const noteRoleNames[13];   // NOTE lane values 0..12
extern const char* const ornamentNames[6];    // ORNAMENT lane values 0..5
extern const int32_t randomLaneLengths[11];
extern const int32_t randomNoteRoles[10];
extern const int32_t randomOrnaments[6];

// The text a lane step shows ("BASS", "+1", "100%", "REST", "2X", "TRILL" ...),
// independent of the process locale.
juce::String laneValueText (int lane, float value);

// True while every step of the lane lies within 0.0001 of the lane's default.
// A lane number outside 0..6 names no lane and counts as default.
bool laneIsDefault (const talv::morvatek::Material& lanes, int lane) noexcept;

// Rolls one lane at `amount` (0 subtle .. 1 wild, clamped) with draws from `random`:
// maybe a new LENGTH (values[21 + lane]), new step values, and the lane's switch
// (values[14 + lane]) and LANES (values[13]) set on. `values` holds the 69 harp plain
// values in table order; the caller applies them afterwards. A lane outside 0..6 changes
// nothing and draws nothing.
void randomiseLane (float* values, talv::morvatek::Material& lanes, int lane, float amount,
                    juce::Random& random) noexcept;

inline void randomiseLane (std::array<float, kHarpParamCount>& values, talv::morvatek::Material& lanes,
                           int lane, float amount, juce::Random& random) noexcept
{
    randomiseLane (values.data(), lanes, lane, amount, random);
}

// 0..6 for the exact lane names "NOTE" .. "ORNAMENT" (case matters), -1 for anything else.
int laneIndex (const juce::String& name);
