#pragma once

#include <juce_core/juce_core.h>

// A state of the given size in the form JUCE's standalone window stores it (base 64).
inline juce::String storedState (size_t bytes)
{
    juce::MemoryBlock block (bytes);
    for (size_t i = 0; i < bytes; ++i)
        block[i] = (char) (i * 7);
    return block.toBase64Encoding();
}
