#pragma once

#include "editor/controls/Learnable.h"

#include <functional>

namespace talv::morvatek::ui
{
    // A pad that holds its setting while a mouse button other than the right one is down on it:
    // onHold (true) at the press, onHold (false) at the release, wherever the mouse is by then
    // (the component that took the press gets the release). It never toggles, never enters the
    // button's pressed state and never sends a click; its light comes from the editor's refresh,
    // which reads the parameter back. The right button is left to MIDI learn.
    class HoldKey : public talv::oska::ui::Learnable<juce::TextButton>
    {
    public:
        explicit HoldKey (const juce::String& label);
        ~HoldKey() override;

        std::function<void (bool)> onHold;

        void mouseDown (const juce::MouseEvent&) override;
        void mouseDrag (const juce::MouseEvent&) override;
        void mouseUp (const juce::MouseEvent&) override;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HoldKey)
    };
}
