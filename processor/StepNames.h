#pragma once

#include "processor/ParameterTables.h"

#include <juce_core/juce_core.h>

#include <functional>
#include <vector>

// Undo step names: the label, the unit separator U+001F and the time in milliseconds.
juce::String stepName (const juce::String& label);

// The label of a step name as the history shows it ("CHANGE" when empty).
juce::String stepLabel (const juce::String& name);

// The RANDOM / RESET group word of a tower parameter, empty for none.
juce::String towerGroup (int towerIndex);

// The items that also stand in the known names, in their order (exact comparison).
juce::StringArray keepListed (const juce::StringArray& items, const juce::StringArray& known);

// A parameter's own text for a plain value: (table index, plain value) -> text.
using ValueText = std::function<juce::String (int, float)>;

// Indices, ascending, whose values differ by more than 1e-6 (a NaN on either side counts).
std::vector<int> changedIndices (const float* before, const float* now, int count);

// The label of a step from the plain values of every parameter before and after it. One changed
// tower parameter: "NAME  old > new"; several: "FIRST + n MORE"; none: the same over the harp with
// "HARP " in front; nothing: "CHANGE".
juce::String valuesStepLabel (const float* towerBefore, const float* towerNow,
                              const float* harpBefore, const float* harpNow,
                              const ValueText& towerText, const ValueText& harpText);
