#pragma once

#include "engine/HarpEngine.h"
#include "processor/Held.h"
#include "processor/ParameterTables.h"

#include <juce_core/juce_core.h>

#include <array>

// The words of the harp panel: the one hint that says why the harp is silent or what to do
// next, and the line of settings words at its bottom. Pure functions of a copy of the harp
// display block and plain values, so tables of cases can check them without a window.
namespace talv::morvatek::ui
{
    // The tower's INSTRUMENT choices.
    enum HarpInstrument : int { instrumentTower = 0, instrumentHarp = 1, instrumentTowerIntoHarp = 2 };

    // The hint: the first rule that holds wins.
    //   1 INSTRUMENT is THE TOWER; 2 REST is held; with strings: 3 the GATE lane rests on
    //   every step of its length, 4 CHANCE is 0 on every step, else no hint; without strings:
    //   6 TOWER INTO HARP, 7 a key was let through on another channel, 8 keys outside the key
    //   range only, 9 "HOLD A CHORD".
    // instrument is the tower's INSTRUMENT index, harp the 69 harp raw values, lanes the
    // held lanes. Switches count as on above one half.
    juce::String harpHint (const HarpDisplay& display, int instrument,
                           const std::array<float, kHarpParamCount>& harp,
                           const talv::morvatek::Material& lanes);

    // True for the hints that only ask for a chord ("HOLD A CHORD", or the tower's bells):
    // drawn in the muted text colour; every other hint is drawn in the warning colour.
    bool harpHintIsPlain (const juce::String& hint);

    // The line under the hint while there are no strings.
    juce::String harpEmptyText (int instrument);

    // The settings words, joined by "   |   ": mode and rate (always), the way home or the
    // step count (strings present and running), HOLDING, FROZEN, ARC and OPEN levels.
    // rateRaw is the harp RATE parameter's raw value (its choice index).
    juce::String harpSettingsWords (const HarpDisplay& display, float rateRaw);
}
