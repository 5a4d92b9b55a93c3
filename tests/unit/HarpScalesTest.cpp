/*
 * Checks the scale tables, the pitch-class mask built from a key, a scale and a chord, and the
 * moving of a note by steps along that mask. The mask tests come before the transposition tests,
 * whose results follow from the same masks, so a wrong mask is best looked for there first. The
 * last test runs the transposition over every scale and demands that it allocates nothing.
 */
#include "engine/HarpScales.h"
#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

namespace
{
    // Row numbers of harpScaleSteps, given only for the scales the tests name. Reordering the
    // table breaks these values.
    enum Scale { theChord = 0, chromatic = 1, minor = 2, phrygian = 4, locrian = 7, major = 8,
                 majorPentatonic = 12, wholeTone = 13 };

    // Returns the pitch classes that are in the mask, in rising order, so the expected lists must
    // be sorted too: A phrygian begins with 0, not with 9.
    std::vector<int> maskOf (int key, int scale, const std::vector<int>& chord)
    {
        uint8_t mask[12];
        // The 7 is neither 0 nor 1, so an entry that scalePitchClasses leaves unwritten fails the
        // check below.
        std::fill (mask, mask + 12, (uint8_t) 7);
        scalePitchClasses (mask, key, scale, chord.data(), (int) chord.size());
        std::vector<int> out;
        for (int p = 0; p < 12; ++p)
        {
            EXPECT_TRUE (mask[p] == 0 || mask[p] == 1);
            if (mask[p] != 0)
                out.push_back (p);
        }
        return out;
    }
}

TEST (HarpScales, RowsMatchTheirNames)
{
    // Row 0 has no steps of its own because its mask is built from the chord's notes. The loop
    // below starts at 1 for the same reason.
    EXPECT_EQ (harpScaleSteps[theChord].count, 0);
    EXPECT_EQ (harpScaleSteps[chromatic].count, 12);
    EXPECT_EQ (harpScaleSteps[locrian].semitone[4], 6);
    EXPECT_EQ (harpScaleSteps[11].count, 5);
    for (int s = 1; s < kHarpScaleCount; ++s)
        EXPECT_EQ (harpScaleSteps[s].semitone[0], 0) << s;
}

TEST (HarpScales, Masks)
{
    const std::vector<int> all { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11 };
    struct Case { const char* what; int key, scale; std::vector<int> chord; std::vector<int> pcs; };
    // A key is added to each step and wrapped at 12: key 9 with phrygian's step 5 gives 14, which
    // is pitch class 2. A scale number outside the table gives an empty mask, while the chord
    // scale without notes gives all twelve.
    const Case cases[] = {
        { "C major", 0, major, {}, { 0, 2, 4, 5, 7, 9, 11 } },
        { "A phrygian", 9, phrygian, {}, { 0, 2, 4, 5, 7, 9, 10 } },
        { "D major pentatonic", 2, majorPentatonic, {}, { 2, 4, 6, 9, 11 } },
        { "C# whole tone", 1, wholeTone, {}, { 1, 3, 5, 7, 9, 11 } },
        { "B locrian", 11, locrian, {}, { 0, 2, 4, 5, 7, 9, 11 } },
        { "key wraps", 21, minor, {}, { 0, 2, 4, 5, 7, 9, 11 } },   // A minor
        { "chromatic, any key", 5, chromatic, { 60 }, all },
        { "unknown scale", 0, 14, { 60, 64 }, {} },
        { "negative scale", 0, -1, {}, {} },
        { "the chord, no notes", 0, theChord, {}, all },
        // C..E gets C# (root + 1), G..C gets G# (root + 8), then A# (root + 10); E..G stays open.
        { "the chord over C E G", 0, theChord, { 60, 64, 67 }, { 0, 1, 4, 7, 8, 10 } },
        { "the chord over A C E", 0, theChord, { 57, 60, 64 }, { 0, 2, 4, 5, 7, 9 } },
        { "the chord ignores the key", 5, theChord, { 57, 60, 64 }, { 0, 2, 4, 5, 7, 9 } },
        // One note: three passes fill in G#, A#, C#, F and, where no dark degree fits, D.
        { "the chord over one C", 0, theChord, { 48 }, { 0, 1, 2, 5, 8, 10 } },
    };
    for (const auto& c : cases)
        EXPECT_EQ (maskOf (c.key, c.scale, c.chord), c.pcs) << c.what;
}

TEST (HarpScales, Transposition)
{
    const std::vector<int> ceg { 60, 64, 67 };
    const std::vector<int> ace { 57, 60, 64 };
    // keyValue 0 to 11 is the key itself; above 11 the scale stands on rootPc instead. The chord
    // is held by pointer, so the vectors above must outlive the table.
    struct Case { int keyValue, rootPc, scale; const std::vector<int>* chord; int note, steps, result; };
    // Small steps walk from one scale note to the next: 3 steps from 60 in C major pass 62 and 64
    // and end on 65. Each hundred in the rows of 100, -100 and -200 is an octave, so -200 takes 60
    // to 36. Results stay within 0 to 127, even for INT_MIN, which has no positive counterpart in
    // an int.
    const Case cases[] = {
        { 0, 0, major, nullptr, 60, 1, 62 },
        { 0, 0, major, nullptr, 60, -1, 59 },
        { 0, 0, major, nullptr, 60, 3, 65 },
        { 0, 0, major, nullptr, 60, 7, 72 },
        { 0, 0, major, nullptr, 64, -2, 60 },
        { 0, 0, major, nullptr, 61, 1, 62 },          // from outside the scale to the next degree
        { 0, 0, major, nullptr, 60, 0, 60 },
        { 0, 0, major, nullptr, 60, 100, 72 },
        { 0, 0, major, nullptr, 61, -100, 49 },       // octaves ignore the scale
        { 0, 0, major, nullptr, 60, -200, 36 },
        { 0, 0, major, nullptr, 120, 200, 127 },
        { 0, 0, major, nullptr, 5, -100, 0 },
        { 0, 0, major, nullptr, 127, 1, 127 },
        { 0, 0, major, nullptr, 126, 1, 127 },
        { 0, 0, major, nullptr, 0, -1, 0 },
        { 0, 0, major, nullptr, 1, -1, 0 },
        { 0, 0, major, nullptr, 60, 1000000, 127 },
        { 0, 0, major, nullptr, 60, INT_MIN, 0 },
        { 12, 9, phrygian, &ace, 69, 1, 70 },         // ROOT: the scale on the chord's root A
        { 12, 9, phrygian, &ace, 69, -1, 67 },
        { 40, 9, phrygian, &ace, 71, -1, 70 },        // any KEY above 11 is ROOT
        { 2, 9, phrygian, &ace, 62, 1, 63 },          // D phrygian
        { 0, 0, theChord, &ceg, 64, 1, 67 },
        { 0, 0, theChord, &ceg, 67, 1, 68 },
        { 0, 0, theChord, &ceg, 60, 1, 61 },
        { 0, 0, 20, nullptr, 60, 1, 127 },            // an empty mask runs to the end
        { 0, 0, 20, nullptr, 60, -1, 0 },
    };
    for (const auto& c : cases)
    {
        // A row without a chord passes null with a count of 0.
        const int* notes = c.chord != nullptr ? c.chord->data() : nullptr;
        const int count = c.chord != nullptr ? (int) c.chord->size() : 0;
        EXPECT_EQ (transposeInScale (c.keyValue, c.rootPc, c.scale, notes, count, c.note, c.steps), c.result)
            << "key " << c.keyValue << " scale " << c.scale << " note " << c.note << " steps " << c.steps;
    }
}

// The loop uses only a fixed array and integers, so an allocation counted here comes from the
// transposition. Key 12 takes the path through the chord's root, and scale 0 the one that builds
// its mask from the chord.
TEST (HarpScales, NoAllocation)
{
    const int chord[] = { 57, 60, 64, 67 };
    int sum = 0;
    AllocationCounter counter;
    for (int scale = 0; scale < kHarpScaleCount; ++scale)
        for (int steps = -5; steps <= 5; ++steps)
            sum += transposeInScale (12, 9, scale, chord, 4, 60, steps);
    EXPECT_EQ (counter.count(), 0u);
    // Using the sum keeps the calls from being dropped as having no effect.
    EXPECT_GT (sum, 0);
}
