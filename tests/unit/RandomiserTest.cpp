#include "panels/Randomiser.h"
#include "panels/OriginalKey.h"
#include "panels/RandomGroups.h"
#include "processor/TalvOskaProcessor.h"
#include "processor/StepNames.h"
#include "support/RingerOffsets.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

using namespace talv::oska;

namespace
{
    namespace T = TowerIndex;
    namespace H = HarpIndex;

    // Working copies as a roll starts from them: every parameter at its default.
    struct Start
    {
        Start()
        {
            towerDefaults (tower);
            harpDefaults (harp);
        }
        float tower[kTowerParamCount];
        float harp[kHarpParamCount];
        Held held;
    };

    // What each group may change, written out from the groups' definitions.
    std::set<int> towerOwned (const juce::String& group)
    {
        if (group == "BELLS")   return { 3, 4, 5, 6 };
        if (group == "ROPE")    return { 10, 11, 12, 13 };
        if (group == "RINGERS") return ringerOffsets ({ 0, 3, 4, 5, 6 });
        if (group == "CARDS")   return ringerOffsets ({ 2, 8, 9, 10, 11 });
        if (group == "METHODS")
        {
            auto s = ringerOffsets ({ 1, 12 });
            s.insert ({ 68, 74, 76, 78, 80 });
            return s;
        }
        return {};
    }

    std::set<int> harpOwned (const juce::String& group)
    {
        if (group == "MODE")  return { 0, 2, 3 };
        if (group == "TIME")  return { 1, 4, 5, 10, 28, 29, 30, 31 };
        if (group == "ARC")   return { 34, 35, 36, 37, 38, 39, 40, 41 };
        if (group == "HANDS") return { 42, 43, 45 };
        if (group == "CANON") return { 46, 47, 48, 49, 51 };
        const int lane = juce::StringArray ({ "NOTE", "OCTAVE", "VELOCITY", "GATE", "RATCHET", "CHANCE", "ORNAMENT" })
                             .indexOf (group);
        if (lane >= 0)
            return { H::lanesOn, H::laneOnBase + lane, H::laneLengthBase + lane };
        return {};
    }

    struct Randomiser : ::testing::Test
    {
        TempHome home;
        TalvOskaProcessor p;

        float tower (int i) const { return p.towerParams[i]->convertFrom0to1 (p.towerParams[i]->getValue()); }
        float harp (int i) const { return p.harpParams[i]->convertFrom0to1 (p.harpParams[i]->getValue()); }
        void setTower (int i, float v) { p.towerParams[i]->setValueNotifyingHost (p.towerParams[i]->convertTo0to1 (v)); }
        void setHarp (int i, float v) { p.harpParams[i]->setValueNotifyingHost (p.harpParams[i]->convertTo0to1 (v)); }

        std::vector<float> allValues() const
        {
            std::vector<float> v;
            for (int i = 0; i < kTowerParamCount; ++i) v.push_back (tower (i));
            for (int i = 0; i < kHarpParamCount; ++i) v.push_back (harp (i));
            return v;
        }

        void settle()
        {
            p.flushParameterState();
            p.undoManager.clearUndoHistory();
        }
    };

    // Values that went through the parameters come back within float rounding.
    ::testing::AssertionResult same (const std::vector<float>& a, const std::vector<float>& b)
    {
        if (a.size() != b.size())
            return ::testing::AssertionFailure() << "sizes differ";
        for (size_t i = 0; i < a.size(); ++i)
            if (std::abs (a[i] - b[i]) > 1.0e-5f * std::max (1.0f, std::abs (b[i])))
                return ::testing::AssertionFailure() << "value " << i << ": " << a[i] << " vs " << b[i];
        return ::testing::AssertionSuccess();
    }
}

//==================================================================================================
// Rolls worked out by hand: a twin generator with the same seed gives the draws in the order the
// rules take them.

TEST (RandomRoll, RopeAtFullAmountJumpsToItsTargetsAndKeepsSwingAtHalf)
{
    Start s;
    s.tower[T::ringer (0, T::rOn)] = 0.0f;
    const Start start = s;
    juce::Random random (4242), twin (4242);

    rollInto (s.tower, s.harp, s.held, { "ROPE" }, 1.0f, random);

    // d = 1: every number lands on its target, min + (max - min) x draw; a bool is redrawn.
    const float swing = 0.75f * twin.nextFloat();
    const float gapDraw = twin.nextFloat();
    ASSERT_LT (gapDraw, 1.0f);
    const float gap = (float) twin.nextInt (2);
    const float human = twin.nextFloat();
    const float weight = twin.nextFloat();

    EXPECT_FLOAT_EQ (s.tower[T::swing], std::min (swing, 0.5f));
    EXPECT_EQ (s.tower[T::gap], gap);
    EXPECT_FLOAT_EQ (s.tower[T::human], human);
    EXPECT_FLOAT_EQ (s.tower[T::weight], weight);
    EXPECT_EQ (s.tower[T::ringer (0, T::rOn)], 1.0f);   // ringer A always rings after a tower roll

    for (int i = 0; i < kTowerParamCount; ++i)
        EXPECT_TRUE ((i >= T::swing && i <= T::weight) || i == T::ringer (0, T::rOn) || s.tower[i] == start.tower[i]) << i;
    EXPECT_TRUE (std::equal (s.harp, s.harp + kHarpParamCount, start.harp));
    EXPECT_EQ (s.held, start.held);
    EXPECT_EQ (random.nextInt(), twin.nextInt());   // no draw more, none less
}

TEST (RandomRoll, AmountZeroStillNudgesTheTowerByFivePercent)
{
    Start s;
    juce::Random random (99), twin (99);
    rollInto (s.tower, s.harp, s.held, { "BELLS" }, 0.0f, random);

    // COLOUR 0.25 and SPREAD 0.3 move 5 % of the way to their targets; BELLS 6 can move at most
    // 3 x 0.05 and stays; LOW 45 moves 5 % of the way to a target in 24..72, rounded.
    const float colourTarget = twin.nextFloat();
    const float bellsTarget = (float) juce::roundToInt (3.0f + 5.0f * twin.nextFloat());
    const float spreadTarget = twin.nextFloat();
    const int lowTarget = juce::roundToInt (24.0f + 48.0f * twin.nextFloat());
    (void) bellsTarget;

    EXPECT_FLOAT_EQ (s.tower[T::colour], 0.25f + (colourTarget - 0.25f) * 0.05f);
    EXPECT_NE (s.tower[T::colour], 0.25f);
    EXPECT_EQ (s.tower[T::bells], 6.0f);
    EXPECT_FLOAT_EQ (s.tower[T::spread], 0.3f + (spreadTarget - 0.3f) * 0.05f);
    EXPECT_EQ (s.tower[T::low], (float) juce::roundToInt (45.0f + (float) (lowTarget - 45) * 0.05f));
}

TEST (RandomRoll, FixesAfterTheLoopLeaveNoRingerOnNothing)
{
    Start s;
    for (int r = 0; r < 4; ++r)
    {
        s.tower[T::ringer (r, T::rRate)] = 0.0f;        // 1/1
        s.tower[T::ringer (r, T::rOctave)] = -3.0f;
        s.tower[T::ringer (r, T::rVelocity)] = 1.0f;
        s.tower[T::ringer (r, T::rCard)] = 13.0f;       // MINE
        s.tower[T::ringer (r, T::rMethod)] = 8.0f;      // CLIP
    }
    s.tower[T::touch] = 8.0f;                           // MINE, with no own touch
    s.tower[T::swing] = 0.75f;
    // Ringer B has a card of its own and ringer C a clip: those choices stand.
    s.held.material.cards[1].length = 4;
    s.held.material.cards[1].step[2] = 1;
    s.held.material.ringerClips[2].notes.push_back ({});
    s.held.material.ringerClips[2].beats = 4.0;

    // At AMOUNT 0 (d = 0.05) nothing can climb far: octave -3 + 6 x 0.05 rounds to -3, velocity
    // 1 + 126 x 0.05 to at most 7. With this seed no choice is redrawn.
    juce::Random random (6);
    rollInto (s.tower, s.harp, s.held, { "METHODS", "CARDS", "RINGERS", "ROPE" }, 0.0f, random);

    for (int r = 0; r < 4; ++r)
    {
        SCOPED_TRACE (r);
        EXPECT_EQ (s.tower[T::ringer (r, T::rRate)], 2.0f);
        EXPECT_EQ (s.tower[T::ringer (r, T::rOctave)], -2.0f);
        EXPECT_EQ (s.tower[T::ringer (r, T::rVelocity)], 48.0f);
        EXPECT_EQ (s.tower[T::ringer (r, T::rCard)], r == 1 ? 13.0f : 1.0f);     // else TWILL
        EXPECT_EQ (s.tower[T::ringer (r, T::rMethod)], r == 2 ? 8.0f : 2.0f);    // else BOB
    }
    EXPECT_EQ (s.tower[T::touch], 0.0f);
    EXPECT_LE (s.tower[T::swing], 0.5f);

    // At full amount, whatever is drawn, the same holds.
    for (int seed = 1; seed <= 40; ++seed)
    {
        Start w;
        juce::Random r (seed);
        rollInto (w.tower, w.harp, w.held, { "METHODS", "CARDS", "RINGERS", "ROPE" }, 1.0f, r);
        for (int k = 0; k < 4; ++k)
        {
            EXPECT_GE (w.tower[T::ringer (k, T::rRate)], 2.0f);
            EXPECT_LE (std::abs (w.tower[T::ringer (k, T::rOctave)]), 2.0f);
            EXPECT_GE (w.tower[T::ringer (k, T::rVelocity)], 48.0f);
            EXPECT_LT (w.tower[T::ringer (k, T::rCard)], 12.0f);
            EXPECT_LT (w.tower[T::ringer (k, T::rMethod)], 8.0f);
        }
        EXPECT_LT (w.tower[T::touch], 8.0f);
        EXPECT_LE (w.tower[T::swing], 0.5f);
    }
}

TEST (RandomRoll, ANewTownWalksTheScaleFromTheKeysOctave)
{
    // D minor: the plain triads on each degree, rooted from D at MIDI note 50.
    const std::vector<int> triads[7] = {
        { 50, 53, 57 }, { 52, 55, 58 }, { 53, 57, 60 }, { 55, 58, 62 },
        { 57, 60, 64 }, { 58, 62, 65 }, { 60, 64, 67 },
    };
    const int walk[6] = { 3, 4, -3, 2, 5, -2 };

    for (int seed : { 11, 12, 13, 14 })
    {
        SCOPED_TRACE (seed);
        Start s;
        s.tower[T::key] = 2.0f;
        s.tower[T::scale] = 1.0f;
        juce::Random random (seed), twin (seed);
        rollInto (s.tower, s.harp, s.held, { "TOWN" }, 0.6f, random);

        // TOWN owns no parameter: the first draw is the number of bars, then a step per bar.
        const size_t bars = twin.nextFloat() >= 0.5f ? 8 : 4;
        ASSERT_EQ (s.held.material.town.size(), bars);
        int a = 0;
        for (size_t bar = 0; bar < bars; ++bar)
        {
            const int degree = ((a % 7) + 7) % 7;
            EXPECT_EQ (s.held.material.town[bar], triads[degree]) << "bar " << bar;
            a += walk[twin.nextInt (6)];
        }
        EXPECT_FALSE (s.held.townFromClip);
    }
}

TEST (RandomRoll, AClipTownIsRevoicedWithinTheMidiRange)
{
    Start s;
    s.held.townFromClip = true;
    s.held.material.town = { { 4, 0 }, {}, { 60, 67, 64 }, { 127, 120 } };
    juce::Random random (21), twin (21);
    rollInto (s.tower, s.harp, s.held, { "TOWN" }, 1.0f, random);

    // d = 1: every chord that has notes moves; a coin says up (lowest + 12) or down (highest - 12),
    // and a move past 0 or 127 is skipped. The empty chord takes no draw.
    std::vector<std::vector<int>> expected;
    twin.nextFloat();
    expected.push_back (twin.nextBool() ? std::vector<int> { 4, 12 } : std::vector<int> { 0, 4 });
    expected.push_back ({});
    twin.nextFloat();
    expected.push_back (twin.nextBool() ? std::vector<int> { 64, 67, 72 } : std::vector<int> { 55, 60, 64 });
    twin.nextFloat();
    expected.push_back (twin.nextBool() ? std::vector<int> { 120, 127 } : std::vector<int> { 115, 120 });
    EXPECT_EQ (s.held.material.town, expected);

    // Roll after roll at the edges: chords and notes keep their number, notes stay in 0..127.
    Held edge;
    edge.townFromClip = true;
    edge.material.town = { { 0 }, { 127 }, { 0, 127 }, { 3, 5, 125 } };
    juce::Random many (5);
    for (int roll = 0; roll < 300; ++roll)
    {
        Start w;
        rollInto (w.tower, w.harp, edge, { "TOWN" }, 1.0f, many);
        ASSERT_EQ (edge.material.town.size(), 4u);
        const size_t sizes[] = { 1, 1, 2, 3 };
        for (size_t c = 0; c < 4; ++c)
        {
            ASSERT_EQ (edge.material.town[c].size(), sizes[c]);
            for (int n : edge.material.town[c])
                ASSERT_TRUE (n >= 0 && n <= 127) << "roll " << roll << " note " << n;
        }
    }
}

TEST (RandomRoll, HarpGroupsByHand)
{
    // CANON at AMOUNT 0: P1 0.5, P2 0.35, P3 0.3, s 0.2; the coin for INVERT never happens.
    {
        Start s;
        s.harp[H::canonInvert] = 0.0f;
        juce::Random random (8), twin (8);
        rollInto (s.tower, s.harp, s.held, { "CANON" }, 0.0f, random);

        const float r1 = twin.nextFloat(), r2 = twin.nextFloat();
        const float on = r1 < 0.5f ? 1.0f : 0.0f;
        const float delay = r2 < 0.35f ? (float) twin.nextInt (9) : 6.0f;
        const float intervals[10] = { 0, 1, 3, 4, 5, 7, 9, 10, 11, 13 };
        const float interval = twin.nextFloat() < 0.35f ? intervals[twin.nextInt (10)] : 9.0f;
        twin.nextFloat();   // INVERT: below 0, never
        float velocity = 0.7f;
        if (! (twin.nextFloat() > 0.3f))
            velocity = juce::jlimit (0.35f, 0.95f, 0.7f + (2.0f * twin.nextFloat() - 1.0f) * 0.6f * 0.2f);

        EXPECT_EQ (s.harp[H::canonOn], on);
        EXPECT_EQ (s.harp[H::canonDelay], delay);
        EXPECT_EQ (s.harp[H::canonInterval], interval);
        EXPECT_EQ (s.harp[H::canonInvert], 0.0f);
        EXPECT_FLOAT_EQ (s.harp[H::canonVelocity], velocity);
        EXPECT_EQ (s.harp[H::canonChannel], 1.0f);
        EXPECT_EQ (random.nextInt(), twin.nextInt());
    }

    // MODE at AMOUNT 1: P2 and P3 are 1, P4 0.675, s 1; OCTAVES jitters by 3 within 1..4 and
    // rounds half away from zero; the octave direction comes from the top two bits.
    for (int seed : { 1, 2, 3, 4, 5, 6 })
    {
        SCOPED_TRACE (seed);
        Start s;
        juce::Random random (seed), twin (seed);
        rollInto (s.tower, s.harp, s.held, { "MODE" }, 1.0f, random);

        twin.nextFloat();
        const float mode = (float) twin.nextInt (12);
        twin.nextFloat();
        const float octaves = std::round (juce::jlimit (1.0f, 4.0f, 2.0f + (2.0f * twin.nextFloat() - 1.0f) * 3.0f));
        const float directions[4] = { 0, 0, 1, 2 };
        const float direction = twin.nextFloat() < 0.675f ? directions[(juce::uint32) twin.nextInt() >> 30] : 0.0f;

        EXPECT_EQ (s.harp[H::mode], mode);
        EXPECT_EQ (s.harp[H::octaves], octaves);
        EXPECT_EQ (s.harp[H::octDir], direction);
    }
}

TEST (RandomRoll, EachGroupChangesOnlyWhatItOwns)
{
    const auto groups = randomGroups (2);
    for (const auto& group : groups)
    {
        for (int seed = 1; seed <= 6; ++seed)
        {
            SCOPED_TRACE ((group + " seed " + juce::String (seed)).toStdString());
            Start s;
            s.held.townFromClip = (seed % 2) == 0;
            const Start start = s;
            juce::Random random (seed);
            rollInto (s.tower, s.harp, s.held, { group }, seed <= 3 ? 1.0f : 0.3f, random);

            auto owned = towerOwned (group);
            if (towerGroupNames().contains (group))
                owned.insert (T::ringer (0, T::rOn));
            for (int i = 0; i < kTowerParamCount; ++i)
                EXPECT_TRUE (owned.count (i) > 0 || s.tower[i] == start.tower[i]) << "tower " << i;

            const auto harpSet = harpOwned (group);
            for (int i = 0; i < kHarpParamCount; ++i)
                EXPECT_TRUE (harpSet.count (i) > 0 || s.harp[i] == start.harp[i]) << "harp " << i;

            // The held snapshot: the town only for TOWN, a lane only for its own group.
            EXPECT_TRUE (group == "TOWN" || s.held.material == start.held.material);
            const int lane = juce::StringArray (laneNames, 7).indexOf (group);
            for (int l = 0; l < 7; ++l)
                EXPECT_TRUE (l == lane || std::equal (s.held.lanes.lane[l], s.held.lanes.lane[l] + 32, start.held.lanes.lane[l])) << l;

            // A roll turns switches on, never off.
            for (int i : { (int) H::arcOn, (int) H::handsOn, (int) H::canonOn, (int) H::lanesOn })
                EXPECT_GE (s.harp[i], start.harp[i]);
        }
    }
}

//==================================================================================================
// Rolls on the processor.

TEST_F (Randomiser, ARollNeverTouchesTheUntouchablesAndIsOneUndoStep)
{
    // Untouchables away from their defaults, so a reset-like slip would show.
    const std::pair<int, float> towerSet[] = {
        { T::key, 4.0f }, { T::scale, 3.0f }, { T::input, 1.0f }, { T::latch, 1.0f }, { T::townOn, 0.0f },
        { T::tempo, 93.0f }, { T::thru, 1.0f }, { T::callKeys, 0.0f }, { T::dayOn, 1.0f }, { T::dayBars, 3.0f },
        { T::dayDepth, 0.2f }, { T::tuning, 1.0f }, { T::mpe, 1.0f }, { T::instrument, 2.0f },
        { T::ringer (1, T::rChannel), 5.0f }, { T::ringer (3, T::rChannel), 9.0f }, { T::rekey (2), 0.0f },
    };
    const std::pair<int, float> harpSet[] = {
        { H::hold, 1.0f }, { H::velMode, 1.0f }, { H::velocity, 77.0f }, { H::change, 2.0f }, { H::tempo, 131.0f },
        { H::run, 1.0f }, { H::key, 4.0f }, { H::scale, 5.0f }, { H::leftChannel, 7.0f }, { H::canonChannel, 11.0f },
        { H::freezeLength, 6.0f }, { H::openSource, 2.0f }, { H::openDepth, 0.1f }, { H::channelIn, 3.0f },
        { H::channelOut, 4.0f }, { H::lowKey, 20.0f }, { H::highKey, 100.0f }, { H::thru, 1.0f }, { H::clockOut, 1.0f },
    };
    for (auto [i, v] : towerSet) setTower (i, v);
    for (auto [i, v] : harpSet) setHarp (i, v);
    settle();
    const auto before = allValues();
    const Held heldBefore = p.held;

    const auto all = randomGroups (2);
    p.random.setSeed (1234);
    const auto note = rollGroups (p, all, 1.0f);
    EXPECT_EQ (note, "RANDOM  " + all.joinIntoString (" ") + "   (KEY, SCALE, INPUT, TEMPO, HOLD AND CHANNELS NEVER CHANGE)");

    for (auto [i, v] : towerSet)
        EXPECT_FLOAT_EQ (tower (i), v) << "tower " << i;
    for (auto [i, v] : harpSet)
        EXPECT_FLOAT_EQ (harp (i), v) << "harp " << i;
    for (int r = 0; r < 4; ++r)
        EXPECT_EQ (tower (T::ringer (r, T::rChannel)), before[(size_t) T::ringer (r, T::rChannel)]);
    const auto rolled = allValues();
    const Held heldRolled = p.held;
    EXPECT_FALSE (same (rolled, before));
    EXPECT_NE (p.held.material.town, heldBefore.material.town);
    EXPECT_FALSE (p.held.lanes == heldBefore.lanes);

    // One step, named after the groups; undo brings parameters, town and lanes back together.
    EXPECT_EQ (stepLabel (p.undoManager.getUndoDescription()), "RANDOM  " + all.joinIntoString (" "));
    p.undoStep();
    EXPECT_FALSE (p.undoManager.canUndo());
    EXPECT_TRUE (same (allValues(), before));
    EXPECT_EQ (p.held, heldBefore);
    p.redoStep();
    EXPECT_TRUE (same (allValues(), rolled));
    EXPECT_EQ (p.held, heldRolled);
}

TEST_F (Randomiser, AnEditWaitingToBeWrittenStaysInItsOwnStep)
{
    settle();
    p.undoManager.beginNewTransaction ("TEMPO");
    setTower (T::tempo, 150.0f);   // not yet written into the history

    p.random.setSeed (7);
    rollGroups (p, { "ROPE", "GATE" }, 0.7f);

    p.undoStep();   // the roll only
    EXPECT_FLOAT_EQ (tower (T::tempo), 150.0f);
    EXPECT_EQ (tower (T::swing), 0.0f);
    EXPECT_TRUE (p.undoManager.canUndo());
    p.undoStep();   // the tempo
    EXPECT_FLOAT_EQ (tower (T::tempo), 112.0f);
}

TEST_F (Randomiser, TheSameSeedAndStartGiveTheSameRoll)
{
    TalvOskaProcessor other;
    const juce::StringArray groups { "BELLS", "METHODS", "TOWN", "MODE", "NOTE", "ARC" };
    p.random.setSeed (555);
    other.random.setSeed (555);
    rollGroups (p, groups, 0.45f);
    rollGroups (other, groups, 0.45f);

    for (int i = 0; i < kTowerParamCount; ++i)
        EXPECT_EQ (tower (i), other.towerParams[i]->convertFrom0to1 (other.towerParams[i]->getValue())) << i;
    for (int i = 0; i < kHarpParamCount; ++i)
        EXPECT_EQ (harp (i), other.harpParams[i]->convertFrom0to1 (other.harpParams[i]->getValue())) << i;
    EXPECT_EQ (p.held, other.held);
}

TEST_F (Randomiser, NoGroupNoStep)
{
    settle();
    EXPECT_EQ (rollGroups (p, {}, 0.5f), "");
    EXPECT_EQ (rollGroups (p, { "KEY", "bells" }, 0.5f), "");
    EXPECT_FALSE (p.undoManager.canUndo());
    EXPECT_FALSE (p.randomMemory.hasOriginal);
}

TEST_F (Randomiser, OriginalAndBackToRandomAreOneStepEach)
{
    settle();
    EXPECT_EQ (swapOriginal (p), "");   // nothing rolled yet
    EXPECT_FALSE (p.undoManager.canUndo());

    setTower (T::colour, 0.9f);
    settle();
    const auto original = allValues();
    const Held originalHeld = p.held;

    p.random.setSeed (31);
    rollGroups (p, { "BELLS", "TOWN", "VELOCITY" }, 1.0f);
    EXPECT_TRUE (p.randomMemory.hasOriginal);
    EXPECT_FALSE (p.randomMemory.onOriginal);

    // An edit after the roll belongs to what BACK TO RANDOM returns to.
    p.undoManager.beginNewTransaction ("LOW");
    setTower (T::low, 30.0f);
    p.flushParameterState();
    const auto edited = allValues();
    const Held rolledHeld = p.held;
    ASSERT_FALSE (same (edited, original));

    EXPECT_EQ (swapOriginal (p), "ORIGINAL: WHAT YOU HAD BEFORE YOU ROLLED");
    EXPECT_TRUE (p.randomMemory.onOriginal);
    EXPECT_TRUE (same (allValues(), original));
    EXPECT_EQ (p.held, originalHeld);
    EXPECT_EQ (stepLabel (p.undoManager.getUndoDescription()), "ORIGINAL");

    EXPECT_EQ (swapOriginal (p), "BACK TO THE ROLL");
    EXPECT_FALSE (p.randomMemory.onOriginal);
    EXPECT_TRUE (same (allValues(), edited));
    EXPECT_EQ (p.held, rolledHeld);
    EXPECT_EQ (stepLabel (p.undoManager.getUndoDescription()), "BACK TO RANDOM");

    p.undoStep();   // BACK TO RANDOM
    EXPECT_TRUE (same (allValues(), original));
    EXPECT_EQ (p.held, originalHeld);
    p.undoStep();   // ORIGINAL
    EXPECT_TRUE (same (allValues(), edited));
    EXPECT_EQ (p.held, rolledHeld);
    p.redoStep();
    EXPECT_TRUE (same (allValues(), original));
    p.redoStep();
}

TEST_F (Randomiser, ARollOnTheOriginalTakesTheSoundSetNowAsTheNewOriginal)
{
    p.random.setSeed (2);
    rollGroups (p, { "ROPE" }, 1.0f);
    swapOriginal (p);                        // back on the original
    setTower (T::human, 0.66f);              // edited there
    p.flushParameterState();
    const auto now = allValues();

    rollGroups (p, { "ROPE" }, 1.0f);
    EXPECT_FLOAT_EQ (p.randomMemory.originalTower[T::human], 0.66f);
    swapOriginal (p);
    EXPECT_TRUE (same (allValues(), now));

    // A second roll while the roll is set keeps the first ORIGINAL.
    swapOriginal (p);
    rollGroups (p, { "ROPE" }, 1.0f);
    swapOriginal (p);
    EXPECT_TRUE (same (allValues(), now));
}
