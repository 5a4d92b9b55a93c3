/*
 * Checks the header controls of the tower: writing a touch as text, choosing an instrument and
 * asking for a call. The text and click functions are tested alone with tables; the functions that
 * act on the processor run against a real one, made afresh for each test of the fixture. Those
 * tests follow a change into the held material or the tower parameters, then through the undo
 * history. What matters there is that one action by the user makes exactly one undo step, even
 * when it changes two values.
 */
#include "editor/InstrumentKeys.h"
#include "editor/TouchText.h"
#include "processor/StepNames.h"
#include "processor/TalvOskaProcessor.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>

using namespace talv::oska::ui;

TEST (TouchWriter, TextKeepsCallLettersOnly)
{
    // Letters are raised to upper case, and whatever is not P, B or S drops out, accented letters
    // and dashes included. The limit of 64 then cuts the end: 21 * 3 + 1 letters remain of 91, so
    // the last P is the start of the 22nd repeat.
    struct Case { juce::String typed; juce::String kept; };
    const Case cases[] = {
        { "pp b s x", "PPBS" },
        { "PPBPS", "PPBPS" },
        { "", "" },
        { "hello, world 123", "" },
        { juce::String::repeatedString ("pbs", 30) + "P", juce::String::repeatedString ("PBS", 21) + "P" },   // 91 -> 64
        { juce::String::repeatedString ("x", 100) + "bbb", "BBB" },   // the cut counts kept letters only
        { juce::CharPointer_UTF8 ("p\xc3\xa9p\xe2\x80\x94s"), "PPS" },
    };
    for (const auto& c : cases)
    {
        const auto kept = touchText (c.typed);
        EXPECT_EQ (kept, c.kept) << c.typed;
        EXPECT_LE (kept.length(), kMaxTouchLetters);
    }
    // The literal 64 pins the limit itself, which the comparison with the constant above would not
    // notice changing.
    EXPECT_EQ (touchText (juce::String::repeatedString ("B", 70)).length(), 64);
}

TEST (TouchWriter, LabelsAndStatus)
{
    // The label names the undo step and the status goes to the user; both say OFF for an empty
    // touch.
    EXPECT_EQ (touchLabel ("PPBS"), "TOUCH  PPBS");
    EXPECT_EQ (touchLabel (""), "TOUCH  OFF");
    EXPECT_EQ (touchStatus ("PPBS"), "TOUCH  |  MINE  |  PPBS");
    EXPECT_EQ (touchStatus (""), "TOUCH  |  OFF");
}

namespace
{
    struct HeaderKeys : ::testing::Test
    {
        // Members are built in order and destroyed in reverse, so the temporary home is there
        // before the processor starts and until it is gone.
        TempHome home;
        TalvOskaProcessor p;

        // A parameter stores a value from 0 to 1; this turns it back into the number of the
        // choice, such as 8 for the user's own touch.
        float tower (int i) const { return p.towerParams[i]->convertFrom0to1 (p.towerParams[i]->getValue()); }
    };
}

TEST_F (HeaderKeys, TouchWriteIsOneStepForTouchAndChoice)
{
    // Emptied so that the count of descriptions further down covers this test's writes alone.
    p.undoManager.clearUndoHistory();
    const auto touchBefore = p.held.material.myTouch;
    const float choiceBefore = tower (TowerIndex::touch);
    // If the choice were 8 already, the write would not change it and the undo check at the end
    // would prove nothing.
    ASSERT_NE (choiceBefore, 8.0f);

    EXPECT_EQ (writeTouch (p, "pp b s x"), "TOUCH  |  MINE  |  PPBS");
    EXPECT_EQ (p.held.material.myTouch, "PPBS");
    EXPECT_EQ (tower (TowerIndex::touch), 8.0f);

    // Nothing typed that rings: the touch is emptied and TOUCH goes OFF, again one step.
    EXPECT_EQ (writeTouch (p, "xyz"), "TOUCH  |  OFF");
    EXPECT_EQ (p.held.material.myTouch, "");
    EXPECT_EQ (tower (TowerIndex::touch), 0.0f);

    const auto names = p.undoManager.getUndoDescriptions();
    // Two writes changed four values yet left two steps. The newest description comes first.
    ASSERT_EQ (names.size(), 2);
    EXPECT_EQ (stepLabel (names[0]), "TOUCH  OFF");
    EXPECT_EQ (stepLabel (names[1]), "TOUCH  PPBS");

    p.undoStep();
    EXPECT_EQ (p.held.material.myTouch, "PPBS");
    EXPECT_EQ (tower (TowerIndex::touch), 8.0f);
    // The second undo goes back past the first write, to whatever text and choice the processor
    // started with.
    p.undoStep();
    EXPECT_EQ (p.held.material.myTouch, touchBefore);
    EXPECT_EQ (tower (TowerIndex::touch), choiceBefore);
}

TEST_F (HeaderKeys, AKnobTurnedJustBeforeAWriteStaysOutOfItsStep)
{
    p.undoManager.clearUndoHistory();
    p.undoManager.beginNewTransaction();
    auto* bells = p.towerParams[TowerIndex::bells];
    // The write must first let this waiting change land in the transaction that is already open.
    // If it arrived after the touch's own transaction began, undoing the touch would turn the
    // bells back too.
    bells->setValueNotifyingHost (bells->convertTo0to1 (4.0f));   // not yet written by the parameter state

    writeTouch (p, "PB");
    p.undoStep();
    EXPECT_EQ (tower (TowerIndex::bells), 4.0f);
    EXPECT_EQ (p.held.material.myTouch, "");
}

TEST (InstrumentKeys, ClickTable)
{
    using K = InstrumentClick::Kind;
    struct Case { int key, current; bool harpShown; K kind; bool harpView; const char* label; const char* status; };
    // A click on the instrument already chosen does nothing, except for 2, which has two views and
    // flips between them. Choosing 0 shows the tower and 1 the harp, while 2 keeps the view that
    // is showing. Keys outside 0 to 2 do nothing.
    const Case cases[] = {
        { 0, 0, false, K::nothing, false, "", "" },
        { 1, 1, true, K::nothing, false, "", "" },
        { 2, 2, false, K::flipView, true, "", "" },
        { 2, 2, true, K::flipView, false, "", "" },
        { 1, 0, false, K::choose, true, "INSTRUMENT  THE HARP", "INSTRUMENT  |  THE HARP  |  UNDO TAKES IT BACK" },
        { 0, 2, true, K::choose, false, "INSTRUMENT  THE TOWER", "INSTRUMENT  |  THE TOWER  |  UNDO TAKES IT BACK" },
        { 2, 0, false, K::choose, false, "INSTRUMENT  TOWER INTO HARP",
          "INSTRUMENT  |  TOWER INTO HARP  |  THE TOWER RINGS, THE HARP'S HAND PLAYS ITS BELLS  |  UNDO TAKES IT BACK" },
        { 2, 1, true, K::choose, true, "INSTRUMENT  TOWER INTO HARP",
          "INSTRUMENT  |  TOWER INTO HARP  |  THE TOWER RINGS, THE HARP'S HAND PLAYS ITS BELLS  |  UNDO TAKES IT BACK" },
        { 3, 0, false, K::nothing, false, "", "" },
        { -1, 0, false, K::nothing, false, "", "" },
    };
    for (const auto& c : cases)
    {
        const auto click = instrumentClick (c.key, c.current, c.harpShown);
        EXPECT_EQ ((int) click.kind, (int) c.kind) << c.key << " " << c.current;
        // With nothing to do, the view has no meaning and is left unchecked.
        if (c.kind != K::nothing)
        {
            EXPECT_EQ (click.harpView, c.harpView) << c.key << " " << c.current;
        }
        EXPECT_EQ (click.label, juce::String (c.label));
        EXPECT_EQ (click.status, juce::String (c.status));
    }
}

TEST_F (HeaderKeys, ChoosingInstrumentsQuicklyGivesOneStepEach)
{
    p.undoManager.clearUndoHistory();
    chooseInstrument (p, 1, instrumentClick (1, 0, false).label);
    chooseInstrument (p, 2, instrumentClick (2, 1, true).label);
    // 7 is no instrument: the value stays at 2 and no third step appears, although a label was
    // passed.
    chooseInstrument (p, 7, "NOT ONE");
    EXPECT_EQ (tower (TowerIndex::instrument), 2.0f);

    const auto names = p.undoManager.getUndoDescriptions();
    ASSERT_EQ (names.size(), 2);
    EXPECT_EQ (stepLabel (names[0]), "INSTRUMENT  TOWER INTO HARP");
    EXPECT_EQ (stepLabel (names[1]), "INSTRUMENT  THE HARP");

    // The two quick choices were not merged, so the first undo stops at 1 and the second reaches
    // 0.
    p.undoStep();
    EXPECT_EQ (tower (TowerIndex::instrument), 1.0f);
    p.undoStep();
    EXPECT_EQ (tower (TowerIndex::instrument), 0.0f);
}

TEST_F (HeaderKeys, CallKeysReplaceTheRequest)
{
    EXPECT_EQ (requestCall (p, 1), "BOB  |  AT THE NEXT LEAD END");
    EXPECT_EQ (p.tower.callRequest.load(), 1);
    EXPECT_EQ (requestCall (p, 2), "SINGLE  |  AT THE NEXT LEAD END");
    EXPECT_EQ (p.tower.callRequest.load(), 2);
    // An unknown call gives an empty status and leaves the waiting request as it was.
    EXPECT_EQ (requestCall (p, 5), "");
    EXPECT_EQ (p.tower.callRequest.load(), 2);
}
