/*
 * Checks how drawing on the harp's step lanes reaches the sound and the undo history. A step edit
 * changes the held lanes at once and, if it opens a gesture, keeps the state from before it; the
 * commit then turns everything since that snapshot into one undo step, or none if nothing changed.
 * An undo in between throws the snapshot away, while a whole-lane operation makes its step in a
 * single call. Each test gets a new processor, so the lanes start at their defaults.
 */
#include "processor/TalvOskaProcessor.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{
    struct LaneEdits : ::testing::Test
    {
        TempHome home;
        TalvOskaProcessor p;

        float harp (int i) const { return p.harpParams[i]->convertFrom0to1 (p.harpParams[i]->getValue()); }
        void setHarp (int i, float v) { p.harpParams[i]->setValueNotifyingHost (p.harpParams[i]->convertTo0to1 (v)); }
    };
}

TEST_F (LaneEdits, StepsAreClampedAndRounded)
{
    struct Case { int lane; float value; float stored; };
    // Lane 0 stops at 12, where rounding alone would turn 12.7 into 13. Lane 4 takes 2.5 up to 3
    // and lifts 0 to 1, while lane 2 keeps its fraction.
    const Case cases[] = {
        { 0, 12.7f, 12.0f }, { 1, -2.5f, -2.0f }, { 4, 2.5f, 3.0f }, { 4, 0.0f, 1.0f },
        { 6, 4.5f, 5.0f }, { 2, 0.333f, 0.333f }, { 5, 1.4f, 1.0f }, { 1, 1.5f, 2.0f },
    };
    for (const auto& c : cases)
    {
        p.setLaneStep (c.lane, 3, c.value);
        EXPECT_FLOAT_EQ (p.held.lanes.lane[c.lane][3], c.stored) << c.lane << " " << c.value;
    }

    // A value that is not a number never reaches the lanes.
    p.setLaneStep (3, 0, std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ (p.held.lanes.lane[3][0], 0.5f);
}

TEST_F (LaneEdits, OutOfRangeIndicesAreIgnoredWithoutASnapshot)
{
    const auto before = p.held;
    // Each pair is just outside lanes 0 to 6 or steps 0 to 31.
    for (auto [lane, step] : { std::pair { 7, 0 }, { 0, 32 }, { 0, -1 }, { -1, 0 } })
        p.setLaneStep (lane, step, 1.0f);
    EXPECT_EQ (p.held, before);
    EXPECT_FALSE (p.laneEditStart.has_value());
}

TEST_F (LaneEdits, SameValueTakesASnapshotButPublishesNothing)
{
    // Cleared by hand so that only the edit below could set it; 0.75 is what the step already
    // holds.
    p.harp.lanesPending = false;
    p.setLaneStep (2, 0, 0.75f);
    EXPECT_TRUE (p.laneEditStart.has_value());
    EXPECT_FALSE (p.harp.lanesPending.load());
    p.commitLaneEdit ("VELOCITY");
    EXPECT_FALSE (p.laneEditStart.has_value());
    EXPECT_FALSE (p.undoManager.canUndo());
}

TEST_F (LaneEdits, AGestureIsOneUndoStepThatSwitchesItsLanesOn)
{
    setHarp (HarpIndex::lanesOn, 0.0f);
    setHarp (HarpIndex::laneOnBase + 2, 0.0f);
    setHarp (HarpIndex::laneOnBase + 5, 0.0f);
    p.flushParameterState();
    // The setup above must not be undoable, or the canUndo checks below would see it instead of
    // the gesture.
    p.undoManager.clearUndoHistory();

    p.harp.lanesPending = false;
    p.setLaneStep (2, 4, 0.2f);
    EXPECT_TRUE (p.harp.lanesPending.load());   // audible at once
    p.setLaneStep (5, 9, 0.4f);
    EXPECT_FALSE (p.undoManager.canUndo());
    p.commitLaneEdit ("DRAW");

    EXPECT_EQ (harp (HarpIndex::lanesOn), 1.0f);
    EXPECT_EQ (harp (HarpIndex::laneOnBase + 2), 1.0f);
    EXPECT_EQ (harp (HarpIndex::laneOnBase + 5), 1.0f);

    p.undoStep();
    EXPECT_EQ (p.held.lanes.lane[2][4], 0.75f);
    EXPECT_EQ (p.held.lanes.lane[5][9], 1.0f);
    EXPECT_EQ (harp (HarpIndex::lanesOn), 0.0f);
    EXPECT_EQ (harp (HarpIndex::laneOnBase + 2), 0.0f);
    EXPECT_EQ (harp (HarpIndex::laneOnBase + 5), 0.0f);
    EXPECT_FALSE (p.undoManager.canUndo());

    p.redoStep();
    EXPECT_FLOAT_EQ (p.held.lanes.lane[5][9], 0.4f);
    EXPECT_EQ (harp (HarpIndex::laneOnBase + 5), 1.0f);
}

TEST_F (LaneEdits, UndoInTheMiddleOfAGestureDropsIt)
{
    p.setLaneStep (0, 0, 3.0f);
    p.commitLaneEdit ("ONE");
    p.setLaneStep (0, 1, 4.0f);   // a new gesture begins
    p.undoStep();                  // ... and history moves under it
    p.commitLaneEdit ("TWO");
    // No step from the stale start: the history holds only the redo of ONE.
    EXPECT_FALSE (p.undoManager.canUndo());
    EXPECT_TRUE (p.undoManager.canRedo());
}

TEST_F (LaneEdits, OperationsAreOneStepAndSwitchLanesOnWithTheirLane)
{
    setHarp (HarpIndex::lanesOn, 0.0f);
    p.flushParameterState();
    p.undoManager.clearUndoHistory();

    // No lane is named and nothing changes, yet the operation still makes an undo step; LANES
    // stays off.
    p.applyLaneOperation (-1, "NOTHING", [] (auto&, auto&) {});
    EXPECT_TRUE (p.undoManager.canUndo());
    EXPECT_EQ (harp (HarpIndex::lanesOn), 0.0f);

    // Naming lane 3 is what switches LANES on, as the callback sets only the lane's own switch.
    p.applyLaneOperation (3, "GATE", [] (talv::morvatek::Material& m, std::array<float, kHarpParamCount>& v)
    {
        m.lane[3][0] = 0.0f;
        v[HarpIndex::laneOnBase + 3] = 1.0f;
        v[HarpIndex::freeze] = 1.0f;   // a momentary key is never set
    });
    EXPECT_EQ (p.held.lanes.lane[3][0], 0.0f);
    EXPECT_EQ (harp (HarpIndex::lanesOn), 1.0f);
    EXPECT_EQ (harp (HarpIndex::freeze), 0.0f);

    p.undoStep();
    EXPECT_EQ (p.held.lanes.lane[3][0], 0.5f);
    EXPECT_EQ (harp (HarpIndex::lanesOn), 0.0f);
}
