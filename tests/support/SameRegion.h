#pragma once

#include <juce_graphics/juce_graphics.h>

// Whether two lists of rectangles cover exactly the same pixels, however they are cut up.
inline bool sameRegion (const juce::RectangleList<int>& a, const juce::RectangleList<int>& b)
{
    auto onlyA = a, onlyB = b;
    onlyA.subtract (b);
    onlyB.subtract (a);
    return onlyA.isEmpty() && onlyB.isEmpty();
}
