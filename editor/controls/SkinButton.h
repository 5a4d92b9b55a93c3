#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The round swatch that opens the view menu (SKIN and SIZE).
class SkinButton : public juce::Button
{
public:
    explicit SkinButton (const juce::String& name) : juce::Button (name) {}

    void paintButton (juce::Graphics&, bool highlighted, bool down) override;
};
