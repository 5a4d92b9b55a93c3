#pragma once

#include "processor/Held.h"
#include "processor/ParameterTables.h"

#include <juce_core/juce_core.h>

#include <vector>

// One factory harp preset: the 69 harp parameters as plain values and the seven lanes.
struct HarpPreset
{
    // A preset holding the harp defaults and the default lanes.
    HarpPreset (const char* presetName, const char* presetCategory);

    juce::String name;
    juce::String category;
    float values[kHarpParamCount];
    talv::morvatek::Material lanes;
};

// The harp preset table: "INIT" at index 0, then the 109 factory presets in list order.
// Built on the first call, read-only afterwards.
const std::vector<HarpPreset>& harpPresets();

// One source row of the factory harp presets: the preset is its spec applied to the defaults.
struct HarpPresetSource
{
    const char* category;
    const char* name;
    const char* spec;
};

constexpr int kHarpFactoryCount = 109;
extern const HarpPresetSource harpPresetSources[kHarpFactoryCount];

// Applies a spec (space-separated key=value tokens) to a preset, left to right. A token that
// fails sets nothing (apart from `vf`, which always selects a fixed velocity, and a lane string
// that is rejected part-way). Returns the number of failed tokens; their texts are appended to
// failedTokens when given.
int applyHarpSpec (HarpPreset& preset, const juce::String& spec, juce::StringArray* failedTokens = nullptr);

// Writes one lane (0 NOTE .. 6 ORNAMENT) from a string of 1 to 32 characters, one per step.
// When every character belongs to the lane's alphabet, the lane's length and switch and LANES
// are set in values (69 harp values) and true is returned. A character outside the alphabet
// stops the string there: the steps before it keep what was written, the length and switches
// stay, and the result is false.
bool parseLaneString (int lane, const juce::String& text, talv::morvatek::Material& lanes, float* values);
