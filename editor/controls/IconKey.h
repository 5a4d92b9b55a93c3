#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace talv::oska::ui
{
    // A header key that draws one of seven line icons: 0 a die, 1 undo, 2 redo, 3 a clock,
    // 4 a knob back at its start, 5 a MIDI socket, 6 a decaying wave. Its text is its tooltip
    // and is not drawn.
    class IconKey : public juce::Button
    {
    public:
        IconKey (const juce::String& text, int iconType);

        void paintButton (juce::Graphics&, bool highlighted, bool down) override;

        // The icon's colour in the key's state.
        juce::Colour iconColour (bool highlighted) const;

        int type = 0;
    };
}
