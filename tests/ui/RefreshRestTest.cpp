#include "editor/RefreshRest.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>

#include <functional>

// What wakes the editor's refresh: each thing that moves without the editor's hand is seen once
// as a change, and a refresh rests only after a second of quiet with the mouse away.
TEST (RefreshRest, SeesEachChangeOnceAndNothingWhileNothingMoves)
{
    TempHome home;
    TalvOskaProcessor p;
    RefreshRest rest;
    ASSERT_TRUE (rest.changed (p)) << "the first look";
    ASSERT_FALSE (rest.changed (p));

    auto setParam = [] (juce::RangedAudioParameter* param)
    {
        param->setValueNotifyingHost (param->getValue() > 0.5f ? 0.0f : 1.0f);
    };
    struct Case
    {
        const char* what;
        std::function<void (TalvOskaProcessor&)> change;
    };
    const Case cases[] {
        { "a tower parameter", [&setParam] (TalvOskaProcessor& q) { setParam (q.towerParams[TowerIndex::ringer (2, TowerIndex::rOn)]); } },
        { "a harp parameter", [&setParam] (TalvOskaProcessor& q) { setParam (q.harpParams[kHarpParamCount - 1]); } },
        { "the tower's block", [] (TalvOskaProcessor& q) { q.tower.towerDisplay.callsTaken += 1; } },
        { "a ringer's row", [] (TalvOskaProcessor& q) { q.tower.towerDisplay.ringers[3].rowCount += 1; } },
        { "the harp's block", [] (TalvOskaProcessor& q) { q.harp.harpDisplay.lanePos[6] += 1; } },
        { "the harp's arc", [] (TalvOskaProcessor& q) { q.harp.harpDisplay.arcPhase += 0.25f; } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        c.change (p);
        EXPECT_TRUE (rest.changed (p));
        EXPECT_FALSE (rest.changed (p)) << "seen twice";
    }
}

TEST (RefreshRest, RestsAfterASecondOfQuietWithTheMouseAway)
{
    RefreshRest rest;
    for (int i = 1; i < RefreshRest::refreshesBeforeRest; ++i)
        ASSERT_FALSE (rest.mayRest (false, false)) << i;
    EXPECT_TRUE (rest.mayRest (false, false));
    EXPECT_TRUE (rest.mayRest (false, false)) << "stays at rest";

    // A change, or the mouse over the editor, starts the second again.
    for (const bool mouse : { false, true })
    {
        EXPECT_FALSE (rest.mayRest (! mouse, mouse));
        for (int i = 1; i < RefreshRest::refreshesBeforeRest; ++i)
            ASSERT_FALSE (rest.mayRest (false, false)) << i;
        EXPECT_TRUE (rest.mayRest (false, false));
    }
}
