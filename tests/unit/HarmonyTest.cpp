#include "engine/Harmony.h"
#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

namespace
{
    std::vector<int> notesOf (const BellSet& b)
    {
        return std::vector<int> (b.note, b.note + b.count);
    }

    std::vector<int> intervalsOf (const ChordIntervals& c)
    {
        return std::vector<int> (c.interval, c.interval + c.count);
    }

    PitchClassList pcs (std::initializer_list<int> list)
    {
        PitchClassList p;
        for (int v : list)
            p.pc[p.count++] = v;
        return p;
    }

    BellSet bellsOf (std::initializer_list<int> list)
    {
        BellSet b;
        for (int v : list)
            b.note[b.count++] = v;
        return b;
    }
}

TEST (Harmony, UniqueBellsSortsDropsRepeatsAndKeepsTheHighestEight)
{
    struct Case { std::vector<int> in; std::vector<int> out; };
    std::vector<int> twelve;
    for (int n = 60; n < 72; ++n)
        twelve.push_back (n);
    const Case cases[] = {
        { {}, {} },
        { { 60 }, { 72, 60 } },                 // a single key rings two bells
        { { 60, 60 }, { 72, 60 } },
        { { 64, 60, 64, 67 }, { 67, 64, 60 } },
        { { 72, 60 }, { 72, 60 } },
        { twelve, { 71, 70, 69, 68, 67, 66, 65, 64 } },
        { { 40, 90, 30, 90, 100, 10, 55, 20, 70, 80 }, { 100, 90, 80, 70, 55, 40, 30, 20 } },
    };
    for (const auto& c : cases)
    {
        BellSet b;
        b.count = 5;   // the output is overwritten, not appended to
        uniqueBells (b, c.in.data(), (int) c.in.size());
        EXPECT_EQ (notesOf (b), c.out) << ::testing::PrintToString (c.in);
    }
}

TEST (Harmony, UniqueBellsReadsOnlyTheFirst128Notes)
{
    std::vector<int> notes (200, 70);
    for (int i = 0; i < 128; ++i)
        notes[(size_t) i] = 60;
    BellSet b;
    uniqueBells (b, notes.data(), (int) notes.size());
    EXPECT_EQ (notesOf (b), (std::vector<int> { 72, 60 }));

    notes[127] = 61;
    uniqueBells (b, notes.data(), (int) notes.size());
    EXPECT_EQ (notesOf (b), (std::vector<int> { 61, 60 }));

    uniqueBells (b, notes.data(), -3);
    EXPECT_EQ (b.count, 0);
    uniqueBells (b, nullptr, 4);
    EXPECT_EQ (b.count, 0);
}

TEST (Harmony, ChordForNoteFollowsDegreeAndColour)
{
    struct Case { int note, key, scale; float colour; std::vector<int> intervals; int root; };
    const Case cases[] = {
        // D in C major: the scale's own chord, then colour adds tones.
        { 62, 0, 0, 0.0f, { 0, 3, 7 }, 2 },
        { 62, 0, 0, 0.19f, { 0, 3, 7 }, 2 },
        { 62, 0, 0, 0.2f, { 0, 2, 7 }, 2 },            // sus band starts at 0.2: sus2 (ninth is 14)
        { 62, 0, 0, 0.25f, { 0, 2, 7 }, 2 },
        { 62, 0, 0, 0.32f, { 0, 5, 7 }, 2 },           // 0.32 never gives sus2; eleventh 17: sus4
        { 62, 0, 0, 0.45f, { 0, 3, 7, 10 }, 2 },       // 0.45 leaves the sus band: the seventh
        { 62, 0, 0, 0.5f, { 0, 3, 7, 10 }, 2 },
        { 62, 0, 0, 0.7f, { 0, 3, 7, 10, 14 }, 2 },
        { 62, 0, 0, 0.85f, { 0, 3, 7, 10, 14, 17 }, 2 },
        { 60, 0, 0, 0.95f, { 0, 4, 7, 11, 14, 17, 2 }, 0 },
        // E in C major: ninth is 13, so no sus2; eleventh 17 gives sus4.
        { 64, 0, 0, 0.25f, { 0, 5, 7 }, 4 },
        // F in C major: eleventh is 18 (lydian), so add9.
        { 65, 0, 0, 0.35f, { 0, 4, 7, 14 }, 5 },
        // Borrowed chords (outside the scale).
        { 61, 0, 0, 0.0f, { 0, 4, 7 }, 1 },
        { 61, 0, 0, 0.3f, { 0, 4, 7 }, 1 },
        { 61, 0, 0, 0.45f, { 0, 3, 7 }, 1 },
        { 61, 0, 0, 0.62f, { 0, 3, 7, 10 }, 1 },
        { 61, 0, 0, 0.8f, { 0, 3, 7, 10, 14 }, 1 },
        { 61, 0, 0, 1.0f, { 0, 3, 7, 10, 14 }, 1 },
        // Other keys and scales.
        { 64, 9, 1, 0.0f, { 0, 3, 7 }, 4 },            // E in A minor: Em
        { 64, 9, 6, 0.0f, { 0, 4, 7 }, 4 },            // E in A harmonic minor: E
        { 59, 0, 0, 0.0f, { 0, 3, 6 }, 11 },           // B in C major: diminished
        { 63, 0, 99, 0.0f, { 0, 4, 8 }, 3 },           // scale clamped to MELODIC MINOR: augmented
        { 64, 0, -4, 0.0f, { 0, 3, 7 }, 4 },           // scale clamped to MAJOR
        { 49, 0, 0, 0.0f, { 0, 4, 7 }, 1 },            // C# in C major: borrowed
        { -11, 0, 0, 0.0f, { 0, 4, 7 }, 1 },           // negative notes wrap upward
        { 62, 0, 0, std::nanf (""), { 0, 3, 7 }, 2 },  // no colour from a broken value
    };
    for (const auto& c : cases)
    {
        ChordIntervals out;
        int root = -1;
        chordForNote (out, c.note, c.key, c.scale, c.colour, root);
        EXPECT_EQ (intervalsOf (out), c.intervals) << c.note << " key " << c.key << " scale " << c.scale
                                                   << " colour " << c.colour;
        EXPECT_EQ (root, c.root) << c.note;
    }
}

TEST (Harmony, VoiceBellsChoosesTheVoicing)
{
    const BellSet none;
    struct Case
    {
        const char* what;
        PitchClassList chord;
        int root, bells;
        float spread;
        int low;
        BellSet previous;
        std::vector<int> out;
    };
    const Case cases[] = {
        { "root at LOW", pcs ({ 9, 0, 4 }), 9, 3, 0.0f, 45, none, { 52, 48, 45 } },
        // From 46 the first chord tones are C and E; the root-lowest voicing on A wins anyway.
        { "root lowest preferred", pcs ({ 9, 0, 4 }), 9, 3, 0.0f, 46, none, { 64, 60, 57 } },
        // n 5 at full spread raises 2 notes (2.5 to even); C E G C E -> C G E C E -> 48 55 64 72.
        { "spread and repeats", pcs ({ 0, 4, 7 }), 0, 5, 1.0f, 48, none, { 72, 64, 55, 48 } },
        // n 3 at full spread raises 2 (1.5 to even), but only position 1 exists.
        { "spread of three", pcs ({ 0, 4, 7 }), 0, 3, 1.0f, 48, none, { 64, 55, 48 } },
        { "one bell", pcs ({ 0, 4, 7 }), 0, 1, 1.0f, 48, none, { 48 } },
        { "bells clamped to 8", pcs ({ 0, 4, 7 }), 0, 20, 0.0f, 48,
          none, { 76, 72, 67, 64, 60, 55, 52, 48 } },
        // From A minor to F: the nearest move keeps the common tones A and C.
        { "voice leading", pcs ({ 5, 9, 0 }), 5, 3, 0.0f, 45, bellsOf ({ 64, 60, 57 }), { 65, 60, 57 } },
        // A previous voicing shorter than the candidate: the extra bells compare with its lowest.
        { "short previous", pcs ({ 0, 4, 7 }), 0, 3, 0.0f, 48, bellsOf ({ 60 }), { 64, 60, 55 } },
        { "nothing fits below 109", pcs ({ 0, 4, 7 }), 0, 4, 0.0f, 100, none, {} },
        { "empty chord", PitchClassList(), 0, 4, 0.0f, 48, none, {} },
        { "pitch classes wrap", pcs ({ 21, -12, 16 }), 21, 3, 0.0f, 45, none, { 52, 48, 45 } },
    };
    for (const auto& c : cases)
    {
        BellSet out = bellsOf ({ 1, 2, 3 });
        voiceBells (out, c.chord, c.root, c.bells, c.spread, c.low, c.previous);
        EXPECT_EQ (notesOf (out), c.out) << c.what;
    }
}

TEST (Harmony, OutputMayBeTheInput)
{
    // The tower keeps one voicing and may voice the next chord into it.
    BellSet bells = bellsOf ({ 64, 60, 57 });
    voiceBells (bells, pcs ({ 5, 9, 0 }), 5, 3, 0.0f, 45, bells);
    EXPECT_EQ (notesOf (bells), (std::vector<int> { 65, 60, 57 }));

    BellSet one = bellsOf ({ 60 });
    uniqueBells (one, one.note, one.count);
    EXPECT_EQ (notesOf (one), (std::vector<int> { 72, 60 }));
}

TEST (Harmony, NoteNames)
{
    struct Case { int note; const char* name; };
    const Case cases[] = {
        { 0, "C-2" }, { 11, "B-2" }, { 12, "C-1" }, { 24, "C0" }, { 60, "C3" }, { 61, "C#3" },
        { 69, "A3" }, { 127, "G8" }, { -1, "B-3" }, { -12, "C-3" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (noteName (c.note), juce::String (c.name)) << c.note;
}

TEST (Harmony, ChordNames)
{
    struct Case { std::vector<int> notes; const char* name; };
    const Case cases[] = {
        { {}, "" },
        { { 60 }, "C5" },
        { { 60, 64, 67 }, "C" },
        { { 57, 60, 64 }, "Am" },
        { { 59, 62, 65 }, "Bdim" },
        { { 60, 62, 67 }, "Csus2" },
        { { 60, 65, 67 }, "Csus4" },
        { { 60, 67 }, "C5" },
        { { 60, 64, 67, 70 }, "C7" },
        { { 60, 64, 67, 71 }, "Cmaj7" },
        { { 60, 64, 67, 74 }, "Cadd9" },
        { { 57, 60, 64, 67, 71 }, "Am7(9)" },
        { { 59, 62, 65, 69 }, "Dm" },            // B D F A: D scores highest (third and fifth)
        { { 60, 63, 67 }, "Cm" },
        { { 60, 63, 64, 67 }, "C" },             // both thirds: the major third wins
        { { 62, 66, 69, 72, 76 }, "D7(9)" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (chordName (c.notes), juce::String (c.name)) << ::testing::PrintToString (c.notes);
}

TEST (Harmony, RootFinders)
{
    struct Case { std::vector<int> notes; int tower; int harp; };
    const Case cases[] = {
        { {}, 0, 0 },
        { { 60, 64, 67 }, 0, 0 },
        { { 57, 60, 64 }, 9, 9 },
        { { 60, 64, 67, 69 }, 0, 0 },        // C and A tie at 9 for the tower: C comes first
        { { 69, 60, 64, 67 }, 9, 0 },        // the same tie, A first; the harp weighs the bass C
        { { 57, 60, 64, 67 }, 9, 9 },        // A is the bass
        // E in the bass, then A, F, C, G: the tower's tie of F and A goes to A (met first),
        // the harp's tie of F and A (4.5 each) to the lower pitch class F.
        { { 52, 69, 65, 60, 67 }, 9, 5 },
        { { 62 }, 2, 2 },
        { { -3, 0, 4 }, 9, 9 },              // negative notes wrap upward
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ (guessRoot (c.notes.data(), (int) c.notes.size()), c.tower) << ::testing::PrintToString (c.notes);
        EXPECT_EQ (harpChordRoot (c.notes.data(), (int) c.notes.size()), c.harp) << ::testing::PrintToString (c.notes);
    }
    EXPECT_EQ (guessRoot (nullptr, 3), 0);
    EXPECT_EQ (harpChordRoot (nullptr, 3), 0);
}

TEST (Harmony, AudioThreadFunctionsDoNotAllocate)
{
    const int notes[] = { 57, 60, 64, 67, 71, 74, 77, 81, 84 };
    BellSet bells;
    ChordIntervals chord;
    int root = 0, sum = 0;
    AllocationCounter counter;
    for (int note = 40; note < 80; ++note)
    {
        chordForNote (chord, note, 9, note % 8, (float) (note % 10) / 10.0f, root);
        PitchClassList p;
        for (int i = 0; i < chord.count; ++i)
            p.pc[p.count++] = (root + chord.interval[i]) % 12;
        voiceBells (bells, p, root, note % 9, 0.5f, 45, bells);
        uniqueBells (bells, notes, note % 10);
        sum += guessRoot (notes, note % 10) + harpChordRoot (notes, note % 10);
    }
    EXPECT_EQ (counter.count(), 0u);
    EXPECT_GE (sum, 0);
}
