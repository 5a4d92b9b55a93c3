#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>
#include <vector>

// One factory preset of either instrument, pointing into its preset table.
struct FactoryEntry
{
    juce::String name;
    juce::String category;    // "THE TOWER", or the harp preset's category
    int32_t towerIndex = -1;  // index into towerPresets, or -1 for a harp entry
    int32_t harpIndex = -1;   // index into harpPresets (1..109), or -1 for a tower entry
};

// All factory presets: the 40 tower presets, then the harp presets 1..109. The index is the
// factory preset number (host program, MIDI program change, held `factory`).
const std::vector<FactoryEntry>& factoryList();
