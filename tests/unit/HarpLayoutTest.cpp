/*
 * Checks the harp page's layout against a hand-written table of pixel rectangles, so a child that
 * moves, resizes or changes place in the order fails a test. The first test walks the table and
 * the layout row by row, then checks the module areas and that controls stay inside their bounds.
 * The second takes control rectangles from the same layout and asks whether a caption still shows
 * once given panels lie over the page. A deliberate design change has to be made in the layout and
 * in the table here.
 */
#include "views/HarpLayout.h"

#include <gtest/gtest.h>

#include <set>

using namespace talv::morvatek::ui;

namespace
{
    using C = HarpChild;

    // One row holds a child, its top left corner and its size, in page pixels. For example, rate
    // starts at 750 because mode ends at 624 + 118 = 742 and the gap is 8; hold runs from 836 to
    // 960, which is the module's right edge 976 less 16.
    struct Place
    {
        C child;
        int x, y, w, h;
    };

    // The design rectangles, in the order the page places them; the relative ones worked out
    // by hand (a neighbour's right edge plus the gap, or up to the module's right edge - 16).
    const Place places[] = {
        { C::panel, 24, 64, 572, 244 },
        { C::mode, 624, 104, 118, 28 },
        { C::rate, 750, 104, 78, 28 },
        { C::hold, 836, 104, 124, 28 },
        { C::octaves, 626, 146, 54, 54 },
        { C::gate, 692, 146, 54, 54 },
        { C::swing, 758, 146, 54, 54 },
        { C::strum, 824, 146, 54, 54 },
        { C::octDir, 892, 148, 68, 24 },
        { C::change, 892, 180, 68, 24 },
        { C::velMode, 624, 230, 104, 24 },
        { C::velocity, 736, 222, 40, 40 },
        { C::tempo, 802, 222, 40, 40 },
        { C::run, 854, 230, 106, 24 },
        { C::tabLanes, 24, 314, 76, 24 },
        { C::tabTimeArc, 104, 314, 104, 24 },
        { C::tabHandsCanon, 212, 314, 130, 24 },
        { C::tabMidi, 346, 314, 76, 24 },
        { C::lanes, 24, 340, 952, 214 },
        { C::rubber, 46, 384, 56, 56 },
        { C::rubberCycle, 120, 398, 100, 24 },
        { C::ratchetShape, 46, 468, 48, 48 },
        { C::ratchetFade, 120, 468, 48, 48 },
        { C::key, 348, 390, 60, 26 },
        { C::scale, 348, 430, 188, 26 },
        { C::arcOn, 576, 380, 60, 26 },
        { C::arcBars, 644, 380, 84, 26 },
        { C::arcShape, 736, 380, 90, 26 },
        { C::arcDepth, 844, 372, 44, 44 },
        { C::arcOctaves, 576, 516, 88, 24 },
        { C::arcVelocity, 672, 516, 88, 24 },
        { C::arcGate, 768, 516, 88, 24 },
        { C::arcOrnaments, 864, 516, 88, 24 },
        { C::handsOn, 40, 380, 100, 26 },
        { C::handsSplit, 148, 380, 160, 26 },
        { C::leftChannel, 64, 440, 48, 48 },
        { C::leftOctave, 154, 440, 48, 48 },
        { C::canonOn, 348, 380, 80, 26 },
        { C::canonDelay, 436, 380, 96, 26 },
        { C::canonInterval, 540, 380, 140, 26 },
        { C::canonInvert, 688, 380, 48, 26 },
        { C::canonChannel, 372, 440, 48, 48 },
        { C::canonVelocity, 462, 440, 48, 48 },
        { C::openSource, 776, 380, 184, 26 },
        { C::openDepth, 844, 440, 48, 48 },
        { C::channelIn, 54, 388, 52, 52 },
        { C::channelOut, 134, 388, 52, 52 },
        { C::lowKey, 214, 388, 52, 52 },
        { C::highKey, 294, 388, 52, 52 },
        { C::thru, 384, 390, 70, 26 },
        { C::clockOut, 462, 390, 104, 26 },
        { C::loadClip, 590, 390, 140, 26 },
        { C::padFreeze, 40, 582, 80, 30 },
        { C::freezeLength, 122, 578, 34, 34 },
        { C::padOctUp, 164, 582, 80, 30 },
        { C::padOctDown, 250, 582, 80, 30 },
        { C::padHalf, 336, 582, 80, 30 },
        { C::padDouble, 422, 582, 80, 30 },
        { C::padReverse, 508, 582, 80, 30 },
        { C::padFill, 594, 582, 80, 30 },
        { C::padRest, 680, 582, 80, 30 },
        { C::takeChip, 908, 585, 52, 24 },
        { C::take, 846, 585, 56, 24 },
    };
}

TEST (HarpLayout, EveryChildAtItsDesignRectangleInPlacingOrder)
{
    const auto& layout = harpLayout();
    // Must stop the test on a mismatch, since the loop below uses one index for both lists and
    // would read past the end of the shorter table.
    ASSERT_EQ (layout.size(), std::size (places));

    // Collects the distinct children. A child listed twice adds nothing here, so a table that
    // doubles one and omits another comes out short although its row count still matches.
    std::set<int> placed;

    for (size_t n = 0; n < layout.size(); ++n)
    {
        const auto& p = places[n];
        SCOPED_TRACE ("row " + std::to_string (n));
        EXPECT_EQ (layout[n].child, p.child);
        EXPECT_EQ (layout[n].bounds, juce::Rectangle<int> (p.x, p.y, p.w, p.h));
        // The lookup by child has to agree with the row found by position, as other checks here
        // rely on it.
        EXPECT_EQ (harpBounds (p.child), layout[n].bounds);
        placed.insert ((int) p.child);
    }

    EXPECT_EQ ((int) placed.size(), kHarpChildCount);   // every child once

    // Areas side by side are 8 pixels apart: time ends at 324 and key starts at 332, key ends at
    // 552 and arc starts at 560. The rows of areas in the lower band all end at 976, the right
    // edge of lanes.
    const auto a = harpAreas();
    EXPECT_EQ (a.hand, juce::Rectangle<int> (608, 64, 368, 244));
    EXPECT_EQ (a.time, juce::Rectangle<int> (24, 340, 300, 214));
    EXPECT_EQ (a.key, juce::Rectangle<int> (332, 340, 220, 214));
    EXPECT_EQ (a.arc, juce::Rectangle<int> (560, 340, 416, 214));
    EXPECT_EQ (a.hands, a.time);
    EXPECT_EQ (a.canon, juce::Rectangle<int> (332, 340, 420, 214));
    EXPECT_EQ (a.open, juce::Rectangle<int> (760, 340, 216, 214));
    EXPECT_EQ (a.midi, a.lanes);
    EXPECT_EQ (a.lanes, harpBounds (C::lanes));
    EXPECT_EQ (a.perform, juce::Rectangle<int> (24, 562, 952, 62));

    // Each control of a lower sub-page lies inside the band its modules share, and nothing
    // reaches past the design area.
    const juce::Rectangle<int> design (0, 0, 1000, 640);
    for (const auto& row : layout)
    {
        EXPECT_TRUE (design.contains (row.bounds)) << (int) row.child;
        // Values below 1 skip only the band check; those children, such as the perform pads under
        // the band, still have to fit the design area.
        const int sub = harpControl (row.child).subPage;
        if (sub >= 1)
        {
            EXPECT_TRUE (a.lanes.contains (row.bounds)) << (int) row.child;
        }
    }
}

// The RANDOM dock (bottom edge 616) covers the perform row's STEPS knob but not its caption
// below: the caption of a covered control is left out rather than shown alone under the dock.
TEST (HarpLayout, CaptionsOfControlsAPanelCoversAreLeftOut)
{
    using C = HarpChild;
    const juce::Rectangle<int> dockOneRow (24, 470, 600, 146), dockTwoRows (24, 440, 600, 176), history (656, 64, 320, 400);
    // Covers may be empty, which leaves the caption shown, and one covering panel among several is
    // enough to hide it. Touching is not covering: rubber ends at 384 + 56 = 440, exactly where
    // the taller dock begins, so its caption stays. Velocity spans 736 to 776 by 222 to 262,
    // wholly inside history, while octaves starts at 626, left of history's edge at 656.
    const struct { C control; std::vector<juce::Rectangle<int>> covers; bool shown; } cases[] {
        { C::freezeLength, {}, true },
        { C::freezeLength, { dockOneRow }, false },
        { C::freezeLength, { dockTwoRows }, false },
        { C::freezeLength, { history }, true },
        { C::freezeLength, { history, dockTwoRows }, false },
        { C::velocity, { history }, false },                 // THE HAND's VEL knob under the history
        { C::octaves, { history }, true },                   // partly under it: the caption stays
        { C::rubber, { dockTwoRows }, true },
    };
    for (const auto& c : cases)
        EXPECT_EQ (harpCaptionShown (harpBounds (c.control), c.covers), c.shown) << (int) c.control << " " << c.covers.size();
}
