#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// The state block a processor (ours, or a hosted instance) hands a host that saves it.
template <class Processor>
juce::MemoryBlock stateOf (Processor& p)
{
    juce::MemoryBlock block;
    p.getStateInformation (block);
    return block;
}
