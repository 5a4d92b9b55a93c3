#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Lets the message loop run for a while so windows map, paint and take their sizes.
inline void pump (int milliseconds = 60)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds);
}

// The window sizes the tests step through: 70 % to 175 % of 1000 x 640.
inline const float windowScales[] { 0.7f, 0.85f, 1.0f, 1.15f, 1.3f, 1.5f, 1.75f };

// Runs the message loop until the condition holds or the time is up; true when it held.
template <typename Condition>
bool pumpUntil (Condition condition, int timeoutMs = 3000)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;
    while (! condition())
    {
        if (juce::Time::getMillisecondCounter() > end)
            return false;
        pump (10);
    }
    return true;
}

// A window with the native title bar, shown at once, holding a component it does not own.
struct ShownWindow : juce::DocumentWindow
{
    explicit ShownWindow (juce::Component& content, const juce::String& title = "TALV OSKA")
        : juce::DocumentWindow (title, juce::Colours::black, juce::DocumentWindow::closeButton)
    {
        setUsingNativeTitleBar (true);
        setContentNonOwned (&content, true);
        setVisible (true);
    }
};
