#include "editor/TalvOskaEditor.h"
#include "support/TempHome.h"
#include "../WindowPump.h"

#include <gtest/gtest.h>

// The editor's tooltip window listens to the whole desktop's mouse only while the mouse is over
// the editor (while it listens, JUCE polls the pointer up to 50 times a second), and tips work as
// before: one shows after the mouse rests on a knob, and a press right there hides it (which only
// the desktop's mouse tells the tooltip window).
TEST (TooltipWindow, ListensToTheDesktopOnlyWhileTheMouseIsOverTheEditorAndAPressStillHidesATip)
{
    TempHome home;
    TalvOskaProcessor processor;
    std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditorIfNeeded());
    auto* ours = dynamic_cast<TalvOskaEditor*> (editor.get());
    ASSERT_NE (ours, nullptr);

    ShownWindow window (*editor);
    ASSERT_TRUE (pumpUntil ([&editor] { return editor->isShowing(); }));
    settleWindow (window);
    EXPECT_FALSE (ours->tooltipListening.listening()) << "listening before the mouse came";

    auto& key = ours->colourKnob;
    const auto overKey = key.getLocalBounds().getCentre().toFloat();
    ASSERT_TRUE (sendMouse (window, key, overKey, {}));
    EXPECT_TRUE (ours->tooltipListening.listening());

    // Moving on to another child keeps it listening.
    ASSERT_TRUE (sendMouse (window, ours->undoKey, ours->undoKey.getLocalBounds().getCentre().toFloat(), {}));
    EXPECT_TRUE (ours->tooltipListening.listening());

    // Back on the knob, resting: its tip shows; a press (no drag) hides it.
    ASSERT_TRUE (sendMouse (window, key, overKey, {}));
    EXPECT_TRUE (pumpUntil ([ours] { return ours->tooltipWindow.isVisible(); }, 3000)) << "no tip showed";
    ASSERT_TRUE (sendMouse (window, key, overKey, juce::ModifierKeys::leftButtonModifier));
    EXPECT_TRUE (pumpUntil ([ours] { return ! ours->tooltipWindow.isVisible(); }, 1000)) << "the press left the tip";
    ASSERT_TRUE (sendMouse (window, key, overKey, {}));

    // Out of the window: it stops listening.
    ASSERT_TRUE (sendMouse (window, *editor, { -50.0f, -50.0f }, {}));
    EXPECT_FALSE (ours->tooltipListening.listening());

    window.clearContentComponent();
    editor.reset();
    pump (20);
}
