/*
 * Pins the arithmetic behind the tower page: the cells and lit steps of the ringers' cards, the
 * town strip with its bars and day curve, and the boxes placed around controls. The functions take
 * plain rectangles and values, so nothing has to be drawn, and many expected numbers follow from
 * the two layout rectangles below. The repaint test builds its expected areas from the day line's
 * box, which an earlier test pins, so a change to that box affects both.
 */
#include "engine/Cards.h"
#include "processor/ParameterTables.h"
#include "views/TowerPageGeometry.h"

#include <gtest/gtest.h>

#include <limits>

using namespace talv::oska::ui;

namespace
{
    // The layout's card area of ringer A and its town strip.
    const juce::Rectangle<float> cardA { 702.0f, 426.0f, 258.0f, 20.0f };
    const juce::Rectangle<float> dayStrip { 300.0f, 582.0f, 534.0f, 28.0f };

    void expectRect (juce::Rectangle<float> r, float x, float y, float w, float h)
    {
        EXPECT_FLOAT_EQ (r.getX(), x);
        EXPECT_FLOAT_EQ (r.getY(), y);
        EXPECT_FLOAT_EQ (r.getWidth(), w);
        EXPECT_FLOAT_EQ (r.getHeight(), h);
    }

    std::string steps (const Card& card)
    {
        std::string s;
        for (int i = 0; i < card.length; ++i)
            s += card.step[i] == 2 ? 'K' : card.step[i] == 1 ? 'o' : '.';
        return s;
    }
}

TEST (TowerPageGeometry, CellWidthGivesShortCardsSixteenthsOfTheArea)
{
    // A cell is the area's width divided by 16 or by the length, whichever is larger: 258 / 16 =
    // 16.125 for 3 steps, 258 / 24 = 10.75 for 24. Length 0 counts as one cell.
    const struct { int length; int cells; float cell; } cases[] = {
        { 3, 3, 16.125f }, { 16, 16, 16.125f }, { 24, 24, 10.75f }, { 32, 32, 8.0625f },
        { 1, 1, 16.125f }, { 0, 1, 16.125f },
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ (cardCellCount (c.length), c.cells) << c.length;
        EXPECT_FLOAT_EQ (cardCellWidth (258.0f, c.length), c.cell) << c.length;
    }

    // Three steps fill 3/16 of the area; twenty-four fill all of it.
    EXPECT_FLOAT_EQ (cardCellOutline (cardA, 3, 2).getRight(), 702.0f + 3.0f * 16.125f);
    EXPECT_FLOAT_EQ (cardCellOutline (cardA, 24, 23).getRight(), 960.0f);

    // Cell 2 starts at 702 + 2 x 16.125 = 734.25. Its box is inset by 1 at the sides and 2 above
    // and below; the outline lies 1 outside the box and so ends where the next cell starts.
    expectRect (cardCellBox (cardA, 16, 2), 735.25f, 428.0f, 14.125f, 16.0f);
    expectRect (cardCellOutline (cardA, 16, 2), 734.25f, 427.0f, 16.125f, 18.0f);

    // An area too small for a cell's gap draws nothing rather than a negative box.
    expectRect (cardCellBox ({ 0.0f, 0.0f, 16.0f, 3.0f }, 16, 0), 1.0f, 2.0f, 0.0f, 0.0f);
}

TEST (TowerPageGeometry, SoundingStepMovesOnByShiftAtEachPass)
{
    // The count starts at 1: with k = cardSteps - 1 the step is (k mod length + (k / length) x
    // shift) mod length. In the last row k mod 32 is 30 and the pass is 2^58 - 1, which times 7
    // leaves 25, and 55 mod 32 is 23.
    const struct { int64_t cardSteps; int length, shift, step; } cases[] = {
        { 5, 4, 1, 1 },     // (4 mod 4 + 1 x 1) mod 4
        { 1, 4, 0, 0 },
        { 4, 4, 0, 3 },
        { 0, 4, 3, 0 },     // before the first step
        { -9, 4, 3, 0 },
        { 9, 4, 1, 2 },     // k 8: second pass moved on twice
        { 9, 4, 3, 2 },
        { 7, 3, 2, 1 },     // k 6: 0 + 2 x 2 = 4 mod 3
        { 12, 0, 5, 0 },    // a card of no length has one cell
        { std::numeric_limits<int64_t>::max(), 32, 7, 23 },
    };
    for (const auto& c : cases)
        EXPECT_EQ (soundingCardStep (c.cardSteps, c.length, c.shift), c.step) << c.cardSteps << "/" << c.length;
}

TEST (TowerPageGeometry, LitStepOnlyWhileTheRingerRings)
{
    EXPECT_EQ (litCardStep (true, true, 5, 4, 1), 1);
    EXPECT_EQ (litCardStep (false, true, 5, 4, 1), -1);
    EXPECT_EQ (litCardStep (true, false, 5, 4, 1), -1);   // waiting for the day
    // soundingCardStep answers 0 for a count of 0, so this case needs its own -1, or the first
    // cell would light before any step has sounded.
    EXPECT_EQ (litCardStep (true, true, 0, 4, 1), -1);

    struct Case { int value; bool lit, on; Ink ink; float opacity; };
    // An empty cell looks the same in either state. Filled cells take their ink from the value and
    // fade from lit through on to off.
    const Case cases[] = {
        { 0, true, true, { 3, 0xCC }, 1.0f },
        { 0, false, false, { 3, 0xCC }, 1.0f },
        { 1, true, true, { 9 }, 1.0f },
        { 1, false, true, { 9 }, 0.55f },
        { 2, false, true, { 10 }, 0.55f },
        { 2, false, false, { 10 }, 0.2f },
        { 1, false, false, { 9 }, 0.2f },
    };
    for (const auto& c : cases)
    {
        const auto ink = cardCellInk (c.value, c.lit, c.on);
        EXPECT_EQ (ink.ink, c.ink) << c.value << c.lit << c.on;
        EXPECT_FLOAT_EQ (ink.opacity, c.opacity) << c.value << c.lit << c.on;
    }
}

TEST (TowerPageGeometry, PlayedCardReadsTheRingersValuesTruncated)
{
    float values[kTowerParamCount];
    towerDefaults (values);
    Card own;   // length 1, UNDER

    EXPECT_EQ (steps (playedCard (values, 0, own)), "Kooo");   // A: PLAIN
    EXPECT_EQ (steps (playedCard (values, 1, own)), "Ko.");    // B: TWILL

    values[TowerIndex::ringer (2, TowerIndex::rCard)] = 13.0f;   // MINE over an empty own card
    EXPECT_EQ (steps (playedCard (values, 2, own)), "K...");

    values[TowerIndex::ringer (3, TowerIndex::rCard)] = 11.0f;   // EUCLID 3 of 8
    // 3.7, 8.2 and 0.9 are cut to 3, 8 and 0, which puts the pulses on steps 0, 3 and 6. Rounding
    // would ask for 4 pulses and a rotation of 1.
    values[TowerIndex::ringer (3, TowerIndex::rPulses)] = 3.7f;
    values[TowerIndex::ringer (3, TowerIndex::rSteps)] = 8.2f;
    values[TowerIndex::ringer (3, TowerIndex::rRotate)] = 0.9f;
    EXPECT_EQ (steps (playedCard (values, 3, own)), "K..o..o.");
}

TEST (TowerPageGeometry, TownBarsAndNames)
{
    EXPECT_EQ (townBarsShown (20), 16);
    EXPECT_EQ (townBarsShown (3), 3);
    EXPECT_EQ (townBarsShown (0), 0);

    // The strip has 16 slots of 534 / 16 = 33.375, and a bar leaves 3 of its slot free. The name
    // goes in 2 more on each side and drops fractions, so 335.375 becomes 335; a slot of 5 would
    // leave -2 and is held at 0.
    expectRect (townBarBox (dayStrip, 0), 300.0f, 582.0f, 30.375f, 28.0f);
    expectRect (townBarBox (dayStrip, 15), 800.625f, 582.0f, 30.375f, 28.0f);
    EXPECT_EQ (townNameBox (dayStrip, 1), juce::Rectangle<int> (335, 582, 26, 28));
    EXPECT_EQ (townNameBox ({ 0.0f, 0.0f, 80.0f, 10.0f }, 0), juce::Rectangle<int> (2, 0, 0, 10));

    EXPECT_EQ (townBarInks (true).fill, (Ink { 9, 0x40 }));
    EXPECT_EQ (townBarInks (true).name, (Ink { 9 }));
    EXPECT_EQ (townBarInks (false).fill, (Ink { 3, 0xB2 }));
    EXPECT_EQ (townBarInks (false).name, (Ink { 8, 0xCC }));
    EXPECT_EQ (noTownText(), "NO TOWN: CLICK TO LOAD A CLIP, OR DROP ONE ANYWHERE");
}

TEST (TowerPageGeometry, DaysLightRisesThenFallsToNight)
{
    // The rise follows t x t x (3 - 2t) with t = g / 0.75. The fall from 0.75 is half done at 0.85
    // and over at 0.95.
    const struct { float g, light; } cases[] = {
        { 0.0f, 0.0f }, { 0.375f, 0.5f }, { 0.75f, 1.0f }, { 0.85f, 0.5f }, { 0.95f, 0.0f }, { 0.99f, 0.0f },
        { 0.1875f, 0.15625f },   // t 0.25: 0.0625 x 2.5
    };
    for (const auto& c : cases)
        EXPECT_NEAR (dayLight (c.g), c.light, 1e-6) << c.g;
}

TEST (TowerPageGeometry, DayCurveAndLine)
{
    // Point i stands at i / 120 of the day, so point 45 is at 0.375, where the light is 0.5, and
    // point 90 is at the peak. The baseline is 582 + 28 - 2 = 608, and the light is scaled by the
    // depth 0.7 and a height of 28 - 4 = 24.
    const auto points = dayCurvePoints (dayStrip, 0.7f);
    ASSERT_EQ (points.size(), 121u);
    EXPECT_FLOAT_EQ (points[0].x, 300.0f);
    EXPECT_FLOAT_EQ (points[0].y, 608.0f);
    EXPECT_FLOAT_EQ (points[45].x, 500.25f);
    EXPECT_NEAR (points[45].y, 608.0f - 0.5f * 0.7f * 24.0f, 1e-4);
    EXPECT_NEAR (points[90].y, 608.0f - 0.7f * 24.0f, 1e-4);
    EXPECT_FLOAT_EQ (points[120].x, 834.0f);
    EXPECT_FLOAT_EQ (points[120].y, 608.0f);   // the day's end counts as its start

    EXPECT_FALSE (dayCurveShown (0.0f));
    EXPECT_TRUE (dayCurveShown (1.0f));

    EXPECT_FALSE (dayLineBox (dayStrip, 0.0f, 0.5f).has_value());    // DAY off
    EXPECT_FALSE (dayLineBox (dayStrip, 1.0f, -1.0f).has_value());   // not running
    // The line is inset by 2 above and below, so a strip 4 high leaves no room for it. Its x is
    // cut to a whole pixel: 300 + 0.3 x 534 = 460.2 gives 460.
    EXPECT_FALSE (dayLineBox ({ 300.0f, 582.0f, 534.0f, 4.0f }, 1.0f, 0.5f).has_value());
    expectRect (*dayLineBox (dayStrip, 1.0f, 0.5f), 567.0f, 584.0f, 1.0f, 24.0f);
    expectRect (*dayLineBox (dayStrip, 1.0f, 0.3f), 460.0f, 584.0f, 1.0f, 24.0f);
}

TEST (TowerPageGeometry, PageBoxesFollowTheirControls)
{
    EXPECT_EQ (titleFirstWordBox(), juce::Rectangle<int> (24, 12, 120, 32));
    EXPECT_EQ (titleSecondWordBox (57.9f), juce::Rectangle<int> (81, 12, 200, 32));
    EXPECT_EQ (pageStatusBox(), juce::Rectangle<int> (200, 49, 600, 13));

    // The pill reaches 26 past the given box on each side, so 160 becomes 212. A width of -60
    // would still be -8 after that and is held at 0, as is the height.
    EXPECT_EQ (presetPillBox ({ 208, 14, 160, 30 }), juce::Rectangle<int> (182, 14, 212, 30));
    EXPECT_EQ (presetPillBox ({ 208, 14, -60, -2 }), juce::Rectangle<int> (182, 14, 0, 0));
    expectRect (presetPillOutline ({ 182, 14, 212, 30 }), 182.5f, 14.5f, 211.0f, 29.0f);
    expectRect (presetPillOutline ({ 182, 14, 0, 0 }), 182.5f, 14.5f, 0.0f, 0.0f);

    EXPECT_EQ (knobCaptionBox ({ 626, 142, 52, 52 }), juce::Rectangle<int> (612, 194, 80, 15));
    // 372 is the top of RINGERS. The heads and captions hang 32 below it, at 404, and take only
    // their x and width from the control.
    EXPECT_EQ (columnHeadBox ({ 84, 424, 100, 24 }, 372), juce::Rectangle<int> (78, 404, 112, 12));
    EXPECT_EQ (euclidCaptionBox (576, 372), juce::Rectangle<int> (576, 404, 116, 12));
    EXPECT_EQ (loomCaptionBox ({ 702, 426, 258, 20 }, 372), juce::Rectangle<int> (702, 404, 258, 12));
    EXPECT_EQ (recordingLightBox ({ 846, 584, 56, 24 }), juce::Rectangle<int> (851, 593, 6, 6));
    EXPECT_EQ (recordingLightBox ({ 846, 584, 56, 25 }), juce::Rectangle<int> (851, 593, 6, 6));

    EXPECT_EQ (moduleFrameTitle (0), "02  BELLS");
    EXPECT_EQ (moduleFrameTitle (1), "03  ROPE");
    EXPECT_EQ (moduleFrameTitle (2), "04  RINGERS");
    EXPECT_EQ (moduleFrameTitle (3), "");

    juce::StringArray heads;
    for (const auto& h : ringerColumnHeads())
        heads.add (h.text);
    EXPECT_EQ (heads.joinIntoString (","), "METHOD,CARD,RATE,OCT,GATE,VEL,CH,SHIFT");
    EXPECT_EQ (ringerColumnHeads()[7].column, RingerColumn::shift);
}

// The day moves on every tick, its line a pixel now and then: the town row repaints whole for a
// new bar, else only the line's old and new spots, and nothing while the line stays put.
TEST (TowerPageGeometry, TownRowRepaintsTheBarOrTheDayLineSpots)
{
    const juce::Rectangle<int> day (300, 582, 534, 28);
    const auto at = [] (float position, int bar = 1)
    {
        TowerDisplay d;
        d.dayPosition = position;
        d.townChord = bar;
        return d;
    };
    const auto line = [&day] (float position)
    {
        // The optional is read without a check, so position must be one that has a line, never -1.
        // The margin of 1 is part of the expected area.
        return dayLineBox (day.toFloat(), 1.0f, position)->expanded (1.0f).getSmallestIntegerContainer();
    };

    EXPECT_EQ (townRowChanges (day, 1.0f, at (0.5f, 1), at (0.5f, 2)).getBounds(), day.expanded (2));
    EXPECT_TRUE (townRowChanges (day, 1.0f, at (0.5f), at (0.5001f)).isEmpty());   // the same pixel column

    // The line moves from x 567 to 572, so with the margins both spots fit into 566 to 574, a
    // width of 8. Repainting the whole row would break the limit of 12.
    const auto moved = townRowChanges (day, 1.0f, at (0.5f), at (0.51f));
    EXPECT_TRUE (moved.containsRectangle (line (0.5f)));
    EXPECT_TRUE (moved.containsRectangle (line (0.51f)));
    EXPECT_LE (moved.getBounds().getWidth(), 12);

    // The day stops (its line goes) or starts; with DAY off there is no line to move.
    EXPECT_EQ (townRowChanges (day, 1.0f, at (0.5f), at (-1.0f)).getBounds(), line (0.5f));
    EXPECT_EQ (townRowChanges (day, 1.0f, at (-1.0f), at (0.25f)).getBounds(), line (0.25f));
    EXPECT_TRUE (townRowChanges (day, 0.0f, at (0.25f), at (0.75f)).isEmpty());
}
