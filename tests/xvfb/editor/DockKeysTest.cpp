#include "EditorInWindow.h"

#include <gtest/gtest.h>

// In a real window, with real mouse clicks through the window's peer: after a chip of the
// RANDOM dock is clicked, Return still rolls (and does not toggle the chip); neither a chip nor a
// quick pick keeps the keyboard focus.
TEST_F (EditorInWindow, DockKeysReturnRollsAfterAChipIsClicked)
{
    // The window takes the system's focus late and then hands it to itself: wait for that first.
    window.toFront (true);
    if (auto* windowPeer = window.getPeer())
        windowPeer->grabFocus();
    pumpUntil ([this] { return window.getPeer() != nullptr && window.getPeer()->isFocused(); });
    pump (300);

    ours.randomKey.onClick();
    auto* dock = ours.randomDock.get();
    ASSERT_NE (dock, nullptr);
    pump (50);

    auto* peer = editor->getPeer();
    ASSERT_NE (peer, nullptr);
    auto click = [peer, this] (juce::Component& target)
    {
        const auto centre = editor->getLocalPoint (&target, target.getLocalBounds().getCentre()).toFloat();
        const auto inPeer = peer->getComponent().getLocalPoint (editor.get(), centre);
        const auto t = juce::Time::currentTimeMillis();
        peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, inPeer,
                                juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier), 0.0f, 0.0f, t);
        peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, inPeer,
                                juce::ModifierKeys(), 0.0f, 0.0f, t + 20);
        pump (30);
    };

    auto& chip = dock->chipKey (0);   // BELLS, not ticked by default
    ASSERT_FALSE (chip.getToggleState());
    click (chip);
    ASSERT_TRUE (chip.getToggleState());
    EXPECT_FALSE (chip.hasKeyboardFocus (false));

    processor.undoManager.clearUndoHistory();
    peer->handleKeyPress (juce::KeyPress (juce::KeyPress::returnKey));
    pump (30);
    EXPECT_TRUE (chip.getToggleState()) << "Return toggled the chip";
    ASSERT_EQ (processor.undoManager.getUndoDescriptions().size(), 1);
    EXPECT_TRUE (processor.undoManager.getUndoDescriptions()[0].startsWith ("RANDOM  BELLS METHODS CARDS"));

    // A quick pick takes no focus either.
    click (dock->quickKey (0));
    EXPECT_FALSE (dock->quickKey (0).hasKeyboardFocus (false));
    EXPECT_EQ (dock->ticked(), juce::StringArray ({ "METHODS", "CARDS" }));
}
