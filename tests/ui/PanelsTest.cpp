#include "ui/EditorRig.h"
#include "panels/HistoryRows.h"
#include "processor/MidiMap.h"
#include "support/ProcessorProbe.h"
#include "processor/StepNames.h"

// The RANDOM dock, the RESET panel, the HISTORY panel and the thank-you page in a real editor
// on a real processor: opening and closing, what is kept in the settings file, each action as
// one undo step, the MIDI RANDOM request, and Escape.

namespace
{
    struct Panels : ::testing::Test, EditorRig
    {
        static void pumpMessages() { juce::MessageManager::getInstance()->runDispatchLoopUntil (30); }

        juce::StringArray undoLabels()
        {
            juce::StringArray out;
            for (const auto& name : talv::oska::ui::readHistory (processor).undo)
                out.add (stepLabel (name));
            return out;
        }

        static int historyNowRowOf (talv::oska::ui::HistoryPanel& panel)
        {
            return talv::oska::ui::historyNowRow (panel.shownNames());
        }

        float tower (int k)
        {
            auto* p = processor.towerParams[k];
            return p->convertFrom0to1 (p->getValue());
        }
    };
}

TEST_F (Panels, DockChoiceIsKeptInTheSettingsFileAcrossOpenings)
{
    auto& e = open();
    e.randomKey.onClick();
    ASSERT_NE (e.randomDock, nullptr);
    EXPECT_TRUE (e.randomKey.getToggleState());
    EXPECT_EQ (e.randomDock->getState(), "60|METHODS CARDS");   // nothing stored: the defaults
    EXPECT_EQ (e.randomDock->getBounds(), juce::Rectangle<int> (24, 470, 600, 146));
    EXPECT_EQ (e.randomDock->getParentComponent(), &e.content);

    e.randomDock->amount.setValue (37.0);
    e.randomDock->setTicked ({ "BELLS", "TOWN" });
    e.randomKey.onClick();
    EXPECT_EQ (e.randomDock, nullptr);
    EXPECT_FALSE (e.randomKey.getToggleState());
    EXPECT_EQ (storedSettings()["random"], "37|BELLS TOWN");

    // A new editor reads it back.
    auto& again = open();
    again.randomKey.onClick();
    ASSERT_NE (again.randomDock, nullptr);
    EXPECT_EQ (again.randomDock->getState(), "37|BELLS TOWN");
    again.randomKey.onClick();

    // A damaged value gives the defaults.
    editor.reset();
    writeSettings ({ { "random", "garbage" }, { "reset", "12|NOPE" } });
    auto& third = open();
    third.randomKey.onClick();
    EXPECT_EQ (third.randomDock->getState(), "60|METHODS CARDS");

    // RESET closes RANDOM (storing its choice) and the other way round.
    third.resetKey.onClick();
    EXPECT_EQ (third.randomDock, nullptr);
    ASSERT_NE (third.resetPanel, nullptr);
    EXPECT_EQ (storedSettings()["random"], "60|METHODS CARDS");
    EXPECT_EQ (third.resetPanel->getState(), "12|");
    EXPECT_FALSE (third.resetPanel->rollKey.isEnabled());
    EXPECT_FALSE (third.resetPanel->amount.isVisible());
    third.resetPanel->setTicked ({ "ROPE" });
    third.randomKey.onClick();
    EXPECT_EQ (third.resetPanel, nullptr);
    EXPECT_FALSE (third.resetKey.getToggleState());
    EXPECT_EQ (storedSettings()["reset"], "12|ROPE");
}

TEST_F (Panels, RollResetOriginalAndBackAreOneUndoStepEach)
{
    processor.random.setSeed (77);
    auto& e = open();
    e.randomKey.onClick();
    auto* dock = e.randomDock.get();
    ASSERT_NE (dock, nullptr);
    dock->setTicked ({ "BELLS", "ROPE" });
    dock->amount.setValue (100.0);
    processor.undoManager.clearUndoHistory();
    const float bellsBefore = tower (TowerIndex::bells);
    const float swingBefore = tower (TowerIndex::swing);

    dock->rollKey.onClick();
    EXPECT_EQ (undoLabels(), juce::StringArray ({ "RANDOM  BELLS ROPE" }));
    EXPECT_TRUE (dock->note.startsWith ("RANDOM  BELLS ROPE"));
    EXPECT_TRUE (dock->thirdKey.isVisible());
    EXPECT_EQ (dock->thirdKey.getButtonText(), "ORIGINAL");
    const float swingRolled = tower (TowerIndex::swing);
    EXPECT_NE (swingRolled, swingBefore);

    dock->thirdKey.onClick();
    EXPECT_EQ (undoLabels()[0], "ORIGINAL");
    EXPECT_EQ (undoLabels().size(), 2);
    EXPECT_FLOAT_EQ (tower (TowerIndex::swing), swingBefore);
    EXPECT_FLOAT_EQ (tower (TowerIndex::bells), bellsBefore);
    EXPECT_EQ (dock->thirdKey.getButtonText(), "BACK TO RANDOM");
    EXPECT_EQ (dock->note, "ORIGINAL: WHAT YOU HAD BEFORE YOU ROLLED");

    dock->thirdKey.onClick();
    EXPECT_EQ (undoLabels()[0], "BACK TO RANDOM");
    EXPECT_EQ (undoLabels().size(), 3);
    EXPECT_FLOAT_EQ (tower (TowerIndex::swing), swingRolled);
    EXPECT_EQ (dock->note, "BACK TO THE ROLL");

    // Return on the dock rolls too.
    EXPECT_TRUE (dock->keyPressed (juce::KeyPress (juce::KeyPress::returnKey)));
    EXPECT_EQ (undoLabels().size(), 4);

    // RESET on ROPE: one step, the panel stays open with its note.
    e.resetKey.onClick();
    ASSERT_NE (e.resetPanel, nullptr);
    e.resetPanel->setTicked ({ "ROPE" });
    e.resetPanel->rollKey.onClick();
    EXPECT_EQ (undoLabels()[0], "RESET  ROPE");
    EXPECT_EQ (undoLabels().size(), 5);
    EXPECT_FLOAT_EQ (tower (TowerIndex::swing), towerSpecs()[(size_t) TowerIndex::swing].defaultValue);
    EXPECT_EQ (e.resetPanel->note, "RESET  ROPE  (UNDO takes it back)");

    // Each step undoes whole: back over the reset and the last roll.
    processor.undoStep();
    processor.undoStep();
    EXPECT_FLOAT_EQ (tower (TowerIndex::swing), swingRolled);
}

TEST_F (Panels, MidiRandomOpensAndRollsExactlyOnce)
{
    auto& e = open();
    processor.undoManager.clearUndoHistory();

    ProcessorProbe::randomRequest (processor) = true;
    e.timerCallback();
    ASSERT_NE (e.randomDock, nullptr);
    EXPECT_FALSE (ProcessorProbe::randomRequest (processor));
    EXPECT_EQ (undoLabels(), juce::StringArray ({ "RANDOM  METHODS CARDS" }));

    // Later ticks without a request roll nothing more; the third key follows the memory.
    e.timerCallback();
    e.timerCallback();
    EXPECT_EQ (undoLabels().size(), 1);
    EXPECT_TRUE (e.randomDock->thirdKey.isVisible());

    // With the dock open a request rolls once more.
    ProcessorProbe::randomRequest (processor) = true;
    e.timerCallback();
    e.timerCallback();
    EXPECT_EQ (undoLabels().size(), 2);
    EXPECT_NE (e.randomDock, nullptr);
}

TEST_F (Panels, ClosingIsPostedAndSafeAfterTheEditorGoes)
{
    auto& e = open();
    e.randomKey.onClick();
    e.randomDock->closeKey.onClick();
    EXPECT_NE (e.randomDock, nullptr);   // never deleted inside its own key's callback
    pumpMessages();
    EXPECT_EQ (e.randomDock, nullptr);
    EXPECT_FALSE (e.randomKey.getToggleState());

    e.historyKey.onClick();
    ASSERT_NE (e.historyPanel, nullptr);
    EXPECT_TRUE (e.historyPanel->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
    EXPECT_NE (e.historyPanel, nullptr);
    pumpMessages();
    EXPECT_EQ (e.historyPanel, nullptr);
    EXPECT_FALSE (e.historyKey.getToggleState());

    // A close still on its way when the editor goes does nothing.
    e.resetKey.onClick();
    e.resetPanel->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey));
    editor.reset();
    pumpMessages();
    SUCCEED();
}

TEST_F (Panels, InstrumentKeysRebuildAnOpenDock)
{
    setTower (TowerIndex::instrument, 0);
    auto& e = open();
    e.randomKey.onClick();
    EXPECT_EQ (e.randomDock->chipCount(), 6);

    e.instrumentKeys[2].onClick();
    ASSERT_NE (e.randomDock, nullptr);
    EXPECT_EQ (e.randomDock->chipCount(), 18);
    EXPECT_EQ (e.randomDock->quickCount(), 7);
    // Three chip rows and a row of its own for the AMOUNT beside seven quick picks.
    EXPECT_EQ (e.randomDock->getBounds(), juce::Rectangle<int> (24, 380, 600, 236));
    EXPECT_GE (e.randomDock->amount.getWidth(), 100);
    EXPECT_EQ (e.randomDock->getState(), "60|METHODS CARDS");
}

TEST_F (Panels, EscapeClosesTheFirstThingOpen)
{
    auto& e = open();
    const juce::KeyPress escape (juce::KeyPress::escapeKey);

    e.randomKey.onClick();
    processor.midiMap->learnTarget.store (5);
    EXPECT_TRUE (e.keyPressed (escape));
    EXPECT_EQ (processor.midiMap->learnTarget.load(), -1);
    EXPECT_EQ (e.currentStatus(), "MIDI LEARN CANCELLED");
    EXPECT_NE (e.randomDock, nullptr);
    EXPECT_TRUE (e.keyPressed (escape));
    EXPECT_EQ (e.randomDock, nullptr);

    e.historyKey.onClick();
    e.thanksSpot.onClick();
    EXPECT_TRUE (e.thanksPage.isVisible());
    EXPECT_TRUE (e.keyPressed (escape));
    EXPECT_EQ (e.historyPanel, nullptr);
    EXPECT_TRUE (e.thanksPage.isVisible());
    EXPECT_TRUE (e.keyPressed (escape));
    EXPECT_FALSE (e.thanksPage.isVisible());
    EXPECT_TRUE (e.keyPressed (escape));   // nothing open: still consumed
    EXPECT_FALSE (e.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey, juce::ModifierKeys::shiftModifier, 0)));
}

TEST_F (Panels, HistoryPanelWalksRealSteps)
{
    auto& e = open();
    processor.undoManager.clearUndoHistory();
    for (int i = 1; i <= 5; ++i)
    {
        processor.undoManager.beginNewTransaction (stepName ("bells " + juce::String (i)));
        setTower (TowerIndex::bells, (float) (2 + i));
        processor.flushParameterState();
    }
    processor.undoStep();
    processor.undoStep();

    e.historyKey.onClick();
    auto* panel = e.historyPanel.get();
    ASSERT_NE (panel, nullptr);
    EXPECT_EQ (panel->getBounds(), juce::Rectangle<int> (656, 64, 320, 400));
    EXPECT_EQ (panel->getNumRows(), 6);
    EXPECT_EQ (talv::oska::ui::historyRow (panel->shownNames(), 2).label, "NOW   BELLS 3");
    EXPECT_TRUE (panel->isTimerRunning());
    EXPECT_EQ (panel->getTimerInterval(), 200);

    panel->clickRow (0);
    EXPECT_EQ (tower (TowerIndex::bells), 7.0f);
    EXPECT_EQ (e.currentStatus(), "REDO  |  FORWARD 2 STEPS");
    EXPECT_EQ (talv::oska::ui::historyRow (panel->shownNames(), 0).label, "NOW   BELLS 5");

    panel->clickRow (5);
    EXPECT_EQ (tower (TowerIndex::bells), 6.0f);
    EXPECT_EQ (e.currentStatus(), "UNDO  |  BACK 5 STEPS");

    // A change made elsewhere shows at the next poll.
    processor.undoStep();   // nothing left to undo: no change
    processor.redoStep();
    EXPECT_EQ (panel->getNumRows(), 6);
    panel->timerCallback();
    EXPECT_EQ (talv::oska::ui::historyRow (panel->shownNames(), 4).label, "NOW   BELLS 1");

    // The now row does nothing and says nothing.
    e.showStatus ({});
    panel->clickRow (4);
    EXPECT_EQ (e.currentStatus(), "");
    EXPECT_EQ (tower (TowerIndex::bells), 3.0f);

    // A step written after the list was drawn: the click still goes to the step it showed.
    panel->timerCallback();
    ASSERT_EQ (talv::oska::ui::historyRow (panel->shownNames(), 5).label, "OPENED");
    processor.undoManager.beginNewTransaction (stepName ("LATE"));
    setTower (TowerIndex::bells, 8.0f);
    panel->clickRow (4);   // drawn as "NOW   BELLS 1": one step back now
    EXPECT_EQ (tower (TowerIndex::bells), 3.0f);
    EXPECT_EQ (e.currentStatus(), "UNDO  |  BACK 1 STEP");

    // A long history keeps the now row in view as it moves.
    processor.undoManager.clearUndoHistory();
    for (int i = 0; i < 40; ++i)
    {
        processor.undoManager.beginNewTransaction (stepName ("STEP " + juce::String (i)));
        setTower (TowerIndex::bells, (float) (3 + i % 5));
        processor.flushParameterState();
    }
    for (int i = 0; i < 30; ++i)
        processor.undoStep();
    panel->timerCallback();
    const int top = panel->list.getViewport()->getViewPositionY();
    const int nowTop = historyNowRowOf (*panel) * 24;
    EXPECT_LE (top, nowTop);
    EXPECT_GE (top + panel->list.getViewport()->getViewHeight(), nowTop + 24);
    EXPECT_GT (top, 0);
}

TEST_F (Panels, ThankYouPageOpensOverTheContentAndAnimates)
{
    auto& e = open();
    EXPECT_FALSE (e.thanksPage.isVisible());
    EXPECT_EQ (e.thanksSpot.getTooltip(), "THANK YOU: the people behind this");

    // The spot opens the page on a release inside it, never on a right click or outside.
    auto release = [] (juce::Component& c, juce::Point<float> at, juce::ModifierKeys mods)
    {
        const auto now = juce::Time::getCurrentTime();
        c.mouseUp (juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), at, mods, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                                     &c, &c, now, at, now, 1, false));
    };
    const auto inside = e.thanksSpot.getLocalBounds().getCentre().toFloat();
    release (e.thanksSpot, inside, juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier));
    EXPECT_FALSE (e.thanksPage.isVisible());
    release (e.thanksSpot, { -3.0f, inside.y }, juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier));
    EXPECT_FALSE (e.thanksPage.isVisible());
    release (e.thanksSpot, inside, juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier));
    EXPECT_TRUE (e.thanksPage.isVisible());

    // Any click on the page closes it.
    release (e.thanksPage, { 500.0f, 300.0f }, juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier));
    EXPECT_FALSE (e.thanksPage.isVisible());

    e.thanksSpot.onClick();
    EXPECT_EQ (e.thanksPage.getParentComponent(), &e.content);
    EXPECT_EQ (e.thanksPage.getBounds(), e.content.getLocalBounds());
    EXPECT_TRUE (e.thanksPage.isVisible());
    EXPECT_EQ (e.thanksPage.getTimerInterval(), 33);
    EXPECT_FALSE (e.thanksPage.laidOut().empty());

    e.thanksPage.timerCallback();
    EXPECT_NEAR (e.thanksPage.animationClock(), 0.033f, 1e-6f);
    e.thanksPage.setAnimationClock (2.98f);
    e.thanksPage.timerCallback();
    EXPECT_EQ (e.thanksPage.getTimerInterval(), 66);

    // Keys: Shift+Escape is not the page's; Space closes.
    EXPECT_FALSE (e.thanksPage.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey, juce::ModifierKeys::shiftModifier, 0)));
    EXPECT_TRUE (e.thanksPage.keyPressed (juce::KeyPress (juce::KeyPress::spaceKey)));
    EXPECT_FALSE (e.thanksPage.isVisible());
    EXPECT_FALSE (e.thanksPage.isTimerRunning());

    // Reopened: from the top, the animation from nothing.
    e.thanksSpot.onClick();
    EXPECT_EQ (e.thanksPage.animationClock(), 0.0f);
    EXPECT_EQ (e.thanksPage.scrollPosition(), 0.0f);
    EXPECT_EQ (e.thanksPage.getTimerInterval(), 33);
}

// While the thank-you page shows, whatever the view brings forward stays behind it: the harp
// page after an INSTRUMENT change from outside (host, MIDI program, preset), the RANDOM dock a
// MIDI request opens. Closed, it shows what came forward.
TEST_F (Panels, AShownThankYouPageStaysInFront)
{
    setTower (TowerIndex::instrument, 0);
    auto& e = open();
    e.thanksSpot.onClick();
    ASSERT_TRUE (e.thanksPage.isVisible());

    auto inFront = [&e]
    {
        for (const auto at : { juce::Point<int> (500, 300), juce::Point<int> (100, 600), juce::Point<int> (900, 100),
                               juce::Point<int> (300, 500), juce::Point<int> (40, 30) })
        {
            auto* c = e.content.getComponentAt (at);
            if (c != &e.thanksPage && ! e.thanksPage.isParentOf (c))
                return false;
        }
        return e.content.getChildren().getLast() == &e.thanksPage;
    };

    const struct { const char* change; std::function<void()> apply; } changes[] {
        { "the harp from outside",         [this] { setTower (TowerIndex::instrument, 1); } },
        { "a MIDI RANDOM request",         [this] { ProcessorProbe::randomRequest (processor) = true; } },
        { "TOWER INTO HARP from outside",  [this] { setTower (TowerIndex::instrument, 2); } },
        { "the tower from outside",        [this] { setTower (TowerIndex::instrument, 0); } },
    };
    for (const auto& c : changes)
    {
        c.apply();
        e.timerCallback();
        EXPECT_TRUE (inFront()) << c.change;
        EXPECT_TRUE (e.thanksPage.isVisible()) << c.change;
    }
    ASSERT_NE (e.randomDock, nullptr);

    EXPECT_TRUE (e.thanksPage.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
    EXPECT_FALSE (e.thanksPage.isVisible());
    auto* atDock = e.content.getComponentAt (e.randomDock->getBounds().getCentre());
    EXPECT_TRUE (atDock == e.randomDock.get() || e.randomDock->isParentOf (atDock));
}
