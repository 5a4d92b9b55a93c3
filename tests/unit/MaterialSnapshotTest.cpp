/*
 * Builds TowerMaterial values by hand, compiles them into the fixed-capacity MaterialSnapshot and
 * checks what comes out. The first tests cover compiling alone: defaults, limits and odd input.
 * The others cover handing a snapshot on, once through the processor, where publishing sets a
 * pending flag and a later block copies the material under a lock, and once by calling
 * takeSnapshot directly.
 */
#include "engine/MaterialSnapshot.h"
#include "processor/TalvOskaProcessor.h"
#include "support/EngineHarness.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{
    // A snapshot carries four clips of 512 notes each, so it is kept on the heap rather than on
    // the test's stack.
    std::unique_ptr<MaterialSnapshot> compile (const TowerMaterial& m)
    {
        auto s = std::make_unique<MaterialSnapshot>();
        compileMaterial (*s, m);
        return s;
    }
}

TEST (MaterialSnapshot, DefaultMaterial)
{
    auto s = compile (TowerMaterial());
    ASSERT_EQ (s->chordCount, 4);
    const int expected[4][3] = { { 57, 60, 64 }, { 53, 57, 60 }, { 48, 52, 55 }, { 55, 59, 62 } };
    for (int c = 0; c < 4; ++c)
    {
        ASSERT_EQ (s->chords[c].count, 3);
        for (int n = 0; n < 3; ++n)
            EXPECT_EQ (s->chords[c].note[n], expected[c][n]);
    }
    EXPECT_EQ (s->bells.count, 0);
    EXPECT_EQ (s->touchCount, 0);
    for (int r = 0; r < 4; ++r)
    {
        EXPECT_EQ (s->cards[r].length, 1);
        EXPECT_EQ (s->cards[r].step[0], 0);
        EXPECT_EQ (s->clips[r].count, 0);
        EXPECT_EQ (s->clips[r].beats, 0.0);
        // Slot 511 is the last that a clip capped at 512 notes can fill, so even the far end of an
        // unused clip reads as note 60.
        EXPECT_EQ (s->clips[r].notes[511].note, 60);
    }
}

TEST (MaterialSnapshot, CapsAreApplied)
{
    TowerMaterial m;
    // Twenty chords are cut to 16, and the ten notes of the first to 8. The empty second chord
    // keeps its place with a count of 0, so the chords after it do not move up.
    m.town.assign (20, { 60, 64, 67 });
    m.town[0] = { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10 };
    m.town[1] = {};
    // The second 64 is a duplicate and counts once, which leaves three bells.
    m.bells = { 64, 60, 64, 67 };
    // Of these six characters the x, the space and the lower-case b are dropped; P, B and S close
    // up in order.
    m.myTouch = "PBxS b";
    m.ringerClips[0].notes.assign (600, ClipNote {});
    m.ringerClips[0].notes[0].note = 40;
    m.ringerClips[0].beats = 0.0;

    auto s = compile (m);
    EXPECT_EQ (s->chordCount, 16);
    EXPECT_EQ (s->chords[0].count, 8);
    EXPECT_EQ (s->chords[0].note[7], 8);
    EXPECT_EQ (s->chords[1].count, 0);
    EXPECT_EQ (s->bells.count, 3);
    EXPECT_EQ (s->touchCount, 3);
    EXPECT_EQ (std::string (s->touch, 3), "PBS");
    EXPECT_EQ (s->clips[0].count, 512);
    EXPECT_EQ (s->clips[0].notes[0].note, 40);
    EXPECT_EQ (s->clips[0].beats, 4.0);

    struct Case { double beats; double compiled; };
    // Zero, 0.5 and NaN all give 4 beats, 2.5 passes unchanged, and 5000 and infinity stop at
    // 4096.
    const Case cases[] = { { 0.0, 4.0 }, { 0.5, 4.0 }, { 2.5, 2.5 }, { 5000.0, 4096.0 },
                           { std::numeric_limits<double>::quiet_NaN(), 4.0 },
                           { std::numeric_limits<double>::infinity(), 4096.0 } };
    for (const auto& c : cases)
    {
        TowerMaterial one;
        // The note is needed: a clip without notes compiles to 0 beats whatever its length says,
        // as the 16-beat empty clip below shows.
        one.ringerClips[1].notes.push_back ({});
        one.ringerClips[1].beats = c.beats;
        EXPECT_EQ (compile (one)->clips[1].beats, c.compiled) << c.beats;
    }
    TowerMaterial empty;
    empty.ringerClips[2].beats = 16.0;
    EXPECT_EQ (compile (empty)->clips[2].beats, 0.0);

    TowerMaterial many;
    // The first 128 bells cycle through 40 to 44 and the rest are 100. Slot 0 is expected to hold
    // 44, the highest of the first group.
    for (int i = 0; i < 200; ++i)
        many.bells.push_back (i < 128 ? 40 + (i % 5) : 100);
    EXPECT_EQ (compile (many)->bells.note[0], 44);   // the bells after the 128th are not considered
}

TEST (MaterialSnapshot, HandOverTakesTheNewestAndWaitsOnABusyLock)
{
    TempHome home;
    EngineHarness h;
    auto& p = h.processor;
    h.run (512);   // takes the material published by prepare

    // Two publishes with no block between them: only the second may arrive, so the live chord must
    // start on 52 and not on 50.
    p.held.material.town = { { 50, 54, 57 } };
    p.publishMaterial();
    p.held.material.town = { { 52, 56, 59 } };
    p.publishMaterial();

    // A publisher holds the lock: the block keeps the old copy, the flag stays set.
    p.tower.materialLock.enter();
    h.run (512);
    p.tower.materialLock.exit();
    EXPECT_TRUE (p.tower.materialPending.load());
    // Four chords are the default material, taken over by the first run; both published ones have
    // a single chord.
    EXPECT_EQ (p.tower.liveMaterial.chordCount, 4);

    // Nothing is published again here. The flag left set is enough for this block to make the copy
    // the last one missed.
    h.run (512);
    EXPECT_FALSE (p.tower.materialPending.load());
    EXPECT_EQ (p.tower.liveMaterial.chordCount, 1);
    EXPECT_EQ (p.tower.liveMaterial.chords[0].note[0], 52);
}

// Taking a snapshot over copies what a reader sees: after a full clip, a shorter one reads as
// its own notes only (the notes past its count are never read), and every other field follows.
TEST (MaterialSnapshot, TakingOverKeepsWhatAReaderSees)
{
    // The 512 notes go in first so that every slot of the live clip holds something old when the
    // shorter clip lands on it.
    TowerMaterial full;
    full.ringerClips[1].notes.assign (512, ClipNote {});
    full.ringerClips[1].beats = 8.0;
    TowerMaterial shorter;
    shorter.town = { { 50, 54 } };
    shorter.bells = { 62, 66 };
    shorter.myTouch = "BS";
    shorter.cards[3].length = 5;
    shorter.cards[3].step[4] = 2;
    shorter.ringerClips[1].beats = 2.0;
    for (int i = 0; i < 3; ++i)
        shorter.ringerClips[1].notes.push_back ({ i * 0.5, 0.25, 70 + i, 90 });

    auto live = std::make_unique<MaterialSnapshot>();
    // The temporary snapshot lives until the end of this statement, long enough to be copied from.
    takeSnapshot (*live, *compile (full));
    const auto wanted = compile (shorter);
    takeSnapshot (*live, *wanted);

    ASSERT_EQ (live->chordCount, wanted->chordCount);
    EXPECT_EQ (live->chords[0].count, 2);
    EXPECT_EQ (live->chords[0].note[1], 54);
    EXPECT_EQ (live->bells.count, wanted->bells.count);
    EXPECT_EQ (live->touchCount, 2);
    EXPECT_EQ (live->touch[1], 'S');
    EXPECT_TRUE (live->cards[3] == wanted->cards[3]);
    for (int r = 0; r < 4; ++r)
    {
        ASSERT_EQ (live->clips[r].count, wanted->clips[r].count);
        EXPECT_EQ (live->clips[r].beats, wanted->clips[r].beats);
        // The loop stops at the count, 3 for clip 1, because later slots may still hold notes of
        // the full clip.
        for (int i = 0; i < live->clips[r].count; ++i)
            EXPECT_TRUE (live->clips[r].notes[i] == wanted->clips[r].notes[i]);
    }
}
