#include "editor/RefreshRest.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>

#include <cstddef>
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

// Only what the blocks hold counts: bytes between their fields (padding, which nobody writes and
// which a copy need not keep) are no change, whatever they hold.
TEST (RefreshRest, BytesBetweenTheBlocksFieldsAreNoChange)
{
    TempHome home;
    TalvOskaProcessor p;
    RefreshRest rest;
    ASSERT_TRUE (rest.changed (p));
    ASSERT_FALSE (rest.changed (p));

    auto* tower = reinterpret_cast<unsigned char*> (&p.tower.towerDisplay);
    auto* ringer = reinterpret_cast<unsigned char*> (&p.tower.towerDisplay.ringers[2]);
    auto* harp = reinterpret_cast<unsigned char*> (&p.harp.harpDisplay);
    struct Gap
    {
        const char* what;
        unsigned char* block;
        size_t from, to;
    };
    const Gap gaps[] {
        { "a ringer's, after 'awake'", ringer, offsetof (RingerDisplay, awake) + 1, offsetof (RingerDisplay, method) },
        { "a ringer's, after 'cover'", ringer, offsetof (RingerDisplay, cover) + 1, offsetof (RingerDisplay, pendingCall) },
        { "the tower's, after 'written'", tower, offsetof (TowerDisplay, written) + 1, sizeof (TowerDisplay) },
        { "the harp's, after 'lanePos'", harp, offsetof (HarpDisplay, lanePos) + sizeof (HarpDisplay::lanePos),
          offsetof (HarpDisplay, stepsPlayed) },
    };
    for (const auto& g : gaps)
    {
        SCOPED_TRACE (g.what);
        ASSERT_LT (g.from, g.to) << "no bytes between these fields";
        for (auto i = g.from; i < g.to; ++i)
            g.block[i] = (unsigned char) (g.block[i] ^ 0xa5);
        EXPECT_FALSE (rest.changed (p));
    }

    // A field is still seen.
    p.tower.towerDisplay.ringers[2].cover ^= 1;
    EXPECT_TRUE (rest.changed (p));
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
