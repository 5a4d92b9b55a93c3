#pragma once

#include "processor/Held.h"
#include "processor/ParameterTables.h"

#include <juce_core/juce_core.h>

#include <vector>

// One factory tower preset: the 83 tower parameters as plain values (a choice's index,
// an int's number, 0 or 1 for a switch, a float in its own range) and the tower material.
struct TowerPreset
{
    // A preset holding the tower defaults and the default material.
    explicit TowerPreset (const char* presetName);

    // Replaces the town with the given chords; the list given up is left empty.
    void setTown (std::vector<std::vector<int>>&& chords);

    juce::String name;
    float values[kTowerParamCount];
    TowerMaterial material;
};

// The 40 factory tower presets, "INIT" first. Built on the first call, read-only afterwards.
const std::vector<TowerPreset>& towerPresets();
