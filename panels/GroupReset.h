#pragma once

#include "processor/Held.h"

#include <juce_core/juce_core.h>

class TalvOskaProcessor;

// RESET: the ticked groups go back to the start. Tower groups put back their parameters and
// the material they own (TOWN the default town, BELLS the clip bells, CARDS the own cards,
// METHODS the ringer clips and the own touch); a lane puts back its steps, length and switch
// (not LANES); MODE, TIME, ARC, HANDS and CANON put back their harp parameters, the left
// hand's and the canon's channels included. Nothing else changes, and the RANDOM memory stays.
namespace talv::oska
{
    // The reset on working copies (83 tower and 69 harp plain values, the held snapshot).
    // Names that are no group are ignored.
    void resetInto (float* towerValues, float* harpValues, Held& held, const juce::StringArray& groups);

    // The reset on the processor as one undo step "RESET  " + the groups. Returns the note the
    // RESET panel shows; a list that names no group changes nothing and returns "".
    juce::String resetGroups (TalvOskaProcessor& processor, const juce::StringArray& groups);
}
