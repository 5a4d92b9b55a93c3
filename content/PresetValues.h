#pragma once

#include "processor/ParameterTables.h"

#include <juce_data_structures/juce_data_structures.h>

// Reading parameter entries out of preset files into plain values in table order.
//
// An entry is any child of the root that carries both an `id` and a `value` attribute, whatever
// its tag, read in document order (a later entry with the same id wins). A value that is not a
// finite number counts as missing and leaves the value it would have replaced; a finite value
// is clamped into its parameter's range.

// The harp's values that no preset load takes from the preset or the file.
constexpr int keptHarpIndices[] = { HarpIndex::hold, HarpIndex::tempo, HarpIndex::run,
                                    HarpIndex::channelIn, HarpIndex::channelOut, HarpIndex::lowKey,
                                    HarpIndex::highKey, HarpIndex::thru, HarpIndex::clockOut };

// Copies the kept harp values from current into values (69 each).
void keepHarpValues (float* values, const float* current);

// Tower entries by their id into tower (83 values) and harp entries by "harp_" + their id into
// harp (69 values), as in stored state and user preset files. Returns whether any entry named a
// harp parameter.
bool readStateEntries (const juce::ValueTree& root, float* tower, float* harp);

// Harp entries by their plain id (without "harp_"), as the sibling product writes them.
void readPlainHarpEntries (const juce::ValueTree& root, float* harp);
