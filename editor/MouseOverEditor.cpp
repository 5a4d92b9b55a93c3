#include "editor/MouseOverEditor.h"

namespace talv::oska::ui
{
    MouseOverEditor::MouseOverEditor (juce::Component& e, std::function<void()> onEntered)
        : editor (e), entered (std::move (onEntered))
    {
        editor.addMouseListener (this, true);

        // Made under the mouse: the tooltip window, but no call into a half-made editor.
        isOver = mouseOnEditor();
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

    // Heard as the mouse leaves any child. Outside the editor's bounds it has left. Inside, it
    // may have moved on to another child, or onto a menu or dialog over the editor, or a menu or
    // dialog opening has made JUCE send the exit with the mouse still where it was: settled on
    // the next turn of the loop, when the window that opened is modal.
    void MouseOverEditor::mouseExit (const juce::MouseEvent& e)
    {
        if (editor.getScreenBounds().contains (e.getScreenPosition()))
            triggerAsyncUpdate();
        else
            follow (false);
    }

    void MouseOverEditor::handleAsyncUpdate()
    {
        follow (mouseOnEditor());
    }

    bool MouseOverEditor::mouseOnEditor() const
    {
        for (auto& source : juce::Desktop::getInstance().getMouseSources())
        {
            auto* under = source.getComponentUnderMouse();
            if (under != nullptr && (under == &editor || editor.isParentOf (under))
                && (source.isDragging() || ! (source.isTouch() || source.isPen()))
                && ! under->isCurrentlyBlockedByAnotherModalComponent())
                return true;
        }
        return false;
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
