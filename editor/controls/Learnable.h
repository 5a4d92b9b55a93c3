#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace talv::oska::ui
{
    // A control that leaves the right mouse button alone: a right click never moves a knob or
    // presses a key, so the editor can offer MIDI learn for it.
    template <typename T>
    class Learnable : public T
    {
    public:
        using T::T;

        void mouseDown (const juce::MouseEvent& e) override
        {
            if (! e.mods.isRightButtonDown())
                T::mouseDown (e);
        }

        void mouseDrag (const juce::MouseEvent& e) override
        {
            if (! e.mods.isRightButtonDown())
                T::mouseDrag (e);
        }

        void mouseUp (const juce::MouseEvent& e) override
        {
            if (! e.mods.isRightButtonDown())
                T::mouseUp (e);
        }
    };
}
