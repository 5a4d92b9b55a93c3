#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

namespace talv::oska::ui
{
    // Follows the mouse into and out of the editor (it or any child), and keeps the editor's
    // tooltip window only while the mouse is over it. JUCE's tooltip window runs a 123 ms timer
    // for as long as it exists and listens to the whole desktop's mouse, which makes JUCE 7.0.5's
    // desktop ask the window system where the pointer is 10 to 50 times a second: at rest, with
    // the mouse elsewhere, that is more than the rest of the open editor costs together. Tips show
    // only over the editor, and the presses that hide them land there, so a window made as the
    // mouse comes and dropped as it goes shows the same tips. The editor also hears the mouse
    // come (its refresh wakes from rest).
    //
    // Over the editor means where JUCE hands the mouse to the editor or a child of it. A modal
    // popup menu or dialog blocks every component outside itself (and JUCE shows no tip over a
    // blocked one): JUCE tells the child under the mouse that the mouse left as such a window
    // opens, with the mouse still on that child, tells the blocked children nothing while the
    // window is open, and when it closes tells the child under the mouse that the mouse came, or
    // nobody when the mouse is away. So an exit whose position lies inside the editor (the
    // mouse moved on to another child, or onto a window over the editor, or such a window opened)
    // is settled on the next turn of the message loop, when JUCE knows the component under the
    // mouse and the window that opened is modal.
    class MouseOverEditor : private juce::MouseListener,
                            private juce::AsyncUpdater
    {
    public:
        MouseOverEditor (juce::Component& editor, std::function<void()> entered);
        ~MouseOverEditor() override;

        // Whether the mouse is over the editor now (as last heard).
        bool over() const noexcept { return isOver; }

        // The tooltip window: there while the mouse is over the editor, or nullptr.
        juce::TooltipWindow* tooltipWindow() const noexcept { return tooltips.get(); }

    private:
        void mouseEnter (const juce::MouseEvent&) override;
        void mouseExit (const juce::MouseEvent&) override;
        void handleAsyncUpdate() override;
        void follow (bool mouseOver);

        // Whether JUCE has a mouse on the editor or a child of it now, one that no modal
        // component blocks (as JUCE's own isMouseOver, without asking the display where the
        // pointer is).
        bool mouseOnEditor() const;

        juce::Component& editor;
        std::function<void()> entered;
        std::unique_ptr<juce::TooltipWindow> tooltips;
        bool isOver = false;

        JUCE_DECLARE_NON_COPYABLE (MouseOverEditor)
    };
}
