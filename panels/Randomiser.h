#pragma once

#include "processor/ParameterTables.h"
#include "processor/Held.h"

#include <juce_core/juce_core.h>

class TalvOskaProcessor;

// RANDOM: rolls the ticked groups of settings at an AMOUNT. Every draw comes from the one
// generator it is given, in a fixed order, so a seeded generator gives the same roll again.
// Never touched: KEY, SCALE, INPUT, LATCH, TOWN on, TEMPO, THRU, CALL KEYS, the day, TUNING,
// MPE OUT, RE-KEY, INSTRUMENT, every MIDI channel and the harp's HOLD, velocity source,
// CHANGE, RUN, LANES switch (only ever turned on), key, scale, momentary keys, opening,
// key range, THRU and CLOCK OUT.
namespace talv::oska
{
    // The roll on working copies: the 83 tower and 69 harp plain values and the held snapshot
    // (the town and the lanes change in it). `groups` may name groups in any mix; names that
    // are no group are ignored. Tower groups roll first (every owned parameter in index order,
    // then the fixes, then the town), the harp groups after, each in the order of `groups`.
    void rollInto (float* towerValues, float* harpValues, Held& held, const juce::StringArray& groups,
                   float amount, juce::Random& random);

    // A roll on the processor with its generator: takes the ORIGINAL when there is none yet
    // (or when the ORIGINAL is what is set now), rolls, applies it all as one undo step
    // "RANDOM  " + the groups, and remembers the result for BACK TO RANDOM. Returns the note
    // the RANDOM dock shows; a list that names no group changes nothing and returns "".
    juce::String rollGroups (TalvOskaProcessor& processor, const juce::StringArray& groups, float amount);

    // The note that follows a roll of these groups.
    juce::String rollNote (const juce::StringArray& groups);
}
