#include "views/HarpStrings.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace talv::morvatek::ui;

TEST (HarpStrings, StringsSpreadOverTheWidthWithTheirTopsFallingTowardTheLast)
{
    // The panel at its design size: 572 x 244, so H' = 158 and the strings end at 184.
    const auto one = harpStringGeometry (572, 244, 1);
    EXPECT_EQ (one.count, 1);
    EXPECT_FLOAT_EQ (one.x[0], 286.0f);     // the middle of the whole width
    EXPECT_FLOAT_EQ (one.top[0], 40.0f);
    EXPECT_FLOAT_EQ (one.bottom, 184.0f);

    const auto four = harpStringGeometry (572, 244, 4);
    EXPECT_FLOAT_EQ (four.spacing, 132.0f);
    EXPECT_FLOAT_EQ (four.x[0], 88.0f);
    EXPECT_FLOAT_EQ (four.x[3], 484.0f);
    EXPECT_FLOAT_EQ (four.top[0], 40.0f);
    EXPECT_NEAR (four.top[1], 40.0f + 0.42f * 158.0f / 3.0f, 1e-4);
    EXPECT_NEAR (four.top[3], 106.36f, 1e-4);

    // Never more than 48 strings, nothing negative in a panel too small for any.
    EXPECT_EQ (harpStringGeometry (572, 244, 60).count, 48);
    const auto tiny = harpStringGeometry (10, 10, 2);
    EXPECT_FLOAT_EQ (tiny.spacing, 0.0f);
    EXPECT_FLOAT_EQ (tiny.bottom, 26.0f);
    EXPECT_FLOAT_EQ (tiny.top[1], 40.0f);
    EXPECT_EQ (harpStringGeometry (572, 244, -1).count, 0);

    // Names on every string up to 24; past that only on the held keys themselves.
    EXPECT_TRUE (harpStringLabelled (24, false));
    EXPECT_FALSE (harpStringLabelled (25, false));
    EXPECT_TRUE (harpStringLabelled (25, true));

    EXPECT_FLOAT_EQ (harpMarkerGlide (-1.0f, 200.0f), 200.0f);
    EXPECT_FLOAT_EQ (harpMarkerGlide (100.0f, 200.0f), 155.0f);

    EXPECT_EQ (harpGlow (5000.0, 0.0, kHandGlowMs), 0.0f);
    EXPECT_NEAR (harpGlow (1220.0, 1000.0, kHandGlowMs), std::exp (-1.0f), 1e-6);
    EXPECT_NEAR (harpGlow (1300.0, 1000.0, kCanonGlowMs), std::exp (-1.0f), 1e-6);
}

// A live panel glides its marker once per tick: more than half the way each time, there at once
// the first time, and onto the string itself once within a tenth of a pixel, where it rests.
TEST (HarpStrings, TheMarkerGlidesOnEachTickAndComesToRestOnItsString)
{
    struct Case
    {
        float from, target, to;
    };

    const Case cases[] = {
        { -1.0f, 200.0f, 200.0f },
        { 100.0f, 200.0f, 155.0f },
        { 300.0f, 200.0f, 245.0f },
        { 199.95f, 200.0f, 200.0f },
        { 200.08f, 200.0f, 200.0f },
        { 200.5f, 200.0f, 200.225f },
        { 200.0f, 200.0f, 200.0f },
    };
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ (harpMarkerStep (c.from, c.target), c.to) << c.from << " toward " << c.target;

    // Across the widest panel's strings in 12 ticks (300 ms), to rest on the string.
    float x = 22.0f;
    int ticks = 0;
    while (x != 550.0f && ticks < 100)
    {
        x = harpMarkerStep (x, 550.0f);
        ++ticks;
    }
    EXPECT_EQ (x, 550.0f);
    EXPECT_LE (ticks, 12);
}

namespace
{
    HarpDisplay chord (std::initializer_list<int> notes)
    {
        HarpDisplay d;
        for (int n : notes)
        {
            d.note[d.stringCount] = n;
            d.inPlayedOctave[d.stringCount] = 1;
            ++d.stringCount;
        }
        return d;
    }
}

TEST (HarpStrings, TheChordStaysOnScreenFor1500MsUnlessRestOrAPassedChannelClearsIt)
{
    struct Case
    {
        const char* what;
        double after;          // ms after the chord was last seen
        bool rest;
        int passedChannel;
        int shown;             // strings in the copy after the poll
    };

    const Case cases[] = {
        { "just let go", 25, false, 0, 3 },
        { "still within the time", 1499, false, 0, 3 },
        { "the time is up", 1500, false, 0, 0 },
        { "REST held", 25, true, 0, 0 },
        { "a key went past on another channel", 25, false, 2, 0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        HarpPanelMemory memory;

        auto held = chord ({ 60, 64, 67 });
        harpPanelPoll (memory, held, 1000.0);

        HarpDisplay empty;
        empty.resting = c.rest ? 1 : 0;
        empty.passedChannel = c.passedChannel;
        harpPanelPoll (memory, empty, 1000.0 + c.after);

        EXPECT_EQ (empty.stringCount, c.shown);
        if (c.shown > 0)
        {
            EXPECT_EQ (empty.note[2], 67);
            EXPECT_EQ (empty.inPlayedOctave[2], 1);
        }
        else
        {
            // Forgotten: a later empty poll inside the time brings nothing back.
            HarpDisplay again;
            harpPanelPoll (memory, again, 1000.0 + c.after + 1);
            EXPECT_EQ (again.stringCount, 0);
        }
    }
}

TEST (HarpStrings, StrikesStartGlowsAndANewChordClearsThem)
{
    HarpPanelMemory memory;

    auto d = chord ({ 60, 64, 67 });
    harpPanelPoll (memory, d, 1000.0);

    d.hits[0][1] = 1;    // the hand strikes E
    d.hits[2][2] = 5;    // the canon strikes G
    harpPanelPoll (memory, d, 1025.0);
    EXPECT_EQ (memory.glowStart[0][1], 1025.0);
    EXPECT_EQ (memory.glowStart[2][2], 1025.0);
    EXPECT_EQ (memory.glowStart[0][0], 0.0);

    // Nothing struck since: the glows keep their start.
    harpPanelPoll (memory, d, 1050.0);
    EXPECT_EQ (memory.glowStart[0][1], 1025.0);

    // Same count, other notes: a new chord, no glow carried over to the same index.
    auto next = chord ({ 62, 65, 69 });
    std::copy (&d.hits[0][0], &d.hits[0][0] + 3 * 48, &next.hits[0][0]);
    harpPanelPoll (memory, next, 1075.0);
    EXPECT_EQ (memory.glowStart[0][1], 0.0);
    EXPECT_EQ (memory.glowStart[2][2], 0.0);
    EXPECT_EQ (memory.lastNotes[0], 62);
}

TEST (HarpStrings, AStruckStringGlowsTowardItsHandsColourAndTheCanonAddsAHalo)
{
    struct Case
    {
        float hand, left, canon, spacing;
        bool isKey;
        float sway;
        int colour;
        float mix;
        float width;
        int halo;
        bool lit;
    };

    const Case cases[] = {
        { 0.0f, 0.0f, 0.0f, 20.0f, false, 0.0f, 0, 0.0f, 1.0f, 0, false },      // at rest
        { 1.0f, 0.0f, 0.0f, 20.0f, true, 5.0f, 9, 1.0f, 1.6f, 0, true },        // just struck: sway capped at 5 px
        { 0.5f, 0.0f, 0.0f, 10.0f, false, 1.75f, 9, 0.65f, 1.0f, 0, true },     // narrow strings sway less
        { 0.2f, 0.6f, 0.0f, 20.0f, false, 3.0f, 10, 0.78f, 1.0f, 0, false },    // the left hand's glow wins
        { 0.005f, 0.0f, 0.0f, 20.0f, false, 0.025f, 0, 0.0f, 1.0f, 0, false },  // too faint to colour
        { 0.0f, 0.0f, 1.0f, 20.0f, false, 0.0f, 0, 0.0f, 1.0f, 89, false },     // the canon: a halo only
        { 0.0f, 0.0f, 0.005f, 20.0f, false, 0.0f, 0, 0.0f, 1.0f, 0, false },
    };

    for (const auto& c : cases)
    {
        const auto look = harpStringLook (c.hand, c.left, c.canon, c.spacing, c.isKey);
        SCOPED_TRACE (testing::Message() << c.hand << " / " << c.left << " / " << c.canon);
        EXPECT_NEAR (look.sway, c.sway, 1e-5);
        EXPECT_EQ (look.glowColour, c.colour);
        EXPECT_NEAR (look.glowMix, c.mix, 1e-5);
        EXPECT_FLOAT_EQ (look.width, c.width);
        EXPECT_EQ (look.haloAlpha, c.halo);
        EXPECT_EQ (look.litLabel, c.lit);
    }

    // The string is still at its peg and at its foot, and swings in between.
    EXPECT_FLOAT_EQ (harpSwayX (100.0f, 5.0f, 3, 0.7, 0.0f), 100.0f);
    EXPECT_NEAR (harpSwayX (100.0f, 5.0f, 3, 0.7, 1.0f), 100.0f, 1e-4);
    EXPECT_NEAR (harpSwayX (100.0f, 5.0f, 3, 0.7, 0.5f), 100.0f + 5.0f * (float) std::sin (3.0 + 52.0 * 0.7), 1e-4);
}

// The panel repaints a string while it visibly glows and sways, and stops once it stands still:
// a glow counts until it falls to 1 % (about 1 s for a hand, 1.4 s for the canon).
TEST (HarpStrings, AStringAnimatesOnlyWhileItStillGlows)
{
    HarpPanelMemory memory;
    EXPECT_FALSE (harpStringGlowing (memory, 2, 10000.0));

    memory.glowStart[0][2] = 10000.0;   // the hand strikes string 3
    EXPECT_TRUE (harpStringGlowing (memory, 2, 10000.0));
    EXPECT_TRUE (harpStringGlowing (memory, 2, 10900.0));
    EXPECT_FALSE (harpStringGlowing (memory, 2, 11100.0));
    EXPECT_FALSE (harpStringGlowing (memory, 3, 10000.0));   // only the string struck

    memory.glowStart[1][2] = 10500.0;   // the left hand strikes it again later
    EXPECT_TRUE (harpStringGlowing (memory, 2, 11100.0));

    memory.glowStart[2][7] = 10000.0;   // the canon fades more slowly
    EXPECT_TRUE (harpStringGlowing (memory, 7, 11300.0));
    EXPECT_FALSE (harpStringGlowing (memory, 7, 11500.0));
    EXPECT_FALSE (harpStringGlowing (memory, 48, 10000.0));  // past the strings kept
    EXPECT_FALSE (harpStringGlowing (memory, -1, 10000.0));
}
