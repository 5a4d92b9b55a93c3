#include "panels/HistoryPanel.h"
#include "panels/HistoryRows.h"
#include "processor/StepNames.h"
#include "processor/TalvOskaProcessor.h"
#include "support/AllocationCounter.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>

using namespace talv::oska::ui;

namespace
{
    const juce::String sep = juce::String::charToString (0x1f);

    struct History : ::testing::Test
    {
        TempHome home;
        TalvOskaProcessor p;

        float bells() const
        {
            auto* b = p.towerParams[TowerIndex::bells];
            return b->convertFrom0to1 (b->getValue());
        }

        // One named step as the operations make them: BELLS to `value`.
        void step (const juce::String& label, float value)
        {
            p.undoManager.beginNewTransaction (stepName (label));
            float t[kTowerParamCount];
            p.currentTowerValues (t);
            t[TowerIndex::bells] = value;
            p.applyTowerValues (t);
            p.flushParameterState();
        }

        juce::StringArray shown()
        {
            const auto names = readHistory (p);
            juce::StringArray out;
            for (int r = 0; r < historyRowCount (names); ++r)
            {
                const auto row = historyRow (names, r);
                out.add ((row.redo ? "~" : "") + row.label);
            }
            return out;
        }

        juce::String click (int row)
        {
            const auto move = historyClick (readHistory (p), row);
            applyHistoryMove (p, move);
            return move.status;
        }
    };
}

TEST_F (History, NothingDoneIsOneOpenedRowMarkedNow)
{
    p.undoManager.clearUndoHistory();
    const auto names = readHistory (p);
    ASSERT_EQ (historyRowCount (names), 1);
    const auto row = historyRow (names, 0);
    EXPECT_EQ (row.label, "NOW   OPENED");
    EXPECT_TRUE (row.now && row.opened && ! row.redo);
    EXPECT_EQ (row.time, "");
    EXPECT_EQ (historyClick (names, 0).status, "");
}

TEST_F (History, RowsAndClicksOverRealSteps)
{
    p.undoManager.clearUndoHistory();
    for (int i = 1; i <= 5; ++i)
        step ("bells " + juce::String (i), (float) (2 + i));   // 3 .. 7, small letters
    p.undoStep();
    p.undoStep();
    EXPECT_EQ (bells(), 5.0f);

    EXPECT_EQ (shown(), juce::StringArray ({ "~BELLS 5", "~BELLS 4", "NOW   BELLS 3", "BELLS 2", "BELLS 1", "OPENED" }));
    EXPECT_EQ (historyNowRow (readHistory (p)), 2);
    EXPECT_NE (historyRow (readHistory (p), 0).time, "");

    EXPECT_EQ (click (2), "");   // the now row
    EXPECT_EQ (bells(), 5.0f);

    EXPECT_EQ (click (0), "REDO  |  FORWARD 2 STEPS");
    EXPECT_EQ (bells(), 7.0f);
    EXPECT_EQ (shown()[0], "NOW   BELLS 5");

    EXPECT_EQ (click (5), "UNDO  |  BACK 5 STEPS");
    EXPECT_EQ (bells(), 6.0f);   // the default, before the first step
    EXPECT_EQ (shown(), juce::StringArray ({ "~BELLS 5", "~BELLS 4", "~BELLS 3", "~BELLS 2", "~BELLS 1", "NOW   OPENED" }));

    EXPECT_EQ (click (4), "REDO  |  FORWARD 1 STEP");
    EXPECT_EQ (bells(), 3.0f);
    EXPECT_EQ (click (5), "UNDO  |  BACK 1 STEP");
    EXPECT_EQ (bells(), 6.0f);
}

TEST_F (History, AKnobTurnedBeforeTheClickIsPartOfTheHistoryItWalks)
{
    p.undoManager.clearUndoHistory();
    step ("FIRST", 4.0f);
    // A knob moved, not yet written into the history by the parameter state.
    p.undoManager.beginNewTransaction();
    auto* colour = p.towerParams[TowerIndex::colour];
    colour->setValueNotifyingHost (colour->convertTo0to1 (0.9f));

    const auto names = readHistory (p);
    ASSERT_EQ (names.undo.size(), 2);
    EXPECT_EQ (historyRow (names, 0).label, "NOW   CHANGE");
    EXPECT_EQ (click (2), "UNDO  |  BACK 2 STEPS");
    EXPECT_EQ (bells(), 6.0f);
    EXPECT_NEAR (colour->convertFrom0to1 (colour->getValue()), 0.25f, 1.0e-4f);
}

// The HISTORY panel polls the history every 200 ms. A poll at rest allocates nothing: it neither
// copies the parameter state (which writes waiting changes first, hundreds of allocations) nor
// the lists of step names. A change that waits is still written and shown; so is a new name of
// the newest step, which the undo manager does not announce, and a move that leaves both ends of
// the lists with the same names, once the manager's announcement arrives.
TEST_F (History, APollAtRestAllocatesNothingAndEveryChangeStillShows)
{
    p.undoManager.clearUndoHistory();
    step ("FIRST", 4.0f);
    step ("SECOND", 5.0f);
    HistoryPanel panel (p);
    panel.timerCallback();
    ASSERT_EQ (panel.shownNames().undo.size(), 2);

    auto pollAtRest = [&panel] (const char* when)
    {
        for (int poll = 0; poll < 3; ++poll)
        {
            AllocationCounter counter;
            panel.timerCallback();
            EXPECT_EQ (counter.count(), 0u) << when << ", poll " << poll;
        }
    };
    pollAtRest ("at first");

    // A knob turned, not yet written into the history.
    p.undoManager.beginNewTransaction (stepName ("THIRD"));
    auto* colour = p.towerParams[TowerIndex::colour];
    colour->setValueNotifyingHost (colour->convertTo0to1 (0.9f));
    panel.timerCallback();
    ASSERT_EQ (panel.shownNames().undo.size(), 3);
    EXPECT_EQ (stepLabel (panel.shownNames().undo[0]), "THIRD");
    pollAtRest ("after a written change");

    // The newest step renamed.
    p.undoManager.setCurrentTransactionName (stepName ("RENAMED"));
    panel.timerCallback();
    EXPECT_EQ (stepLabel (panel.shownNames().undo[0]), "RENAMED");

    // Three steps of one name, two undone: the newest done and the next redo step keep their
    // names. The manager's announcement shows it.
    p.undoManager.clearUndoHistory();
    const auto same = stepName ("SAME");
    for (const float bells : { 4.0f, 5.0f, 6.0f })
    {
        p.undoManager.beginNewTransaction (same);
        float t[kTowerParamCount];
        p.currentTowerValues (t);
        t[TowerIndex::bells] = bells;
        p.applyTowerValues (t);
        p.flushParameterState();
    }
    juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
    panel.timerCallback();
    p.undoStep();
    juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
    panel.timerCallback();
    ASSERT_EQ (panel.shownNames().redo.size(), 1);
    p.undoStep();
    juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
    panel.timerCallback();
    EXPECT_EQ (panel.shownNames().undo, juce::StringArray (same));
    EXPECT_EQ (panel.shownNames().redo, juce::StringArray (same, same));
    pollAtRest ("after the undos");
}

TEST (HistoryRows, ClicksPastTheHistoryAndRowsOutsideIt)
{
    HistoryNames names { { "B", "A" }, { "C" } };   // rows: C (redo), B (now), A, OPENED
    struct Case { int row; int undos; int redos; const char* status; };
    const Case cases[] = {
        { -1, 0, 0, "" }, { 0, 0, 1, "REDO  |  FORWARD 1 STEP" }, { 1, 0, 0, "" },
        { 2, 1, 0, "UNDO  |  BACK 1 STEP" }, { 3, 2, 0, "UNDO  |  BACK 2 STEPS" }, { 4, 0, 0, "" },
    };
    for (const auto& c : cases)
    {
        const auto move = historyClick (names, c.row);
        EXPECT_EQ (move.undos, c.undos) << c.row;
        EXPECT_EQ (move.redos, c.redos) << c.row;
        EXPECT_EQ (move.status, juce::String (c.status)) << c.row;
    }
    EXPECT_EQ (historyRow (names, 4).label, "");
    EXPECT_EQ (historyRow (names, -1).label, "");
}

TEST (HistoryRows, StepTimesAndLabels)
{
    struct Case { juce::String name; juce::int64 ms; const char* label; };
    const Case cases[] = {
        { "NO SEPARATOR 123", 0, "NO SEPARATOR 123" },
        { "A" + sep + "1700000000000", 1700000000000, "A" },
        { "A" + sep + "12ab", 12, "A" },
        { "A" + sep + "0", 0, "A" },
        { "A" + sep + "-5", 0, "A" },
        { "A" + sep, 0, "A" },
        { "A" + sep + "B" + sep + "99", 0, "A" },
        { "A" + sep + "99999999999999999999999", 0, "A" },   // past 64 bits
        { "A" + sep + "300000000000000", 0, "A" },           // past the year 9999
        { "small" + sep + "5", 5, "SMALL" },
        { sep + "5", 5, "CHANGE" },
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ (stepMillis (c.name), c.ms) << c.name;
        EXPECT_EQ (stepTimeText (c.name).isEmpty(), c.ms == 0) << c.name;
        const HistoryNames names { { c.name }, {} };
        EXPECT_EQ (historyRow (names, 1).label, "OPENED");
        EXPECT_EQ (historyRow (names, 1).time, "");
        EXPECT_EQ (historyRow (names, 0).label, "NOW   " + juce::String (c.label)) << c.name;
    }

    const juce::int64 ms = 1700000000000;
    EXPECT_EQ (stepTimeText ("A" + sep + juce::String (ms)), juce::Time (ms).formatted ("%H:%M:%S"));
    EXPECT_EQ (stepTimeText ("A" + sep + juce::String (ms)).length(), 8);
}

TEST (HistoryRows, EscapeWithoutModifiersCloses)
{
    const int esc = juce::KeyPress::escapeKey;
    EXPECT_TRUE (closesHistory (juce::KeyPress (esc)));
    EXPECT_FALSE (closesHistory (juce::KeyPress (esc, juce::ModifierKeys::shiftModifier, 0)));
    EXPECT_FALSE (closesHistory (juce::KeyPress (esc, juce::ModifierKeys::ctrlModifier, 0)));
    EXPECT_FALSE (closesHistory (juce::KeyPress (esc, juce::ModifierKeys::altModifier, 0)));
    EXPECT_FALSE (closesHistory (juce::KeyPress (juce::KeyPress::returnKey)));
}

TEST (HistoryRows, AClickFollowsItsStepWhenTheHistoryMovedUnderIt)
{
    const HistoryNames shown { { "C", "B", "A" }, { "D", "E" } };   // rows: E, D, NOW C, B, A, OPENED
    const HistoryNames later { { "X", "C", "B", "A" }, {} };       // a new step X; the redo steps are gone
    const std::pair<int, int> rows[] { { 0, -1 }, { 1, -1 }, { 2, 1 }, { 3, 2 }, { 4, 3 }, { 5, 4 }, { 6, -1 }, { -1, -1 } };
    for (const auto& [row, expected] : rows)
        EXPECT_EQ (sameRowIn (shown, row, later), expected) << row;

    // Unchanged history: every row is itself.
    for (int row = 0; row < historyRowCount (shown); ++row)
        EXPECT_EQ (sameRowIn (shown, row, shown), row);
}
