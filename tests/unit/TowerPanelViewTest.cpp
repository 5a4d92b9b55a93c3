/*
 * Checks the functions that turn a tower block into panel text, boxes, lines and inks, without
 * opening a window or painting. Most tests fill a TowerDisplay or RingerDisplay by hand, call one
 * function and compare the result with literal text or coordinates. The geometry cases pass a
 * panel size, and the row tests hand the layout from towerRowsLayout on to the line and marker
 * functions, so an error in the layout shows up there too. The block tests at the end cover
 * sameTowerPanel, which decides whether two copies would paint differently.
 */
#include "engine/Harmony.h"
#include "views/TowerPanelGeometry.h"
#include "views/TowerPanelText.h"

#include <gtest/gtest.h>

using namespace talv::oska::ui;

namespace
{
    // A block with ringer `r` on and ringing, three bells of C major sounding.
    TowerDisplay ringingBlock (int r = 0)
    {
        TowerDisplay d;
        // Both text lines stay empty while written is 0, so a block that should produce text must
        // set it.
        d.written = 1;
        d.bellCount = 3;
        d.bell[0] = 60; d.bell[1] = 64; d.bell[2] = 67;
        d.bellSource = 1;
        d.ringers[r].on = 1;
        d.ringers[r].awake = 1;
        return d;
    }

    // The four checks are non-fatal, so one failure reports every side that is wrong. The reported
    // position is in this helper, not in the calling test, so the values have to tell which call
    // failed.
    void expectRect (juce::Rectangle<float> r, float x, float y, float w, float h)
    {
        EXPECT_FLOAT_EQ (r.getX(), x);
        EXPECT_FLOAT_EQ (r.getY(), y);
        EXPECT_FLOAT_EQ (r.getWidth(), w);
        EXPECT_FLOAT_EQ (r.getHeight(), h);
    }
}

// The order tested is off, clip, waiting, no bells, then the round. Each case also sets fields
// that a later rule would use: the clip case has awake 0 yet does not say it is waiting, and the
// first case has a cover yet does not mention the tenor.
TEST (TowerPanelText, StatusLineTakesTheFirstCaseThatApplies)
{
    struct Case
    {
        const char* what;
        int selected;
        uint8_t on, awake, cover;
        // changes is the number printed after ROUND. rowsToHome picks the ending: 0 gives HOME, 7
        // gives HOME IN 7 and -1 gives the off-course text. A bellCount of 0 or -7 leaves the
        // method name alone, with no round at all.
        int method, bellCount, changes, rowsToHome;
        const char* expected;
    };
    const Case cases[] = {
        { "off, covers ignored", 1, 0, 0, 1, 2, 3, 4, 5, "RINGER B IS OFF (IT KEEPS ITS SETTINGS)" },
        { "clip before waiting", 2, 1, 0, 0, 8, 3, 4, 5, "CLIP   RINGER C PLAYS ITS CLIP THROUGH ITS CARD" },
        { "waiting for the day", 3, 1, 0, 0, 2, 3, 4, 5, "BOB   WAITING FOR THE DAY TO RISE" },
        { "no bells", 0, 1, 1, 0, 3, 0, 4, 5, "GRANDSIRE" },
        { "junk negative count", 0, 1, 1, 0, 3, -7, 4, 5, "GRANDSIRE" },
        { "home", 0, 1, 1, 0, 1, 3, 12, 0, "HUNT   ROUND 12   HOME" },
        { "off the course", 0, 1, 1, 0, 5, 3, 5, -1, "SHED   ROUND 5   OFF THE COURSE: CALL TO COME HOME" },
        { "counting home, covering", 0, 1, 1, 1, 0, 3, 0, 7, "ROUNDS   ROUND 0   HOME IN 7   (THE TENOR COVERS)" },
        { "unknown method has no name", 0, 1, 1, 0, 9, 3, 1, 3, "   ROUND 1   HOME IN 3" },
        { "a count past the array still rings", 0, 1, 1, 0, 7, 200, 2, 1, "FIRE   ROUND 2   HOME IN 1" },
        { "selection clamped to D", 9, 0, 0, 0, 0, 3, 0, 0, "RINGER D IS OFF (IT KEEPS ITS SETTINGS)" },
    };

    for (const auto& c : cases)
    {
        TowerDisplay d;
        d.written = 1;
        d.bellCount = c.bellCount;
        // The selection goes through shownRinger because one case passes 9, which would index past
        // the ringers. It lands on ringer D, the same one the status line then names.
        auto& ringer = d.ringers[shownRinger (c.selected)];
        ringer.on = c.on;
        ringer.awake = c.awake;
        ringer.cover = c.cover;
        ringer.method = c.method;
        ringer.changes = c.changes;
        ringer.rowsToHome = c.rowsToHome;
        EXPECT_EQ (towerStatusLine (d, c.selected), juce::String (c.expected)) << c.what;
    }
}

TEST (TowerPanelText, SecondLineShowsACallOrTheSourceBarTouchAndDay)
{
    // The chord's name is taken from chordName instead of being spelled out, so these cases test
    // how the line is put together and not how chords are named.
    const auto cMajor = chordName ({ 60, 64, 67 });
    // An empty name would make the comparisons below pass without showing that the chord is
    // printed, so the test stops here in that case.
    ASSERT_TRUE (cMajor.isNotEmpty());

    TowerDisplay silent;
    silent.written = 1;
    EXPECT_EQ (towerSecondLine (silent, 0), "SILENT");

    auto d = ringingBlock();
    EXPECT_EQ (towerSecondLine (d, 0), "KEYS   " + cMajor);

    d.bellSource = 3;
    // Indices count from 0 and the text from 1: townChord 2 reads BAR 3 and dayBar 9 reads 10 /
    // 32. The two are separate numbers. touchIndex 4 of 4 has run past the end and reads TOUCH 1 /
    // 4.
    d.townChord = 2;
    d.ringers[0].touchIndex = 4;
    d.ringers[0].touchLength = 4;
    d.dayPosition = 0.5f;
    d.dayBar = 9;
    d.dayLength = 32;
    EXPECT_EQ (towerSecondLine (d, 0), "TOWN   " + cMajor + "   BAR 3   TOUCH 1 / 4   NOON 10 / 32");

    // The touch is the selected ringer's: ringer B rings none.
    EXPECT_EQ (towerSecondLine (d, 1), "TOWN   " + cMajor + "   BAR 3   NOON 10 / 32");

    d.bellSource = 4;
    d.townChord = -1;
    // A negative position drops the day from the line although dayBar and dayLength still hold 9
    // and 32. In the same way a touchLength of 0 drops the touch although touchIndex is still 4.
    d.dayPosition = -1.0f;
    d.ringers[0].touchLength = 0;
    EXPECT_EQ (towerSecondLine (d, 0), "HOME (THE END OF THE DAY)   " + cMajor);

    // An unknown source has an empty word, but the three spaces that separate the parts stay in
    // front of the chord.
    d.bellSource = 17;
    EXPECT_EQ (towerSecondLine (d, 0), "   " + cMajor);

    // A waiting call replaces the whole line.
    d.ringers[0].pendingCall = 1;
    EXPECT_EQ (towerSecondLine (d, 0), "BOB   WAITING FOR THE LEAD END");
    d.ringers[0].pendingCall = 2;
    EXPECT_EQ (towerSecondLine (d, 0), "SINGLE   WAITING FOR THE LEAD END");
    // 5 is no defined call here, yet it reads like 2: a waiting value other than 1 falls to SINGLE
    // in the values tried.
    d.ringers[0].pendingCall = 5;
    EXPECT_EQ (towerSecondLine (d, 0), "SINGLE   WAITING FOR THE LEAD END");
}

// A block no audio block has written holds only its initial values: ringer A "off", no bells.
// Neither line reads anything into them, whatever else is set.
TEST (TowerPanelText, AnUnwrittenBlockShowsNoLines)
{
    TowerDisplay unwritten;
    EXPECT_EQ (towerStatusLine (unwritten, 0), "");
    EXPECT_EQ (towerSecondLine (unwritten, 0), "");

    // With written at 1 this block would show its waiting call in the second line. Only clearing
    // written silences it, which shows that the check comes before the call.
    auto ringing = ringingBlock();
    ringing.ringers[0].pendingCall = 1;
    ringing.written = 0;
    EXPECT_EQ (towerStatusLine (ringing, 0), "");
    EXPECT_EQ (towerSecondLine (ringing, 0), "");

    // The first block's write makes the two copies draw different panels.
    auto written = unwritten;
    written.written = 1;
    // The copies differ in written alone. If the comparison left it out, a panel that had painted
    // the blank block would not repaint to show SILENT.
    EXPECT_FALSE (sameTowerPanel (unwritten, written, 0));
    EXPECT_EQ (towerSecondLine (written, 0), "SILENT");
}

TEST (TowerPanelText, SecondLineReadsNoBellPastTheArray)
{
    auto d = ringingBlock();
    d.bellCount = 1000;
    // ringingBlock sets only the first three bells, so all entries are filled to match the eight
    // 60s in the expected chord. The count of 1000 must be cut to 8 before the bells are read.
    for (auto& b : d.bell)
        b = 60;
    EXPECT_EQ (towerSecondLine (d, 0), "KEYS   " + chordName (std::vector<int> (8, 60)));
}

TEST (TowerPanelText, TouchCounterWrapsFromLastToFirst)
{
    // The number shown is the index wrapped into the length, plus 1: 9 in 4 leaves 1 and reads 2.
    // An index of -1 must read 4, which a bare % would not give, since in C++ -1 % 4 is -1.
    const struct { int index, length; const char* text; } cases[] = {
        { 0, 4, "TOUCH 1 / 4" }, { 3, 4, "TOUCH 4 / 4" }, { 4, 4, "TOUCH 1 / 4" },
        { 9, 4, "TOUCH 2 / 4" }, { -1, 4, "TOUCH 4 / 4" }, { 0, 1, "TOUCH 1 / 1" },
    };
    for (const auto& c : cases)
    {
        TowerDisplay d;
        d.written = 1;
        d.ringers[0].touchIndex = c.index;
        d.ringers[0].touchLength = c.length;
        EXPECT_EQ (towerSecondLine (d, 0), "SILENT   " + juce::String (c.text)) << c.index;
    }
}

TEST (TowerPanelText, DayWordFollowsThePosition)
{
    // Each word begins exactly at its lower bound, so the cases come in pairs on either side: 0.49
    // is still MORNING and 0.5 is already NOON. NIGHT runs from 0.95 up to and including 1.
    const struct { float position; const char* word; } cases[] = {
        { 0.0f, "DAWN" }, { 0.19f, "DAWN" }, { 0.2f, "MORNING" }, { 0.49f, "MORNING" }, { 0.5f, "NOON" },
        { 0.77f, "NOON" }, { 0.78f, "DUSK" }, { 0.94f, "DUSK" }, { 0.95f, "NIGHT" }, { 1.0f, "NIGHT" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (dayPhaseWord (c.position), c.word) << c.position;
}

TEST (TowerPanelText, NamesAndLetters)
{
    EXPECT_EQ (towerMethodName (0), "ROUNDS");
    EXPECT_EQ (towerMethodName (3), "GRANDSIRE");
    EXPECT_EQ (towerMethodName (8), "CLIP");
    // Method numbers on either side of 0 to 8 give an empty name instead of reading outside the
    // names.
    EXPECT_EQ (towerMethodName (-1), "");
    EXPECT_EQ (towerMethodName (9), "");
    EXPECT_EQ (ringerLetter (0), "A");
    EXPECT_EQ (ringerLetter (3), "D");
    EXPECT_EQ (bellSourceWord (2), "CLIP BELLS");
    EXPECT_EQ (bellSourceWord (0), "");
    EXPECT_EQ (towerPanelTitle(), "01  THE TOWER");
    EXPECT_EQ (towerPanelHint(), "HOLD A CHORD, OR PRESS PLAY FOR THE TOWN\n"
                                 "DROP A MIDI CLIP ANYWHERE TO USE IT AS TOWN, BELLS OR A CARD");
}

TEST (TowerPanelText, CallFlashLastsFourHundredMillisecondsAfterACall)
{
    TowerDisplay d;
    CallFlash flash;

    // A count of 0 matches the starting count, so no flash begins and flashAt keeps its 0.
    flash.update (0, 5000);
    EXPECT_EQ (flash.flashAt, 0u);
    EXPECT_FALSE (flash.accented (d, 0, 5000));

    flash.update (3, 10000);
    EXPECT_EQ (flash.lastCalls, 3);
    // The flash began at 10000. At 10399 it is 399 ms old and still shows; at 10400 it is 400 ms
    // old and is over.
    EXPECT_TRUE (flash.accented (d, 0, 10399));
    EXPECT_FALSE (flash.accented (d, 0, 10400));

    // The same count again does not restart it.
    flash.update (3, 10300);
    // Had the second update restarted the flash at 10300, it would be only 100 ms old here and
    // still accented.
    EXPECT_FALSE (flash.accented (d, 0, 10400));

    // The millisecond counter wraps.
    flash.update (4, 0xFFFFFF00u);
    // From 0xFFFFFF00 to 0x50 is 0x150, or 336 ms, in unsigned 32-bit arithmetic, which is under
    // 400. Comparing the times directly instead of subtracting them would fail across the wrap.
    EXPECT_TRUE (flash.accented (d, 0, 0x50u));

    // A waiting call keeps the accent however long ago the last call was taken.
    d.ringers[2].pendingCall = 1;
    EXPECT_TRUE (flash.accented (d, 2, 0x7000000u));
    // The waiting call belongs to ringer C, so it gives no accent when ringer B is the one asked
    // about.
    EXPECT_FALSE (flash.accented (d, 1, 0x7000000u));
}

//==============================================================================
TEST (TowerPanelGeometry, TabsAreHitOnlyInsideTheirBoxes)
{
    // Tabs are 24 wide and start 26 apart, which leaves a gap of 2 between them. Tab 3 starts at
    // 460 + 3 * 26 = 538.
    EXPECT_EQ (ringerTabBox (572, 0), juce::Rectangle<int> (460, 8, 24, 20));
    EXPECT_EQ (ringerTabBox (572, 3), juce::Rectangle<int> (538, 8, 24, 20));

    // Left and top edges belong to a tab, right and bottom edges do not: x 483 hits tab 0, while
    // 484 and 485 fall in the gap and give -1, and 486 is the first of tab 1. Down the panel, y
    // runs from 8 to 27.
    const struct { int x, y, tab; } cases[] = {
        { 460, 8, 0 }, { 483, 27, 0 }, { 484, 20, -1 }, { 485, 20, -1 }, { 486, 20, 1 },
        { 460, 28, -1 }, { 460, 7, -1 }, { 459, 20, -1 }, { 561, 27, 3 }, { 562, 20, -1 },
    };
    for (const auto& c : cases)
        EXPECT_EQ (ringerTabAt (572, { c.x, c.y }), c.tab) << c.x << "," << c.y;

    EXPECT_EQ (ringerTabInk (true, false), TabInk::accent);
    EXPECT_EQ (ringerTabInk (false, true), TabInk::plain);
    EXPECT_EQ (ringerTabInk (false, false), TabInk::dimmed);
    EXPECT_EQ (ringerTabFill (true), (Ink { 9, 0x33 }));
    EXPECT_EQ (ringerTabFill (false), (Ink { 3, 0x99 }));
}

TEST (TowerPanelGeometry, BellsAtTheDesignSize)
{
    // The inner width leaves 16 on each side: 572 - 32 = 540, and eight bells share it at 67.5
    // each.
    EXPECT_FLOAT_EQ (towerPanelInnerWidth (572), 540.0f);
    EXPECT_FLOAT_EQ (bellSpacing (572, 8), 67.5f);

    // A circle is centred in its bell's share of the width: 16 + 0.5 * 67.5 = 49.75, less the
    // radius of 11, gives 38.75. The name box takes the full share, so neighbouring names meet
    // edge to edge.
    const auto first = bellSpot (572, 8, 0);
    expectRect (first.circle, 38.75f, 38.0f, 22.0f, 22.0f);
    expectRect (first.nameBox, 16.0f, 62.0f, 67.5f, 8.0f);
    const auto last = bellSpot (572, 8, 7);
    expectRect (last.circle, 511.25f, 38.0f, 22.0f, 22.0f);
    expectRect (last.nameBox, 488.5f, 62.0f, 67.5f, 8.0f);

    // One bell sits in the middle; a count past 8 is read as 8.
    expectRect (bellSpot (572, 1, 0).circle, 275.0f, 38.0f, 22.0f, 22.0f);
    EXPECT_FLOAT_EQ (bellSpacing (572, 50), 67.5f);
    // No bells gives a spacing of 0 instead of a division by zero.
    EXPECT_FLOAT_EQ (bellSpacing (572, 0), 0.0f);

    // A panel narrower than the bells draws them with no size, not a negative one.
    EXPECT_FLOAT_EQ (bellSpot (40, 8, 3).circle.getWidth(), 0.0f);

    expectRect (towerHintBox (572, 300), 16.0f, 36.0f, 540.0f, 180.0f);
    // Here the margins are larger than the panel, and both sizes stop at 0 instead of going
    // negative.
    expectRect (towerHintBox (20, 100), 16.0f, 36.0f, 0.0f, 0.0f);
}

TEST (TowerPanelGeometry, BellInksMarkTrebleTenorAndTheBellStruckLast)
{
    // Being struck overrides the outline for the bell's position. A lone bell is both first and
    // last and takes the treble's outline, 9. With two bells the last already has the tenor's
    // outline, 10, unlike the lines, where the tenor needs three.
    struct Case { int bell, count; bool struck; Ink fill, number, outline; };
    const Case cases[] = {
        { 0, 1, false, { 3 }, { 8 }, { 9 } },
        { 1, 2, false, { 3 }, { 8 }, { 10 } },
        { 1, 3, true, { 9 }, { 3 }, { 7 } },
        { 2, 3, false, { 3 }, { 8 }, { 10 } },
    };
    for (const auto& c : cases)
    {
        const auto inks = bellInks (c.bell, c.count, c.struck);
        EXPECT_EQ (inks.fill, c.fill) << c.bell << "/" << c.count;
        EXPECT_EQ (inks.number, c.number) << c.bell << "/" << c.count;
        EXPECT_EQ (inks.outline, c.outline) << c.bell << "/" << c.count;
    }

    RingerDisplay ringer;
    ringer.currentBell = 2;
    EXPECT_FALSE (bellStruckLast (ringer, 2));   // off
    ringer.on = 1;
    EXPECT_TRUE (bellStruckLast (ringer, 2));
    EXPECT_FALSE (bellStruckLast (ringer, 1));
}

TEST (TowerPanelGeometry, RowsFitThePanelHeight)
{
    // Row height is the room divided by the rows, held between 3 and 12: 140 / 10 = 14 becomes 12,
    // and 140 / 64 is about 2.2 and becomes 3. At 3 high, 46 whole rows fit, so after 64 rows the
    // oldest shown is 64 - 46 = 18. Height can come out as -6, so visible is what tells whether
    // there is anything to draw.
    struct Case { int h, rowCount; float top, height, rowHeight; int visible, oldestSlot; };
    const Case cases[] = {
        { 300, 64, 76.0f, 140.0f, 3.0f, 46, 18 },   // design size, full ring: the newest 46
        { 300, 10, 76.0f, 140.0f, 12.0f, 10, 0 },   // few rows: 12 high
        { 300, 100, 76.0f, 140.0f, 3.0f, 46, 54 },  // the ring has wrapped
        { 300, 0, 76.0f, 140.0f, 12.0f, 0, 0 },
        { 170, 64, 76.0f, 10.0f, 3.0f, 3, 61 },     // too short for all: the newest 3
        { 170, 2, 76.0f, 10.0f, 5.0f, 2, 0 },
        { 150, 64, 72.0f, -6.0f, 3.0f, 0, 0 },      // no room at all
        { 60, 64, 42.0f, -6.0f, 3.0f, 0, 0 },
    };
    for (const auto& c : cases)
    {
        const auto rows = towerRowsLayout (c.h, c.rowCount);
        EXPECT_FLOAT_EQ (rows.top, c.top) << c.h << "/" << c.rowCount;
        EXPECT_FLOAT_EQ (rows.height, c.height) << c.h << "/" << c.rowCount;
        EXPECT_FLOAT_EQ (rows.rowHeight, c.rowHeight) << c.h << "/" << c.rowCount;
        EXPECT_EQ (rows.visible, c.visible) << c.h << "/" << c.rowCount;
        // With nothing visible there is no first or last slot to ask for; visible - 1 would be -1.
        if (rows.visible > 0)
        {
            EXPECT_EQ (rows.slot (0), c.oldestSlot) << c.h << "/" << c.rowCount;
            // The ring holds 64 rows, so after 100 rows the newest is in slot 99 % 64 = 35.
            EXPECT_EQ (rows.slot (rows.visible - 1), (c.rowCount - 1) % 64) << "newest at the bottom";
        }
    }
}

TEST (TowerPanelGeometry, BellLinesBreakWhereARowLacksTheBell)
{
    // Three bells at 572 x 300: spacing 180, four rows of 12 from y 76.
    RingerDisplay ringer;
    // Each entry is the bell at that place, so { 1, 0, 2 } puts bell 1 first. The third row has
    // length 0, so its zeros must not be read as the treble.
    const uint8_t rows[4][3] = { { 0, 1, 2 }, { 1, 0, 2 }, { 0, 0, 0 }, { 2, 1, 0 } };
    const uint8_t lengths[4] = { 3, 3, 0, 3 };
    for (int s = 0; s < 4; ++s)
    {
        for (int p = 0; p < 3; ++p)
            ringer.rows[s][p] = rows[s][p];
        ringer.rowLengths[s] = lengths[s];
    }
    ringer.rowCount = 4;

    const auto layout = towerRowsLayout (300, 4);
    ASSERT_EQ (layout.visible, 4);
    // Points lie at the middle of their place and row. With a spacing of 180, places 0, 1 and 2
    // are at x 106, 286 and 466, and the four rows are at y 82, 94, 106 and 118.
    const float s = bellSpacing (572, 3);

    using Runs = std::vector<std::vector<juce::Point<float>>>;
    // Treble: places 0 then 1, the empty row ends the line, the lone last point draws nothing.
    EXPECT_EQ (bellLineRuns (ringer, layout, s, 0), (Runs { { { 106.0f, 82.0f }, { 286.0f, 94.0f } } }));
    // Bell 2 keeps the last place for two rows. Its point in the fourth row stands alone after the
    // empty row, so it starts no line.
    EXPECT_EQ (bellLineRuns (ringer, layout, s, 2), (Runs { { { 466.0f, 82.0f }, { 466.0f, 94.0f } } }));

    // A row holding the bell twice takes its last place; a row of another length still counts.
    ringer.rows[2][0] = 1; ringer.rows[2][1] = 2; ringer.rows[2][2] = 1;
    // The row now reads 1, 2, 1, so bell 1 is drawn at place 2, x 466. With the gap filled, its
    // line runs unbroken through all four rows.
    ringer.rowLengths[2] = 3;
    EXPECT_EQ (bellLineRuns (ringer, layout, s, 1),
               (Runs { { { 286.0f, 82.0f }, { 106.0f, 94.0f }, { 466.0f, 106.0f }, { 286.0f, 118.0f } } }));

    // A row length past 8 reads 8 places and no further.
    ringer.rowLengths[1] = 250;
    // Bell 2 is already at place 2 in this row. The last place wins, so finding it at place 7
    // shows that all eight places are searched.
    ringer.rows[1][7] = 2;
    EXPECT_EQ (bellLineRuns (ringer, layout, s, 2).front()[1], (juce::Point<float> { 16.0f + 7.5f * s, 94.0f }));

    // No visible rows: no lines.
    EXPECT_TRUE (bellLineRuns (ringer, towerRowsLayout (120, 4), s, 0).empty());
}

TEST (TowerPanelGeometry, LineStrokes)
{
    // The treble's line is heavy at any count, so a lone bell is drawn as the treble. The last
    // bell gets its own heavy line from three bells up, and the bells between share the thin one.
    const struct { int bell, count; Ink ink; float width; } cases[] = {
        { 0, 1, { 9 }, 1.8f },
        { 0, 8, { 9 }, 1.8f },
        { 1, 2, { 8, 0x29 }, 1.0f },   // the tenor's own line needs three bells
        { 2, 3, { 10, 0xD9 }, 1.8f },
        { 1, 3, { 8, 0x29 }, 1.0f },
    };
    for (const auto& c : cases)
    {
        const auto stroke = bellLineStroke (c.bell, c.count);
        EXPECT_EQ (stroke.ink, c.ink) << c.bell << "/" << c.count;
        EXPECT_FLOAT_EQ (stroke.width, c.width) << c.bell << "/" << c.count;
    }
}

TEST (TowerPanelGeometry, PlaceMarkerSitsOnTheNewestRow)
{
    const auto layout = towerRowsLayout (300, 4);   // rows of 12 from 76
    const float s = bellSpacing (572, 3);

    RingerDisplay ringer;
    ringer.rowCount = 4;
    ringer.place = 5;
    // The place is held within the row, 0 to rowLength - 1: 5 becomes 2 and gives x 466, while -1
    // becomes 0 and gives x 106. The y of 118 is the middle of the fourth row, 76 + 3.5 * 12.
    ringer.rowLength = 3;
    EXPECT_FALSE (placeMarkerCentre (ringer, layout, s).has_value());   // off

    ringer.on = 1;
    EXPECT_EQ (placeMarkerCentre (ringer, layout, s), (juce::Point<float> { 466.0f, 118.0f }));
    ringer.place = -1;
    EXPECT_EQ (placeMarkerCentre (ringer, layout, s), (juce::Point<float> { 106.0f, 118.0f }));
    ringer.place = 1;
    EXPECT_EQ (placeMarkerCentre (ringer, layout, s), (juce::Point<float> { 286.0f, 118.0f }));

    // The ringer is on and has rows, but the layout shows none, so there is no newest row to put
    // the marker on.
    EXPECT_FALSE (placeMarkerCentre (ringer, towerRowsLayout (300, 0), s).has_value());
}

TEST (TowerPanelGeometry, TextLinesUnderTheRows)
{
    // The status line starts 86 above the bottom edge and the second line follows directly below
    // it. On a low panel the status line stops at y 8, and the second is cut to end 8 above the
    // bottom: at height 50, 28 + 14 = 42.
    expectRect (towerStatusBox (572, 300), 16.0f, 214.0f, 540.0f, 20.0f);
    expectRect (towerSecondLineBox (572, 300), 16.0f, 234.0f, 540.0f, 20.0f);
    expectRect (towerStatusBox (572, 50), 16.0f, 8.0f, 540.0f, 20.0f);
    expectRect (towerSecondLineBox (572, 50), 16.0f, 28.0f, 540.0f, 14.0f);
    expectRect (towerStatusBox (10, 10), 16.0f, 8.0f, 0.0f, 0.0f);
    expectRect (towerSecondLineBox (10, 10), 16.0f, 8.0f, 0.0f, 0.0f);
}

// The panel repaints only when a new copy of the block differs from the one it painted in what
// it draws: every field of the ringer it shows, down to one bell of one row deep in the ring, and
// of the other ringers only whether they are on (their tabs).
TEST (TowerPanelText, ACopyDiffersWhenAnythingThePanelDrawsChanged)
{
    const auto base = ringingBlock();
    EXPECT_TRUE (sameTowerPanel (base, ringingBlock(), 0));

    // Fields are compared whether or not they would be on screen: bell 3 in row 40 counts although
    // the block has only three bells. The lambdas capture nothing, which lets them convert to
    // plain function pointers.
    const std::tuple<const char*, void (*) (TowerDisplay&), bool> changes[] {
        { "a bell",                 [] (TowerDisplay& d) { d.bell[2] = 69; },                true },
        { "the day",                [] (TowerDisplay& d) { d.dayPosition = 0.25f; },         true },
        { "a call taken",           [] (TowerDisplay& d) { ++d.callsTaken; },                true },
        { "a call waiting",         [] (TowerDisplay& d) { d.ringers[0].pendingCall = 1; },  true },
        { "the place",              [] (TowerDisplay& d) { d.ringers[0].place = 2; },        true },
        { "a row deep in",          [] (TowerDisplay& d) { d.ringers[0].rows[40][3] = 7; },  true },
        { "a row's length",         [] (TowerDisplay& d) { d.ringers[0].rowLengths[63] = 5; }, true },
        { "another ringer's tab",   [] (TowerDisplay& d) { d.ringers[3].on = 1; },           true },
        { "another ringer's rows",  [] (TowerDisplay& d) { d.ringers[2].rows[0][0] = 3; },   false },
        { "another ringer's call",  [] (TowerDisplay& d) { d.ringers[1].pendingCall = 2; },  false },
    };
    for (const auto& [what, change, differs] : changes)
    {
        // Each case starts again from base, so a difference left by an earlier case cannot hide a
        // field that is not compared.
        auto changed = base;
        change (changed);
        EXPECT_EQ (! sameTowerPanel (base, changed, 0), differs) << what;
    }

    // Shown on ringer C, its rows count.
    auto other = base;
    // This is the same edit that made no difference in the table, where ringer A was shown.
    other.ringers[2].rows[0][0] = 3;
    EXPECT_FALSE (sameTowerPanel (base, other, 2));
}
