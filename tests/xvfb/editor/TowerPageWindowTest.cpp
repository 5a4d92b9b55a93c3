#include "editor/TalvOskaEditor.h"
#include "engine/Cards.h"
#include "processor/StepNames.h"
#include "support/TempHome.h"
#include "views/TowerEdits.h"
#include "views/TowerPageGeometry.h"
#include "../WindowPump.h"

#include <gtest/gtest.h>

// The tower page in a real window, pressed through the window's own mouse path: a right press
// on a card opens the card menu and nothing else; a left drag on a card draws on it once.
namespace
{
    struct TowerPageWindow
    {
        TempHome home;
        TalvOskaProcessor processor;
        std::unique_ptr<juce::AudioProcessorEditor> editor;
        std::unique_ptr<juce::DocumentWindow> window;
        TalvOskaEditor* ours = nullptr;

        TowerPageWindow()
        {
            processor.stopTimer();
            editor.reset (processor.createEditorIfNeeded());
            ours = dynamic_cast<TalvOskaEditor*> (editor.get());
            window = std::make_unique<juce::DocumentWindow> ("TALV OSKA", juce::Colours::black, juce::DocumentWindow::closeButton);
            window->setUsingNativeTitleBar (true);
            window->setContentNonOwned (editor.get(), true);
            window->setVisible (true);
            pumpUntil ([this] { return editor->isShowing(); });
            pump (100);
            settleWindow (*window);
            settleWindow (*window);
        }

        ~TowerPageWindow()
        {
            juce::PopupMenu::dismissAllActiveMenus();
            pump (50);
            window->clearContentComponent();
            editor.reset();
            window.reset();
            pump (50);
        }

        // Sends one mouse event at a design point through the window's peer.
        void mouse (juce::Point<float> design, juce::ModifierKeys mods)
        {
            auto* peer = editor->getPeer();
            ASSERT_NE (peer, nullptr);
            const auto inEditor = design * ((float) editor->getWidth() / 1000.0f);
            const auto inPeer = peer->getComponent().getLocalPoint (editor.get(), inEditor);
            peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, inPeer, mods,
                                    juce::MouseInputSource::defaultPressure, 0.0f, juce::Time::currentTimeMillis());
            pump (30);
        }

        juce::Point<float> cardStep (int ringer, int step) const
        {
            const auto played = talv::oska::ui::playedCardOf (processor, ringer);
            return talv::oska::ui::cardCellBox (ours->strips[(size_t) ringer].cardArea.toFloat(), played.length, step).getCentre();
        }
    };
}

TEST (TowerPageInAWindow, ARightPressOnACardOpensTheCardMenuOnly)
{
    TowerPageWindow w;
    ASSERT_NE (w.ours, nullptr);
    const auto cardBefore = w.processor.held.material.cards[0];
    const int windowsBefore = juce::Desktop::getInstance().getNumComponents();

    // The menu window is made at the press, and only one: the module menu of the RINGERS zone
    // around the card would come in the same press. (Without a window manager the menu soon
    // closes itself for want of focus, so it is looked at at once.)
    const auto at = w.cardStep (0, 1);
    w.mouse (at, juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier));
    ASSERT_EQ (juce::Desktop::getInstance().getNumComponents(), windowsBefore + 1) << "not one menu";

    // The menu on screen is the card menu: its header, LENGTH, CLEAR, ALL OVER and ALL KNOTS.
    auto* menuWindow = juce::Desktop::getInstance().getComponent (juce::Desktop::getInstance().getNumComponents() - 1);
    ASSERT_NE (menuWindow, nullptr);
    int rows = 0;
    for (auto* child : menuWindow->getChildren())
        rows += child->isVisible() ? 1 : 0;
    EXPECT_EQ (rows, 5);

    w.mouse (at, juce::ModifierKeys());
    juce::PopupMenu::dismissAllActiveMenus();
    EXPECT_TRUE (pumpUntil ([windowsBefore] { return juce::Desktop::getInstance().getNumComponents() == windowsBefore; }));
    EXPECT_EQ (w.processor.held.material.cards[0], cardBefore);
}

TEST (TowerPageInAWindow, ALeftDragOnACardDrawsItOnce)
{
    TowerPageWindow w;
    ASSERT_NE (w.ours, nullptr);
    const int windowsBefore = juce::Desktop::getInstance().getNumComponents();
    const juce::ModifierKeys left (juce::ModifierKeys::leftButtonModifier);

    // PLAIN: K o o o; the first step becomes UNDER.
    const auto from = w.cardStep (0, 0);
    w.mouse (from, left);
    w.mouse (from + juce::Point<float> (3.0f, 0.0f), left);
    w.mouse (from + juce::Point<float> (6.0f, 1.0f), left);
    w.mouse (from + juce::Point<float> (6.0f, 1.0f), juce::ModifierKeys());
    pump (100);

    const auto& card = w.processor.held.material.cards[0];
    EXPECT_EQ (card.length, 4);
    EXPECT_EQ (card.step[0], 0);
    EXPECT_EQ (card.step[1], 1);
    EXPECT_EQ (w.processor.towerRaw[TowerIndex::ringer (0, TowerIndex::rCard)]->load(), (float) CardChoice::mine);
    EXPECT_EQ (stepLabel (w.processor.undoManager.getUndoDescription()), "CARD A  STEP 1  UNDER");
    EXPECT_EQ (juce::Desktop::getInstance().getNumComponents(), windowsBefore);

    w.processor.undoStep();
    EXPECT_EQ (w.cardStep (0, 0), from);
    EXPECT_EQ (talv::oska::ui::playedCardOf (w.processor, 0).step[0], 2);   // PLAIN again
    EXPECT_EQ (w.processor.towerRaw[TowerIndex::ringer (0, TowerIndex::rCard)]->load(), 0.0f);
}
