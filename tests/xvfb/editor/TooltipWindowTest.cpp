#include "EditorInWindow.h"

#include <gtest/gtest.h>

// The editor's tooltip window exists only while the mouse is over the editor (while it exists it
// runs a timer and listens to the whole desktop's mouse, which JUCE follows by polling the
// pointer), and tips work as before: one shows after the mouse rests on a knob, and a press right
// there hides it (which only the desktop's mouse tells the tooltip window).
TEST_F (EditorInWindow, TheTooltipWindowExistsOnlyWhileTheMouseIsOverTheEditorAndAPressStillHidesATip)
{
    settleWindow (window);
    auto tips = [this] { return ours.mouseOver.tooltipWindow(); };
    EXPECT_EQ (tips(), nullptr) << "a tooltip window before the mouse came";

    auto& key = ours.colourKnob;
    const auto overKey = key.getLocalBounds().getCentre().toFloat();
    ASSERT_TRUE (sendMouse (window, key, overKey, {}));
    ASSERT_NE (tips(), nullptr);
    EXPECT_EQ (tips()->getParentComponent(), editor.get());

    // Moving on to another child keeps it.
    auto* kept = tips();
    ASSERT_TRUE (sendMouse (window, ours.undoKey, ours.undoKey.getLocalBounds().getCentre().toFloat(), {}));
    EXPECT_EQ (tips(), kept);

    // Back on the knob, resting: its tip shows; a press (no drag) hides it.
    ASSERT_TRUE (sendMouse (window, key, overKey, {}));
    EXPECT_TRUE (pumpUntil ([&tips] { return tips() != nullptr && tips()->isVisible(); }, 3000)) << "no tip showed";
    ASSERT_TRUE (sendMouse (window, key, overKey, juce::ModifierKeys::leftButtonModifier));
    EXPECT_TRUE (pumpUntil ([&tips] { return tips() != nullptr && ! tips()->isVisible(); }, 1000)) << "the press left the tip";
    ASSERT_TRUE (sendMouse (window, key, overKey, {}));

    // Out of the window: it goes.
    ASSERT_TRUE (sendMouse (window, *editor, { -50.0f, -50.0f }, {}));
    EXPECT_EQ (tips(), nullptr);
}
