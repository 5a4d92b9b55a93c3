#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Lets the message loop run for a while so windows map, paint and take their sizes.
inline void pump (int milliseconds = 60)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds);
}

// The window sizes the tests step through: 70 % to 175 % of 1000 x 640.
inline const float windowScales[] { 0.7f, 0.85f, 1.0f, 1.15f, 1.3f, 1.5f, 1.75f };
