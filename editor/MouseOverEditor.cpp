#include "editor/MouseOverEditor.h"

namespace talv::oska::ui
{
    MouseOverEditor::MouseOverEditor (juce::Component& e, std::function<void()> onEntered)
        : editor (e), entered (std::move (onEntered))
    {
        editor.addMouseListener (this, true);

        // Made under the mouse: the tooltip window, but no call into a half-made editor.
        isOver = editor.isMouseOver (true);
        if (isOver)
            tooltips = std::make_unique<juce::TooltipWindow> (&editor, 650);
    }

    MouseOverEditor::~MouseOverEditor()
    {
        editor.removeMouseListener (this);
        tooltips.reset();
    }

    void MouseOverEditor::mouseEnter (const juce::MouseEvent&)
    {
        follow (true);
    }

    // Heard as the mouse leaves any child: it may have moved on to another child. Where it went
    // is the event's position; JUCE sends the exit before the mouse source itself has moved, so
    // asking the editor whether the mouse is over it would still see the old place.
    void MouseOverEditor::mouseExit (const juce::MouseEvent& e)
    {
        follow (editor.getScreenBounds().contains (e.getScreenPosition()));
    }

    void MouseOverEditor::follow (bool mouseOver)
    {
        if (mouseOver == isOver)
            return;
        isOver = mouseOver;

        if (isOver)
        {
            // Inside the editor, so it scales and closes with it.
            tooltips = std::make_unique<juce::TooltipWindow> (&editor, 650);
            if (entered)
                entered();
        }
        else
        {
            tooltips.reset();
        }
    }
}
