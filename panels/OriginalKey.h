#pragma once

#include <juce_core/juce_core.h>

class TalvOskaProcessor;

// The RANDOM dock's third key: ORIGINAL goes back to what was set before the rolls, BACK TO
// RANDOM returns to the roll (with whatever was edited after it), each as one undo step. The
// memory lives in the processor's randomMemory, so it outlives the dock and the editor.
namespace talv::oska
{
    // Swaps between the ORIGINAL and the roll. Returns the dock's note; without an ORIGINAL
    // nothing changes and the note is empty.
    juce::String swapOriginal (TalvOskaProcessor& processor);
}
