/*
 * Checks that resetting groups by name puts back exactly what each group owns. The first test runs
 * resetInto on plain arrays and a held snapshot, one group at a time, and compares with a second
 * snapshot that is never reset, so a value that moves without belonging to the group fails just
 * like one that stays. The second test calls resetGroups on a whole processor and follows the
 * message, the undo history and the random memory. Both start from values away from their
 * defaults, since resetting a default would show nothing.
 */
#include "panels/GroupReset.h"
#include "panels/RandomGroups.h"
#include "processor/TalvOskaProcessor.h"
#include "processor/StepNames.h"
#include "engine/LaneFunctions.h"
#include "support/RingerOffsets.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>

#include <set>

using namespace talv::oska;

namespace
{
    namespace T = TowerIndex;
    namespace H = HarpIndex;

    // Every parameter away from its default, and material in every part of the held snapshot.
    struct Messy
    {
        Messy()
        {
            // Each value goes to an end of its range that is not its default: to max when the
            // default is min, otherwise to min. A reset then shows on any parameter whose min and
            // max differ.
            const auto& ts = towerSpecs();
            for (int i = 0; i < kTowerParamCount; ++i)
                tower[i] = ts[(size_t) i].defaultValue == ts[(size_t) i].min ? ts[(size_t) i].max : ts[(size_t) i].min;
            const auto& hs = harpSpecs();
            for (int i = 0; i < kHarpParamCount; ++i)
                harp[i] = hs[(size_t) i].defaultValue == hs[(size_t) i].min ? hs[(size_t) i].max : hs[(size_t) i].min;

            auto& m = held.material;
            m.town = { { 40, 47 }, { 41, 48 } };
            held.townFromClip = true;
            held.clip = "clip town";
            m.bells = { 60, 64, 67 };
            for (auto& card : m.cards)
            {
                card.length = 8;
                card.step[0] = 2;
            }
            for (auto& clip : m.ringerClips)
            {
                clip.notes.push_back ({});
                clip.beats = 4.0;
            }
            m.myTouch = "PBS";
            // The lanes go the other way round, to max unless max is the default, with one range
            // for all the steps of a lane.
            for (int l = 0; l < 7; ++l)
            {
                const auto& r = talv::morvatek::laneRange (l);
                for (auto& v : held.lanes.lane[l])
                    v = r.defaultValue == r.max ? r.min : r.max;
            }
        }
        float tower[kTowerParamCount];
        float harp[kHarpParamCount];
        Held held;
    };
}

TEST (GroupReset, EachGroupPutsBackWhatItOwnsAndNothingElse)
{
    struct Case
    {
        const char* group;
        std::set<int> tower, harp;
    };
    // METHODS owns two ringer offsets and five single tower parameters, so its set is joined here
    // before the table uses it.
    auto methods = ringerOffsets ({ 1, 12 });
    methods.insert ({ 68, 74, 76, 78, 80 });
    // TOWN lists no parameters because it owns material only, which is checked apart from the two
    // sets. A lane's group owns the two parameters at its own lane number, such as base + 3 for
    // GATE, and the 32 steps of that lane.
    const Case cases[] = {
        { "BELLS", { 3, 4, 5, 6 }, {} },
        { "ROPE", { 10, 11, 12, 13 }, {} },
        { "RINGERS", ringerOffsets ({ 0, 3, 4, 5, 6 }), {} },
        { "CARDS", ringerOffsets ({ 2, 8, 9, 10, 11 }), {} },
        { "METHODS", methods, {} },
        { "TOWN", {}, {} },
        { "MODE", {}, { 0, 2, 3 } },
        { "TIME", {}, { 1, 4, 5, 10, 28, 29, 30, 31 } },
        { "ARC", {}, { 34, 35, 36, 37, 38, 39, 40, 41 } },
        { "HANDS", {}, { 42, 43, 44, 45 } },                 // the left hand's channel too
        { "CANON", {}, { 46, 47, 48, 49, 50, 51 } },         // the canon's channel too
        { "NOTE", {}, { H::laneOnBase + 0, H::laneLengthBase + 0 } },
        { "GATE", {}, { H::laneOnBase + 3, H::laneLengthBase + 3 } },   // never LANES itself
        { "ORNAMENT", {}, { H::laneOnBase + 6, H::laneLengthBase + 6 } },
    };

    float towerDefault[kTowerParamCount], harpDefault[kHarpParamCount];
    towerDefaults (towerDefault);
    harpDefaults (harpDefault);
    const Messy start;
    // The expected town comes from a new TowerMaterial, so the test holds whatever that default
    // is.
    const TowerMaterial fresh;

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.group);
        // A new snapshot for each group, so that one reset cannot hide what the next one does.
        Messy m;
        resetInto (m.tower, m.harp, m.held, { c.group });

        for (int i = 0; i < kTowerParamCount; ++i)
            EXPECT_EQ (m.tower[i], c.tower.count (i) ? towerDefault[i] : start.tower[i]) << "tower " << i;
        for (int i = 0; i < kHarpParamCount; ++i)
            EXPECT_EQ (m.harp[i], c.harp.count (i) ? harpDefault[i] : start.harp[i]) << "harp " << i;

        const juce::String g (c.group);
        const auto& got = m.held.material;
        const auto& was = start.held.material;
        EXPECT_EQ (got.town, g == "TOWN" ? fresh.town : was.town);
        EXPECT_EQ (m.held.townFromClip, g != "TOWN");
        EXPECT_EQ (m.held.clip, "clip town");   // the clip's name stays
        EXPECT_EQ (got.bells, g == "BELLS" ? std::vector<int>() : was.bells);
        for (int r = 0; r < 4; ++r)
        {
            EXPECT_TRUE (got.cards[r] == (g == "CARDS" ? Card() : was.cards[r]));
            EXPECT_TRUE (got.ringerClips[r] == (g == "METHODS" ? RingerClip() : was.ringerClips[r]));
        }
        EXPECT_EQ (got.myTouch, g == "METHODS" ? std::string() : was.myTouch);

        // For a group that is no lane, laneIndex has to give a value outside 0 to 6: then l ==
        // lane never holds and all seven lanes must equal the start. For GATE, only lane 3 is
        // expected at its default.
        const int lane = laneIndex (g);
        for (int l = 0; l < 7; ++l)
            for (int s = 0; s < 32; ++s)
                EXPECT_EQ (m.held.lanes.lane[l][s],
                           l == lane ? talv::morvatek::laneRange (l).defaultValue : start.held.lanes.lane[l][s]);
    }
}

TEST (GroupReset, ResetOnTheProcessorIsOneUndoStepAndLeavesTheRandomMemory)
{
    // Declared before the processor, so it is in place when the processor is built and goes only
    // after the processor is destroyed.
    TempHome home;
    TalvOskaProcessor p;

    auto plain = [&p] (int i) { return p.towerParams[i]->convertFrom0to1 (p.towerParams[i]->getValue()); };
    auto harp = [&p] (int i) { return p.harpParams[i]->convertFrom0to1 (p.harpParams[i]->getValue()); };
    p.towerParams[T::swing]->setValueNotifyingHost (p.towerParams[T::swing]->convertTo0to1 (0.6f));
    p.towerParams[T::key]->setValueNotifyingHost (p.towerParams[T::key]->convertTo0to1 (3.0f));
    p.harpParams[H::laneLengthBase + 3]->setValueNotifyingHost (p.harpParams[H::laneLengthBase + 3]->convertTo0to1 (5.0f));
    p.held.material.town = { { 40, 44, 47 } };
    p.held.townFromClip = true;
    p.held.lanes.lane[3][7] = 0.0f;
    // The order makes the baseline: the changes above are flushed first and the history is cleared
    // after that, so the single step undone below can only be the reset.
    p.flushParameterState();
    p.undoManager.clearUndoHistory();
    p.randomMemory.hasOriginal = true;
    p.randomMemory.onOriginal = true;
    const Held before = p.held;

    // The three groups reach tower parameters, harp parameters and the held snapshot in one call.
    // KEY is in none of them and has to stay at 3.
    EXPECT_EQ (resetGroups (p, { "ROPE", "TOWN", "GATE" }), "RESET  ROPE TOWN GATE  (UNDO takes it back)");
    EXPECT_EQ (plain (T::swing), 0.0f);
    EXPECT_EQ (plain (T::key), 3.0f);
    EXPECT_EQ (harp (H::laneLengthBase + 3), 16.0f);
    EXPECT_EQ (p.held.material.town, TowerMaterial().town);
    EXPECT_FALSE (p.held.townFromClip);
    EXPECT_EQ (p.held.lanes.lane[3][7], 0.5f);
    EXPECT_TRUE (p.randomMemory.hasOriginal);
    EXPECT_TRUE (p.randomMemory.onOriginal);
    EXPECT_EQ (stepLabel (p.undoManager.getUndoDescription()), "RESET  ROPE TOWN GATE");

    // One undo must bring back parameters and snapshot together and leave the history empty; a
    // reset split into two steps would fail here. The swing is compared with a tolerance because
    // 0.6 went through the 0 to 1 range and back.
    p.undoStep();
    EXPECT_FALSE (p.undoManager.canUndo());
    EXPECT_FLOAT_EQ (plain (T::swing), 0.6f);
    EXPECT_EQ (harp (H::laneLengthBase + 3), 5.0f);
    EXPECT_EQ (p.held, before);

    // Names that are no group: nothing happens.
    p.undoManager.clearUndoHistory();
    EXPECT_EQ (resetGroups (p, { "KEY" }), "");
    EXPECT_FALSE (p.undoManager.canUndo());
}
