#pragma once

#include <juce_core/juce_core.h>

// Undo step names: the label, the unit separator U+001F and the time in milliseconds.
juce::String stepName (const juce::String& label);

// The label of a step name as the history shows it ("CHANGE" when empty).
juce::String stepLabel (const juce::String& name);

// The RANDOM / RESET group word of a tower parameter, empty for none.
juce::String towerGroup (int towerIndex);

// The items that also stand in the known names, in their order (exact comparison).
juce::StringArray keepListed (const juce::StringArray& items, const juce::StringArray& known);
