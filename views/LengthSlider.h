#pragma once

#include "editor/controls/Learnable.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace talv::morvatek::ui
{
    // The small box beside a lane's key that shows and sets the lane's length, 1 to 32 steps.
    // Dragging it up or down changes the length (160 px for the whole range); a click alone
    // leaves it as it is. The right button belongs to MIDI learn. The lanes view binds it to
    // its lane's length parameter.
    class LengthSlider : public talv::oska::ui::Learnable<juce::Slider>
    {
    public:
        // Sets the slider up for lane 0..6: style, drag, tooltip and MIDI target.
        explicit LengthSlider (int lane);

        void paint (juce::Graphics&) override;

        // The colour of the number: the skin's text, or a dimmed one while the slider or a
        // parent is disabled.
        juce::Colour numberColour() const;

        // The box the slider draws: inset 0.5 px sideways and 2 px at top and bottom.
        static juce::Rectangle<float> boxArea (int width, int height);

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LengthSlider)
    };
}
