// The harp's step player through a real processor: pools and paths of every mode, octaves,
// step timing (RATE, SWING, RUBBER), gate lengths, and the lanes.

#include "support/HarpRig.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
    // At 120 BPM a beat lasts 24000 samples, so rate 5 (0.25 beat) gives 6000. Tests that leave
    // the rate alone count their run lengths in this unit.
    constexpr int stepSamples16 = 6000;   // a 1/16 step at 120 BPM and 48 kHz

    // Repeats the path for as long as count asks: with the ten indices of UP-DOWN, item 10 wraps
    // to index 0 and gives 48 again. The path must not be empty, since its size is the divisor.
    std::vector<int> pick (const std::vector<int>& pool, const std::vector<int>& indices, int count)
    {
        std::vector<int> result;
        for (int i = 0; i < count; ++i)
            result.push_back (pool[(size_t) indices[(size_t) i % indices.size()]]);
        return result;
    }

    // Only ever shortens. A list with too few notes keeps its own size, so the comparison fails
    // instead of matching zeros that were filled in.
    std::vector<int> firstN (std::vector<int> v, size_t n)
    {
        v.resize (std::min (v.size(), n));
        return v;
    }

    struct ModeCase
    {
        const char* name;
        int mode;
        std::vector<int> path;   // pool indices the hand visits, one cycle
    };
}

// C3 E3 G3 over two octaves upward is 48 52 55 60 64 67; every mode walks that pool its way.
TEST (HarpStep, EveryModeWalksItsPath)
{
    const std::vector<int> pool { 48, 52, 55, 60, 64, 67 };
    // The near twins differ at the turning points: UP-DOWN plays the top and bottom once per cycle
    // (10 steps), UP & DOWN plays both twice (12 steps). CONVERGE takes the lowest, the highest,
    // then works inward.
    const ModeCase cases[] = {
        { "UP", 0, { 0, 1, 2, 3, 4, 5 } },
        { "DOWN", 1, { 5, 4, 3, 2, 1, 0 } },
        { "UP-DOWN", 2, { 0, 1, 2, 3, 4, 5, 4, 3, 2, 1 } },
        { "UP & DOWN", 3, { 0, 1, 2, 3, 4, 5, 5, 4, 3, 2, 1, 0 } },
        { "DOWN-UP", 4, { 5, 4, 3, 2, 1, 0, 1, 2, 3, 4 } },
        { "CONVERGE", 8, { 0, 5, 1, 4, 2, 3 } },
        { "DIVERGE", 9, { 3, 2, 4, 1, 5, 0 } },
        { "THUMB", 10, { 0, 1, 0, 2, 0, 3, 0, 4, 0, 5 } },
        { "PINKY", 11, { 0, 5, 1, 5, 2, 5, 3, 5, 4, 5 } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // A new rig for each mode, so no step position or held key carries over from the case
        // before.
        HarpRig rig;
        rig.set (HarpIndex::mode, (float) c.mode);
        rig.hostPlays();
        rig.key (0, 48);
        rig.key (0, 52);
        rig.key (0, 55);
        // Fourteen steps outlast the longest cycle, the 12 of UP & DOWN, so each path is also seen
        // starting over. Octaves and rate stay at their defaults, which give the six-note pool and
        // the 1/16 step.
        rig.run (14 * stepSamples16);
        EXPECT_EQ (firstN (rig.onPitches(), 14), pick (pool, c.path, 14));
    }
}

TEST (HarpStep, OctavesAndDirectionBuildThePool)
{
    struct Case { int octaves; int direction; int mode; std::vector<int> keys; std::vector<int> expected; };
    // BOTH with 3 octaves puts one octave below and one above the held keys. ORDER keeps the
    // playing order inside each octave and moves up only after the whole group. With 48 and 60
    // held, the octave above 48 is the held 60, so the pool has three notes, not four.
    const Case cases[] = {
        { 2, 1, 0, { 48, 52, 55 }, { 36, 40, 43, 48, 52, 55 } },                          // DOWN
        { 3, 2, 0, { 48, 52, 55 }, { 36, 40, 43, 48, 52, 55, 60, 64, 67 } },              // BOTH, centred
        { 1, 0, 0, { 60 }, { 60 } },
        { 4, 0, 0, { 100 }, { 100, 112, 124 } },                                          // past 127 skipped
        { 2, 0, 5, { 55, 48, 52 }, { 55, 48, 52, 67, 60, 64 } },                          // ORDER: as played
        { 2, 0, 0, { 48, 60 }, { 48, 60, 72 } },                                          // no duplicates
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (::testing::PrintToString (c.keys));
        HarpRig rig;
        rig.set (HarpIndex::octaves, (float) c.octaves);
        rig.set (HarpIndex::octDir, (float) c.direction);
        rig.set (HarpIndex::mode, (float) c.mode);
        rig.hostPlays();
        // Keys go down in the listed order, all at sample 0. ORDER depends on that order, the
        // sorted modes must ignore it.
        for (int k : c.keys)
            rig.key (0, k);
        // One step per expected note, so the pitches can be compared whole, without trimming. A
        // duplicate or a gap left in the pool would shift the notes after it.
        rig.run ((juce::int64) c.expected.size() * stepSamples16);
        EXPECT_EQ (rig.onPitches(), c.expected);
    }
}

TEST (HarpStep, ChordModePlaysEveryStringWithStrum)
{
    HarpRig rig;
    rig.set (HarpIndex::mode, 12.0f);
    // One octave keeps the pool to the three held keys; the default two would sound six strings.
    rig.set (HarpIndex::octaves, 1.0f);
    rig.set (HarpIndex::strum, 0.5f);
    rig.hostPlays();
    // Three different velocities show that each string keeps the loudness of its own key.
    rig.key (0, 48, 90);
    rig.key (0, 52, 80);
    rig.key (0, 55, 70);
    // Exactly one step: the note-offs near 2700 fall inside it, and the next chord, due at 6000,
    // does not.
    rig.run (stepSamples16);

    // Spread 6000 * 0.5 * 0.5 = 1500; the j-th of 3 notes is int(j * 1500 / 3) later and as
    // much shorter than the gate (int(2 * 0.5 * 0.45 * 6000) = 2700).
    const std::vector<NoteEvent> expected {
        { 0, 48, 90, 1, true }, { 500, 52, 80, 1, true }, { 1000, 55, 70, 1, true },
        { 2700, 48, 0, 1, false }, { 2700, 52, 0, 1, false }, { 2700, 55, 0, 1, false },
    };
    const auto got = rig.notes();
    // Must stop the test on a mismatch, because the loop below indexes expected by the size of
    // got.
    ASSERT_EQ (got.size(), expected.size());
    for (size_t i = 0; i < got.size(); ++i)
    {
        // Note-ons must hit their sample exactly. A note-off may be one sample out, because 0.45
        // held as a float is slightly under 0.45 and can turn 2700 into 2699.
        EXPECT_EQ (got[i].sample == expected[i].sample || (! got[i].on && std::llabs (got[i].sample - expected[i].sample) <= 1), true) << got[i];
        EXPECT_EQ (got[i].note, expected[i].note);
        EXPECT_EQ (got[i].velocity, expected[i].velocity);
        EXPECT_EQ (got[i].on, expected[i].on);
    }
}

// Step times from the rules: u * d, odd steps late by SWING * d / 2, then RUBBER bends each
// cycle by phase^(2^(-1.2 RUBBER)).
TEST (HarpStep, RateSwingAndRubberPlaceTheSteps)
{
    // d is the step and cycle the span RUBBER bends, both in beats. HALF doubles d and DOUBLE
    // halves it, so 0.25 becomes 0.5 or 0.125, and both together leave it at 0.25.
    struct Case { const char* name; int rate; float swing; float rubber; int rubberOver; bool half; bool twice; double d; double cycle; };
    const Case cases[] = {
        { "1/16", 5, 0.0f, 0.0f, 2, false, false, 0.25, 4.0 },
        { "1/8T", 6, 0.0f, 0.0f, 2, false, false, 1.0 / 3.0, 4.0 },
        { "1/16 swing 1", 5, 1.0f, 0.0f, 2, false, false, 0.25, 4.0 },
        { "1/8 swing 0.4", 8, 0.4f, 0.0f, 2, false, false, 0.5, 4.0 },
        { "1/16 rubber +0.5 over a beat", 5, 0.0f, 0.5f, 0, false, false, 0.25, 1.0 },
        { "1/16 rubber -0.8 over 2 beats", 5, 0.0f, -0.8f, 1, false, false, 0.25, 2.0 },
        { "1/16 HALF", 5, 0.0f, 0.0f, 2, true, false, 0.5, 4.0 },
        { "1/16 DOUBLE", 5, 0.0f, 0.0f, 2, false, true, 0.125, 4.0 },
        { "1/16 HALF and DOUBLE", 5, 0.0f, 0.0f, 2, true, true, 0.25, 4.0 },
        { "1 BAR", 16, 0.0f, 0.0f, 2, false, false, 4.0, 4.0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        HarpRig rig;
        rig.set (HarpIndex::rate, (float) c.rate);
        rig.set (HarpIndex::swing, c.swing);
        rig.set (HarpIndex::rubber, c.rubber);
        rig.set (HarpIndex::rubberCycle, (float) c.rubberOver);
        rig.set (HarpIndex::half, c.half ? 1.0f : 0.0f);
        rig.set (HarpIndex::doubleRate, c.twice ? 1.0f : 0.0f);
        // Four octaves over three keys make twelve pitches, so ten steps never repeat one and a
        // note-off can be matched to its note-on by pitch alone.
        rig.set (HarpIndex::octaves, 4.0f);
        rig.hostPlays();
        rig.key (0, 36);
        rig.key (0, 40);
        rig.key (0, 43);

        // The parameters store what the host gives them: read them back as the engine will.
        const float swing = rig.h().processor.harpRaw[HarpIndex::swing]->load();
        const float rubber = rig.h().processor.harpRaw[HarpIndex::rubber]->load();
        auto time = [&] (int u)
        {
            // For 1/8 with swing 0.4, step 1 comes at 0.5 + 0.4 * 0.25 = 0.6 beats, sample 14400;
            // even steps stay on the grid.
            double t = u * c.d + ((u & 1) ? swing * 0.5 * c.d : 0.0);
            if (std::abs (rubber) >= 0.0001)
            {
                // The 1e-9 puts a time a rounding error short of a boundary into the cycle it
                // starts. Phases 0 and 1 map to themselves, so cycle starts never move. With
                // RUBBER 0.5 over a beat the exponent is about 0.66, and step 1 moves from 0.25 to
                // about 0.40 beats; a negative RUBBER brings steps forward.
                const double cs = std::floor (t / c.cycle + 1e-9) * c.cycle;
                const double phi = std::clamp ((t - cs) / c.cycle, 0.0, 1.0);
                t = cs + c.cycle * std::pow (phi, std::pow (2.0, -1.2 * rubber));
            }
            return t;
        };

        const int steps = 10;
        // Ends where step 10 would begin. The gate is under half a step, so the tenth note has
        // already ended.
        rig.run ((juce::int64) std::ceil (time (steps) * 24000.0));
        const auto got = rig.notes();

        std::vector<juce::int64> ons, lengths;
        for (size_t i = 0; i < got.size(); ++i)
            if (got[i].on)
            {
                ons.push_back (got[i].sample);
                // The first later note-off of the same pitch ends the note. A note without one
                // adds no length, so lengths lines up with ons only while every earlier note has
                // ended.
                for (size_t j = i + 1; j < got.size(); ++j)
                    if (! got[j].on && got[j].note == got[i].note)
                    {
                        lengths.push_back (got[j].sample - got[i].sample);
                        break;
                    }
            }

        ASSERT_GE (ons.size(), (size_t) steps);
        for (int u = 0; u < steps; ++u)
        {
            // The 1e-6 keeps a product just below a whole sample from losing one: a third of a
            // beat is sample 8000, not 7999.
            const auto expectedOn = (juce::int64) std::floor (time (u) * 24000.0 + 1e-6);
            EXPECT_EQ (ons[(size_t) u], expectedOn) << "step " << u;
            // The step's length runs from the beat at its sample to the next step's time.
            const double stepLen = std::floor ((time (u + 1) - (double) expectedOn / 24000.0) * 24000.0 + 1e-6);
            // Cutting to an integer matters here: 0.45f is just under 0.45, so a step of 6000
            // gives 2699. Neither the step nor the gate may fall below 8 samples.
            const auto expectedLength = std::max ((juce::int64) (2.0 * 0.5 * 0.45f * std::max (stepLen, 8.0)), (juce::int64) 8);
            ASSERT_LT ((size_t) u, lengths.size());
            EXPECT_EQ (lengths[(size_t) u], expectedLength) << "step " << u;
        }
    }
}

TEST (HarpStep, OutputIsTheSameWhateverTheBlockSize)
{
    auto play = [] (int block)
    {
        HarpRig rig (block);
        // RANDOM must make the same choices in each run for the lists to match, so its draws may
        // not depend on how many blocks the time is cut into.
        rig.set (HarpIndex::mode, 6.0f);   // RANDOM
        rig.set (HarpIndex::swing, 0.3f);
        rig.set (HarpIndex::canonOn, 1.0f);
        rig.set (HarpIndex::canonDelay, 2.0f);
        rig.hostPlays();
        rig.key (100, 50);
        rig.key (130, 57);
        // With blocks laid end to end, sample 3000 starts a block of 1000 but lies inside one of
        // 512 or 64, so the key is met at different offsets.
        rig.key (3000, 62);
        rig.release (40000, 57);
        rig.run (96000);
        return rig.notes();
    };
    const auto a = play (512);
    const auto b = play (64);
    const auto c = play (1000);
    // Two silent runs would also be equal, so the comparison needs at least one note.
    EXPECT_FALSE (a.empty());
    EXPECT_EQ (a, b);
    EXPECT_EQ (a, c);
}
