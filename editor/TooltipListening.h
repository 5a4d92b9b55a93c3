#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace talv::oska::ui
{
    // JUCE's tooltip window listens to the whole desktop's mouse, to hide a tip at a press or a
    // wheel turn anywhere. While any component listens so, JUCE 7.0.5's desktop asks the window
    // system where the pointer is 10 times a second, and 50 times a second from the first move
    // on (it never slows down again): in the standalone program at rest that polling costs more
    // than the rest of the open editor together. This lets the tooltip window listen only while
    // the mouse is over the editor, where its tips show and where the presses that hide them
    // land. The window's own check for a tip to show (every 123 ms) goes on as before.
    class TooltipListening : private juce::MouseListener
    {
    public:
        TooltipListening (juce::Component& editor, juce::TooltipWindow& tooltips);
        ~TooltipListening() override;

        // Whether the tooltip window listens to the desktop's mouse now.
        bool listening() const noexcept { return heard; }

    private:
        void mouseEnter (const juce::MouseEvent&) override;
        void mouseExit (const juce::MouseEvent&) override;
        void listen (bool);

        juce::Component& editor;
        juce::TooltipWindow& tooltips;
        bool heard = true;   // the tooltip window starts listening when it is made

        JUCE_DECLARE_NON_COPYABLE (TooltipListening)
    };
}
