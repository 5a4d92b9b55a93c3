// The harp's lanes, ornaments, hands, canon and momentary keys through a real processor.
// C3 E3 G3 (velocity 100) over two octaves is the pool 48 52 55 60 64 67; at 120 BPM, 48 kHz
// and RATE 1/16 a step is 6000 samples and the default gate 2 * 0.5 * 0.45 of it, 2700.

#include "support/HarpRig.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

namespace
{
    constexpr int step = 6000;

    // The gate of a step of 6000 samples: int(2 * g * GATE * 6000) with GATE at its default,
    // the float 0.45f (a shade under 0.45, so a half gate is 2699 samples).
    int gateOf (float g, int stepLength = step)
    {
        return std::max ((int) (2.0 * (double) g * (double) 0.45f * stepLength), 8);
    }

    struct Played
    {
        juce::int64 sample;
        int note;
        int velocity;
        int channel;
        juce::int64 length;
    };

    // Note-ons with the length to their own note-off.
    std::vector<Played> played (const HarpRig& rig)
    {
        const auto all = rig.notes();
        std::vector<Played> result;
        for (size_t i = 0; i < all.size(); ++i)
        {
            if (! all[i].on)
                continue;
            juce::int64 length = -1;
            for (size_t j = i + 1; j < all.size(); ++j)
                if (! all[j].on && all[j].note == all[i].note && all[j].channel == all[i].channel)
                {
                    length = all[j].sample - all[i].sample;
                    break;
                }
            result.push_back ({ all[i].sample, all[i].note, all[i].velocity, all[i].channel, length });
        }
        return result;
    }

    void expectPlayed (const std::vector<Played>& got, const std::vector<Played>& expected)
    {
        ASSERT_EQ (got.size(), expected.size());
        for (size_t i = 0; i < got.size(); ++i)
        {
            SCOPED_TRACE (i);
            EXPECT_EQ (got[i].sample, expected[i].sample);
            EXPECT_EQ (got[i].note, expected[i].note);
            EXPECT_EQ (got[i].velocity, expected[i].velocity);
            EXPECT_EQ (got[i].channel, expected[i].channel);
            if (expected[i].length >= 0)
            {
                EXPECT_EQ (got[i].length, expected[i].length);
            }
        }
    }

    void cMajorTriad (HarpRig& rig, juce::int64 at = 0)
    {
        rig.key (at, 48);
        rig.key (at, 52);
        rig.key (at, 55);
    }
}

TEST (HarpLanes, NoteLaneChoosesByRole)
{
    HarpRig rig;
    // BASS TOP 2ND 5TH ROOT THIRD FIFTH SEVENTH NEW REPEAT MODE
    rig.lanes (0, { 1, 6, 2, 5, 7, 8, 9, 10, 11, 12, 0 });
    rig.set (HarpIndex::laneLengthBase + 0, 11.0f);
    rig.hostPlays();
    cMajorTriad (rig);
    rig.run (11 * step);
    // No seventh in C E G: SEVENTH falls back to the top; NEW is the last key (55); REPEAT the
    // last note; MODE then starts the path, which the roles did not move.
    EXPECT_EQ (rig.onPitches(), (std::vector<int> { 48, 67, 52, 64, 48, 52, 55, 67, 55, 55, 48 }));
}

TEST (HarpLanes, NoteLaneRoleAboveThePoolClimbsOctaves)
{
    HarpRig rig;
    rig.lanes (0, { 3, 5 });
    rig.set (HarpIndex::laneLengthBase + 0, 2.0f);
    rig.set (HarpIndex::octaves, 1.0f);
    rig.hostPlays();
    rig.key (0, 60);
    rig.key (0, 64);
    rig.run (2 * step);
    // 3RD over two strings: sortedPool[2 mod 2] + 12 * (2 div 2); 5TH: sortedPool[0] + 24.
    EXPECT_EQ (rig.onPitches(), (std::vector<int> { 72, 84 }));
}

TEST (HarpLanes, OctaveVelocityAndGateLanes)
{
    HarpRig rig;
    rig.lanes (1, { 1, -1, 2, -2, 0 });
    rig.lanes (2, { 1.0f, 0.375f, 0.75f, 0.6f, 0.3f });
    rig.lanes (3, { 0.5f, 1.0f, 0.25f, 0.0f, 0.5f });
    for (int lane : { 1, 2, 3 })
        rig.set (HarpIndex::laneLengthBase + lane, 5.0f);
    rig.hostPlays();
    cMajorTriad (rig);
    rig.run (6 * step);

    // Velocity round(100 * v / 0.75), at most 127; gate int(2 * g * 0.45 * 6000); GATE 0 rests
    // and the hand stays, so step 4 plays the string step 3 would have.
    expectPlayed (played (rig), {
        { 0 * step, 48 + 12, 127, 1, gateOf (0.5f) },
        { 1 * step, 52 - 12, 50, 1, gateOf (1.0f) },
        { 2 * step, 55 + 24, 100, 1, gateOf (0.25f) },
        { 4 * step, 60, 40, 1, gateOf (0.5f) },
        { 5 * step, 64 + 12, 127, 1, gateOf (0.5f) },
    });
}

TEST (HarpLanes, RatchetShapeAndFade)
{
    struct Case { float shape; float fade; };
    for (const auto& c : { Case { 0.0f, 0.25f }, Case { 1.0f, 0.0f }, Case { -0.5f, 1.0f } })
    {
        SCOPED_TRACE (c.shape);
        HarpRig rig;
        rig.lanes (4, { 3 });
        rig.set (HarpIndex::laneLengthBase + 4, 1.0f);
        rig.set (HarpIndex::ratchetShape, c.shape);
        rig.set (HarpIndex::ratchetFade, c.fade);
        rig.set (HarpIndex::octaves, 1.0f);
        rig.hostPlays();
        rig.key (0, 60);
        rig.run (step);

        const float shape = rig.h().processor.harpRaw[HarpIndex::ratchetShape]->load();
        const float fade = rig.h().processor.harpRaw[HarpIndex::ratchetFade]->load();
        const double e = std::pow (2.0, -(double) shape);
        std::vector<Played> expected;
        for (int i = 0; i < 3; ++i)
        {
            const int start = (int) (std::pow (i / 3.0, e) * 6000.0f);
            const int end = (int) (std::pow ((i + 1) / 3.0, e) * 6000.0f);
            const int length = std::max ((int) ((end - start) * (2.0 * 0.5 * (double) 0.45f)), 8);
            const int velocity = (int) std::nearbyint (100.0 * (1.0 - i * (double) fade / 3.0));
            expected.push_back ({ start, 60, velocity, 1, length });
        }
        expectPlayed (played (rig), expected);
    }
}

TEST (HarpLanes, ChanceFollowsTheSeededDraws)
{
    HarpRig rig;
    rig.lanes (5, { 0.5f });
    rig.set (HarpIndex::laneLengthBase + 5, 1.0f);
    rig.hostPlays();
    cMajorTriad (rig);
    const int steps = 24;
    rig.run (steps * step);

    // Three draws per step; the step plays when the chance is above the first. A missed step
    // still moves the hand.
    HarpDraws draws;
    const int pool[6] = { 48, 52, 55, 60, 64, 67 };
    std::vector<int> expected;
    for (int u = 0; u < steps; ++u)
    {
        const float r1 = HarpDraws::asFloat (draws.next());
        draws.next();
        draws.next();
        if (! (0.5f <= r1))
            expected.push_back (pool[u % 6]);
    }
    EXPECT_GT (expected.size(), 4u);
    EXPECT_LT (expected.size(), 20u);
    EXPECT_EQ (rig.onPitches(), expected);
}

TEST (HarpLanes, FillRatchetsFillsChanceAndLiftsTheGate)
{
    HarpRig rig;
    rig.lanes (3, { 0.1f });
    rig.lanes (5, { 0.0f });
    rig.set (HarpIndex::laneLengthBase + 3, 1.0f);
    rig.set (HarpIndex::laneLengthBase + 5, 1.0f);
    rig.set (HarpIndex::fill, 1.0f);
    rig.set (HarpIndex::octaves, 1.0f);
    rig.hostPlays();
    rig.key (0, 60);
    rig.run (step);
    // Two repeats at 0 and 3000, each int(3000 * min(gate ratio, 0.92)) long; fade 0.25.
    expectPlayed (played (rig), { { 0, 60, 100, 1, gateOf (0.5f, 3000) }, { 3000, 60, 88, 1, gateOf (0.5f, 3000) } });
}

TEST (HarpLanes, OrnamentsInTheScale)
{
    // C MAJOR: around 64 the scale gives 65 above and 62 below. Soft is round(100 * 0.82).
    const float I = 6000.0f;
    const int rest = gateOf (0.5f);
    struct Case { const char* name; int ornament; std::vector<Played> expected; };
    const Case cases[] = {
        { "GRACE", 1, { { 0, 62, 82, 1, (int) (0.11f * I) },
                        { (int) (0.12f * I), 64, 100, 1, std::max (rest - (int) (0.12f * I), 8) } } },
        { "MORDENT", 2, { { 0, 64, 100, 1, (int) (0.15f * I) },
                          { (int) (0.167f * I), 65, 82, 1, (int) (0.15f * I) },
                          { (int) (0.333f * I), 64, 82, 1, std::max (rest - (int) (0.333f * I), 8) } } },
        { "TRILL", 3, { { 0, 64, 100, 1, (int) (I / 6.0f * 0.9f) },
                        { (int) (I / 6.0f), 65, 82, 1, (int) (I / 6.0f * 0.9f) },
                        { (int) (2.0f * I / 6.0f), 64, 82, 1, (int) (I / 6.0f * 0.9f) },
                        { (int) (3.0f * I / 6.0f), 65, 82, 1, (int) (I / 6.0f * 0.9f) },
                        { (int) (4.0f * I / 6.0f), 64, 82, 1, std::max (rest - (int) (0.6666667f * I), 8) } } },
        { "TURN", 4, { { 0, 65, 82, 1, (int) (0.22f * I) },
                       { (int) (0.25f * I), 64, 100, 1, (int) (0.22f * I) },
                       { (int) (0.5f * I), 62, 82, 1, (int) (0.22f * I) },
                       { (int) (0.75f * I), 64, 82, 1, std::max (rest - (int) (0.75f * I), 8) } } },
        // A single string: no next string on the path differs, so the stored direction (up).
        { "PASSING", 5, { { 0, 64, 100, 1, std::min ((int) (0.46f * I), rest) },
                          { (int) (0.5f * I), 65, 82, 1, std::min ((int) (0.46f * I), rest) } } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        HarpRig rig;
        rig.lanes (6, { (float) c.ornament });
        rig.set (HarpIndex::laneLengthBase + 6, 1.0f);
        rig.set (HarpIndex::key, 0.0f);
        rig.set (HarpIndex::scale, 8.0f);
        rig.set (HarpIndex::octaves, 1.0f);
        rig.hostPlays();
        rig.key (0, 64);
        rig.run (step);
        expectPlayed (played (rig), c.expected);
    }
}

TEST (HarpLanes, GraceBelowTheLowestScaleNoteUsesNoteZero)
{
    HarpRig rig;
    rig.lanes (6, { 1.0f });
    rig.set (HarpIndex::laneLengthBase + 6, 1.0f);
    rig.set (HarpIndex::key, 1.0f);      // C# MAJOR: no note of it below 1
    rig.set (HarpIndex::scale, 8.0f);
    rig.set (HarpIndex::octaves, 1.0f);
    rig.hostPlays();
    rig.key (0, 1);
    rig.run (step);
    const auto p = played (rig);
    ASSERT_EQ (p.size(), 2u);
    EXPECT_EQ (p[0].note, 0);
    EXPECT_EQ (p[1].note, 1);
}

TEST (HarpLanes, TwoHandsSplitAndInterlock)
{
    struct Case { int split; std::vector<std::pair<int, int>> expected; };
    const Case cases[] = {
        // LOW / HIGH: below sortedPool[3] = 60 the left hand plays, an octave down on channel 2.
        { 0, { { 36, 2 }, { 40, 2 }, { 43, 2 }, { 60, 1 }, { 64, 1 }, { 67, 1 } } },
        // INTERLOCK: the odd steps go to the left hand.
        { 1, { { 48, 1 }, { 40, 2 }, { 55, 1 }, { 48, 2 }, { 64, 1 }, { 55, 2 } } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.split);
        HarpRig rig;
        rig.set (HarpIndex::handsOn, 1.0f);
        rig.set (HarpIndex::handsSplit, (float) c.split);
        rig.hostPlays();
        cMajorTriad (rig);
        rig.run (6 * step);
        std::vector<std::pair<int, int>> got;
        for (const auto& e : rig.noteOns())
            got.push_back ({ e.note, e.channel });
        EXPECT_EQ (got, c.expected);
        rig.expectBalanced();
    }
}

TEST (HarpLanes, CanonDelayIntervalInvertAndChannel)
{
    struct Case { const char* name; int delay; int interval; bool invert; juce::int64 delaySamples; std::vector<int> copies; };
    const Case cases[] = {
        // OCTAVE UP one beat later (4 steps at 1/16).
        { "octave up, 1 beat", 6, 13, false, 24000, { 60, 64, 67, 72 } },
        // THIRD UP in C MAJOR: two scale steps.
        { "third up, 2 steps", 1, 9, false, 12000, { 52, 55, 59, 64 } },
        // Inverted around sortedPool[3] = 60 (120 - note), onto C MAJOR, then UNISON.
        { "inverted", 0, 7, true, 6000, { 72, 67, 65, 60 } },
        // 1 BAR at 4/4 is 16 steps.
        { "fifth down, 1 bar", 8, 3, false, 96000, { 41, 45, 48, 53 } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        HarpRig rig;
        rig.set (HarpIndex::canonOn, 1.0f);
        rig.set (HarpIndex::canonDelay, (float) c.delay);
        rig.set (HarpIndex::canonInterval, (float) c.interval);
        rig.set (HarpIndex::canonInvert, c.invert ? 1.0f : 0.0f);
        rig.set (HarpIndex::canonChannel, 3.0f);
        rig.set (HarpIndex::key, 0.0f);
        rig.set (HarpIndex::scale, 8.0f);
        rig.hostPlays();
        cMajorTriad (rig);
        rig.run (4 * step + c.delaySamples);

        std::vector<NoteEvent> canon;
        for (const auto& e : rig.noteOns())
            if (e.channel == 3)
                canon.push_back (e);
        ASSERT_GE (canon.size(), 4u);
        for (int i = 0; i < 4; ++i)
        {
            EXPECT_EQ (canon[(size_t) i].sample, i * step + c.delaySamples);
            EXPECT_EQ (canon[(size_t) i].note, c.copies[(size_t) i]);
            EXPECT_EQ (canon[(size_t) i].velocity, 70);
        }
    }
}

TEST (HarpLanes, MomentaryKeysBendThePlay)
{
    HarpRig rig;
    rig.hostPlays();
    cMajorTriad (rig);
    rig.run (2 * step);                          // 48 52
    rig.set (HarpIndex::octUp, 1.0f);
    rig.run (step);                              // 55 + 12
    rig.set (HarpIndex::octUp, 0.0f);
    rig.set (HarpIndex::octDown, 1.0f);
    rig.run (step);                              // 60 - 12
    rig.set (HarpIndex::octDown, 0.0f);
    rig.set (HarpIndex::rest, 1.0f);
    rig.run (2 * step);                          // nothing; the hand stays
    rig.set (HarpIndex::rest, 0.0f);
    rig.set (HarpIndex::reverse, 1.0f);
    rig.run (3 * step);                          // 64, then back: 60 55
    rig.set (HarpIndex::reverse, 0.0f);
    rig.run (step);                              // 52 (the hand moved back to it)
    EXPECT_EQ (rig.onPitches(), (std::vector<int> { 48, 52, 67, 48, 64, 60, 55, 52 }));
    rig.expectBalanced();
}

TEST (HarpLanes, ReverseRunsTheLanesBackwardsFromZero)
{
    HarpRig rig;
    rig.lanes (2, { 0.75f, 0.375f, 0.6f, 0.3f });
    rig.set (HarpIndex::laneLengthBase + 2, 4.0f);
    rig.set (HarpIndex::reverse, 1.0f);
    rig.hostPlays();
    cMajorTriad (rig);
    rig.run (5 * step);
    // Lane steps 0, 3, 2, 1, 0: the counter goes below zero and wraps.
    std::vector<int> velocities;
    for (const auto& e : rig.noteOns())
        velocities.push_back (e.velocity);
    EXPECT_EQ (velocities, (std::vector<int> { 100, 40, 80, 50, 100 }));
    EXPECT_EQ (rig.onPitches(), (std::vector<int> { 48, 67, 64, 60, 55 }));
}

TEST (HarpLanes, FreezeLoopsTheLastStepsAcrossTheHistoryWrap)
{
    HarpRig rig;
    rig.hostPlays();
    cMajorTriad (rig);
    // Eight steps fill the history and bring its slot back to 0: the loop of 4 reads slots
    // 4..7 (a plain remainder would ask for slot -4).
    rig.run (47616);
    rig.set (HarpIndex::freeze, 1.0f);
    rig.run (96000 - 47616);                     // steps 8..15 replay steps 4..7 twice
    rig.set (HarpIndex::freeze, 0.0f);
    rig.run (2 * step);                          // the hand goes on from its own place
    const std::vector<int> first { 48, 52, 55, 60, 64, 67, 48, 52 };
    const std::vector<int> loop { 64, 67, 48, 52 };
    std::vector<int> expected = first;
    expected.insert (expected.end(), loop.begin(), loop.end());
    expected.insert (expected.end(), loop.begin(), loop.end());
    expected.push_back (55);
    expected.push_back (60);
    EXPECT_EQ (rig.onPitches(), expected);
    rig.expectBalanced();
}

TEST (HarpLanes, RandomNeverRepeatsAndWalkFollowsTheDraws)
{
    for (int mode : { 6, 7 })
    {
        SCOPED_TRACE (mode);
        HarpRig rig;
        rig.set (HarpIndex::mode, (float) mode);
        rig.hostPlays();
        cMajorTriad (rig);
        const int steps = 40;
        rig.run (steps * step);

        HarpDraws draws;
        const int pool[6] = { 48, 52, 55, 60, 64, 67 };
        std::vector<int> expected;
        int last = -1, current = 0;
        for (int u = 0; u < steps; ++u)
        {
            draws.next(); draws.next(); draws.next();
            const juce::uint64 r4 = draws.next();
            int index;
            if (mode == 6)
            {
                if (last >= 0)
                {
                    index = (int) ((r4 * 5) >> 32);
                    if (index >= last)
                        ++index;
                }
                else
                    index = (int) ((r4 * 6) >> 32);
            }
            else
            {
                int move = (r4 >> 30) & 1 ? 1 : -1;
                if (current + move < 0 || current + move >= 6)
                    move = -move;
                current += move;
                index = current;
            }
            last = index;
            expected.push_back (pool[index]);
        }
        const auto got = rig.onPitches();
        EXPECT_EQ (got, expected);
        for (size_t i = 1; i < got.size(); ++i)
            EXPECT_NE (got[i], got[i - 1]);
    }
}

TEST (HarpLanes, ChordChangesKeepPlaceOrRestart)
{
    struct Case { const char* name; int change; std::vector<int> newChord; std::vector<int> expected; };
    const Case cases[] = {
        // After E4 (64) over C major, A minor goes on past E4; F major from the nearest, F4.
        { "keep place, A minor", 0, { 57, 60, 64 }, { 48, 52, 55, 60, 64, 69, 72, 76 } },
        { "keep place, F major", 0, { 53, 57, 60 }, { 48, 52, 55, 60, 64, 65, 69, 72 } },
        { "restart", 1, { 57, 60, 64 }, { 48, 52, 55, 60, 64, 57, 60, 64 } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        HarpRig rig;
        rig.set (HarpIndex::change, (float) c.change);
        rig.hostPlays();
        cMajorTriad (rig);
        for (int k : { 48, 52, 55 })
            rig.release (5 * step - 100, k);
        for (int k : c.newChord)
            rig.key (5 * step - 100, k);
        rig.run (8 * step);
        EXPECT_EQ (rig.onPitches(), c.expected);
    }
}

namespace
{
    // The note-on played at a sample, with its length; the test fails when there is none.
    Played at (const std::vector<Played>& all, juce::int64 sample)
    {
        for (const auto& p : all)
            if (p.sample == sample)
                return p;
        ADD_FAILURE() << "nothing played at " << sample;
        return { sample, -1, -1, -1, -1 };
    }

    // Lengths are compared within a sample: the GATE knob's 0.45 is a float a shade below it.
    void expectNote (const Played& got, int note, int velocity, juce::int64 length)
    {
        EXPECT_EQ (got.note, note);
        EXPECT_EQ (got.velocity, velocity);
        EXPECT_LE (std::llabs (got.length - length), 1) << got.length << " vs " << length;
    }
}

// The arc over one bar of 16 sixteenths at full depth, each shape at a few points of its length.
// One key, C4 at velocity 100, OCTAVES 1 and the NOTE lane on TOP: the note shows the octaves
// the arc adds (round(2 A)), the velocity round(100 x ((A - 0.5) x 0.6 + 1)), the gate
// 6000 x 0.45 x ((A - 0.5) x 1.2 + 1), where A is the shape at the step's place f = k / 16.
TEST (HarpArc, ShapesGiveOctavesVelocityAndGate)
{
    struct Point { int step; int note; int velocity; int gate; };
    struct Case { const char* name; int shape; float depth; std::vector<Point> points; };
    const Case cases[] = {
        // 0.5 - 0.5 cos(2 pi f): 0 at the start, 0.31 at f 3/16, 0.5 at a quarter, 1 in the middle.
        { "SWELL", 0, 1.0f, { { 0, 60, 70, 1080 }, { 3, 72, 89, 2080 }, { 4, 72, 100, 2700 },
                              { 8, 84, 127, 4320 }, { 12, 72, 100, 2700 } } },
        // At half depth the middle is A = 0.5: one octave, factors (0.5 - 0.25) x 0.6 and x 1.2.
        { "SWELL HALF", 0, 0.5f, { { 0, 60, 85, 1890 }, { 8, 72, 115, 3510 } } },
        // f / 0.9 up to 0.9: 0.56 in the middle, 0.83 at f 0.75, 0.97 at f 0.875.
        { "RISE", 1, 1.0f, { { 0, 60, 70, 1080 }, { 8, 72, 103, 2880 }, { 12, 84, 120, 3780 }, { 14, 84, 127, 4230 } } },
        // f / 0.1 up to 0.1, then 1 - (f - 0.1) / 0.9: 0.97 at f 0.125, 0.56 at 0.5, 0.28 at 0.75.
        { "FALL", 2, 1.0f, { { 0, 60, 70, 1080 }, { 2, 84, 127, 4230 }, { 8, 72, 103, 2880 }, { 12, 72, 87, 1980 } } },
        // 0.5 - 0.5 cos(4 pi f): twice a bar.
        { "BREATH", 3, 1.0f, { { 2, 72, 100, 2700 }, { 4, 84, 127, 4320 }, { 6, 72, 100, 2700 }, { 8, 60, 70, 1080 } } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        HarpRig rig;
        rig.set (HarpIndex::arcOn, 1.0f);
        rig.set (HarpIndex::arcBars, 0.0f);   // 1 BAR
        rig.set (HarpIndex::arcShape, (float) c.shape);
        rig.set (HarpIndex::arcDepth, c.depth);
        rig.set (HarpIndex::octaves, 1.0f);
        rig.lanes (0, { 6 });
        rig.set (HarpIndex::laneLengthBase + 0, 1.0f);
        rig.hostPlays();
        rig.key (0, 60);
        rig.run (16 * step);
        const auto all = played (rig);
        for (const auto& p : c.points)
        {
            SCOPED_TRACE (p.step);
            expectNote (at (all, p.step * step), p.note, p.velocity, p.gate);
        }
    }
}

// ARC OCTAVES, ARC VELOCITY and ARC GATE off leave the pool, the velocity and the gate alone;
// ARC ORNAMENTS adds a MORDENT (three notes) for r2 < 0.15 A, a PASSING or GRACE note (two)
// for r2 < 0.3 A or 0.45 A, nothing otherwise, with r2 the step's second draw.
TEST (HarpArc, SwitchesAndOrnaments)
{
    {
        HarpRig rig;
        rig.set (HarpIndex::arcOn, 1.0f);
        rig.set (HarpIndex::arcBars, 0.0f);
        rig.set (HarpIndex::arcDepth, 1.0f);
        rig.set (HarpIndex::arcOctaves, 0.0f);
        rig.set (HarpIndex::arcVelocity, 0.0f);
        rig.set (HarpIndex::arcGate, 0.0f);
        rig.set (HarpIndex::octaves, 1.0f);
        rig.hostPlays();
        rig.key (0, 60);
        rig.run (16 * step);
        const auto all = played (rig);
        ASSERT_EQ (all.size(), 16u);
        for (const auto& p : all)
            expectNote (p, 60, 100, 2700);
    }

    HarpRig rig;
    rig.set (HarpIndex::arcOn, 1.0f);
    rig.set (HarpIndex::arcBars, 0.0f);
    rig.set (HarpIndex::arcDepth, 1.0f);
    rig.set (HarpIndex::arcOctaves, 0.0f);
    rig.set (HarpIndex::arcOrnaments, 1.0f);
    rig.set (HarpIndex::octaves, 1.0f);
    rig.hostPlays();
    rig.key (0, 60);
    const int steps = 32;
    rig.run (steps * step);

    HarpDraws draws;
    std::vector<int> expected, got;
    const double pi = 3.141592653589793;
    for (int k = 0; k < steps; ++k)
    {
        draws.next();
        const float r2 = HarpDraws::asFloat (draws.next());
        draws.next();
        const double a = 0.5 - 0.5 * std::cos (2.0 * pi * (k % 16) / 16.0);
        expected.push_back (r2 < 0.15 * a ? 3 : r2 < 0.45 * a ? 2 : 1);
        int count = 0;
        for (const auto& n : rig.noteOns())
            count += n.sample >= k * step && n.sample < (k + 1) * step ? 1 : 0;
        got.push_back (count);
    }
    EXPECT_EQ (got, expected);
    EXPECT_NE (std::count (expected.begin(), expected.end(), 1), steps);   // some ornaments played
}

// OPEN BY: the key's velocity, the channel or key pressure or the mod wheel, times OPEN DEPTH,
// adds round(2 x) octaves; above 0.5 it adds ratchets (at least 3 above 0.85, else 2) on steps
// whose third draw r3 lies below (x - 0.5) x 1.6. The ratchets of one step start at 0, 2000 and
// 4000 samples (or 0 and 3000) with RATCHET FADE 0.25.
TEST (HarpOpen, SourcesAddOctavesAndRatchets)
{
    struct Case
    {
        const char* name;
        int source;
        float depth;
        int keyVelocity;
        std::function<void (HarpRig&)> input;
        int top;            // the top string: C4 and the octaves added
        double amount;      // the open amount
    };
    const Case cases[] = {
        { "OFF", 0, 1.0f, 127, [] (HarpRig&) {}, 60, 0.0 },
        { "VELOCITY 127", 1, 1.0f, 127, [] (HarpRig&) {}, 84, 1.0 },
        { "VELOCITY 80", 1, 0.6f, 80, [] (HarpRig&) {}, 72, 80.0 / 127.0 * 0.6 },
        { "VELOCITY 127 AT 0.6", 1, 0.6f, 127, [] (HarpRig&) {}, 72, 0.6 },
        { "AFTERTOUCH", 2, 1.0f, 100, [] (HarpRig& r) { r.h().addInput (0, juce::MidiMessage::channelPressureChange (1, 127)); }, 84, 1.0 },
        { "KEY PRESSURE", 2, 0.6f, 100, [] (HarpRig& r) { r.h().addInput (0, juce::MidiMessage::aftertouchChange (1, 60, 127)); }, 72, 0.6 },
        { "MOD WHEEL", 3, 1.0f, 100, [] (HarpRig& r) { r.controller (0, 1, 127); }, 84, 1.0 },
        { "MOD WHEEL HALF", 3, 1.0f, 100, [] (HarpRig& r) { r.controller (0, 1, 32); }, 72, 32.0 / 127.0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        HarpRig rig;
        rig.set (HarpIndex::openSource, (float) c.source);
        rig.set (HarpIndex::openDepth, c.depth);
        rig.set (HarpIndex::octaves, 1.0f);
        rig.lanes (0, { 6 });
        rig.set (HarpIndex::laneLengthBase + 0, 1.0f);
        rig.hostPlays();
        c.input (rig);
        rig.key (0, 60, c.keyVelocity);
        const int steps = 16;
        rig.run (steps * step);

        const auto ons = rig.noteOns();
        HarpDraws draws;
        for (int k = 0; k < steps; ++k)
        {
            draws.next();
            draws.next();
            const float r3 = HarpDraws::asFloat (draws.next());
            int ratchets = 1;
            if (c.amount > 0.5 && (c.amount - 0.5) * 1.6 > r3)
                ratchets = c.amount > 0.85 ? 3 : 2;

            std::vector<NoteEvent> inStep;
            for (const auto& n : ons)
                if (n.sample >= k * step && n.sample < (k + 1) * step)
                    inStep.push_back (n);
            ASSERT_EQ ((int) inStep.size(), ratchets) << "step " << k;
            const std::vector<int> starts = ratchets == 3 ? std::vector<int> { 0, 2000, 4000 }
                                          : ratchets == 2 ? std::vector<int> { 0, 3000 } : std::vector<int> { 0 };
            // round(v x (1 - i x 0.25 / R)).
            const bool loud = c.keyVelocity == 127;
            const std::vector<int> velocities = ratchets == 3 ? (loud ? std::vector<int> { 127, 116, 106 } : std::vector<int> { 100, 92, 83 })
                                              : ratchets == 2 ? (loud ? std::vector<int> { 127, 111 } : std::vector<int> { 100, 88 })
                                                              : std::vector<int> { c.keyVelocity };
            for (int i = 0; i < ratchets; ++i)
            {
                EXPECT_EQ (inStep[(size_t) i].sample, k * step + starts[(size_t) i]) << "step " << k;
                EXPECT_EQ (inStep[(size_t) i].note, c.top) << "step " << k;
                EXPECT_EQ (inStep[(size_t) i].velocity, velocities[(size_t) i]) << "step " << k;
            }
        }
    }
}

// VELOCITY FROM FIXED plays every note at VELOCITY, whatever the key's velocity; the VELOCITY
// lane and the ratchet fade still shape it. AS PLAYED takes each string's own velocity.
TEST (HarpVelocity, FixedReplacesTheKeysVelocity)
{
    struct Case { const char* name; int mode; float lane; int ratchets; std::vector<int> velocities; };
    const Case cases[] = {
        { "FIXED", 1, 0.75f, 1, { 60, 60, 60 } },
        { "FIXED, LANE 1.0", 1, 1.0f, 1, { 80, 80, 80 } },
        { "FIXED, LANE 0.3", 1, 0.3f, 1, { 24, 24, 24 } },
        { "FIXED, THREE RATCHETS", 1, 0.75f, 3, { 60, 55, 50 } },   // 60 x (1 - i x 0.25 / 3)
        { "AS PLAYED", 0, 0.75f, 1, { 30, 90, 120 } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        HarpRig rig;
        rig.set (HarpIndex::velMode, (float) c.mode);
        rig.set (HarpIndex::velocity, 60.0f);
        rig.set (HarpIndex::octaves, 1.0f);
        rig.lanes (2, { c.lane });
        rig.lanes (4, { (float) c.ratchets });
        rig.set (HarpIndex::laneLengthBase + 2, 1.0f);
        rig.set (HarpIndex::laneLengthBase + 4, 1.0f);
        rig.hostPlays();
        rig.key (0, 48, 30);
        rig.key (0, 52, 90);
        rig.key (0, 55, 120);
        rig.run (c.ratchets == 1 ? 3 * step : step);
        std::vector<int> got;
        for (const auto& n : rig.noteOns())
            got.push_back (n.velocity);
        EXPECT_EQ (got, c.velocities);
    }
}

// RATCHET 3 on a step of 6000 samples: repeats start at int((i / 3)^e x 6000) with
// e = 2^-SHAPE, last int(gap x 0.45) each, and fall by i x FADE / 3 of the velocity.
TEST (HarpLanes, RatchetFiguresForEachShape)
{
    struct Case { float shape, fade; std::vector<Played> expected; };
    const Case cases[] = {
        { 0.0f, 0.25f, { { 0, 60, 100, 1, 900 }, { 2000, 60, 92, 1, 900 }, { 4000, 60, 83, 1, 900 } } },
        { 1.0f, 0.0f, { { 0, 60, 100, 1, 1558 }, { 3464, 60, 100, 1, 645 }, { 4898, 60, 100, 1, 495 } } },
        { -1.0f, 1.0f, { { 0, 60, 100, 1, 299 }, { 666, 60, 67, 1, 900 }, { 2666, 60, 33, 1, 1500 } } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.shape);
        HarpRig rig;
        rig.lanes (4, { 3 });
        rig.set (HarpIndex::laneLengthBase + 4, 1.0f);
        rig.set (HarpIndex::ratchetShape, c.shape);
        rig.set (HarpIndex::ratchetFade, c.fade);
        rig.set (HarpIndex::octaves, 1.0f);
        rig.hostPlays();
        rig.key (0, 60);
        rig.run (step);
        const auto all = played (rig);
        ASSERT_EQ (all.size(), c.expected.size());
        for (size_t i = 0; i < all.size(); ++i)
        {
            SCOPED_TRACE (i);
            EXPECT_EQ (all[i].sample, c.expected[i].sample);
            expectNote (all[i], c.expected[i].note, c.expected[i].velocity, c.expected[i].length);
        }
    }
}
