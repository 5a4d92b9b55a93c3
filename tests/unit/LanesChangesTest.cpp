#include "views/LanesChanges.h"
#include "views/LanesGeometry.h"

#include "support/SameRegion.h"

#include <gtest/gtest.h>

#include <array>
#include <utility>
#include <vector>

using namespace talv::morvatek::ui;

// A step's cell area holds the cell and its playing outline half a unit outside it with room for
// the antialiased edge; a row's area runs from its first cell to its last.
TEST (LanesChanges, ACellsAreaHoldsItsOutlineAndARowsAllItsCells)
{
    // laneCell (952, 3, 2) is 198.25, 115, 22.625 x 21.
    EXPECT_EQ (laneCellArea (952, 3, 2), juce::Rectangle<int> (196, 113, 27, 25));
    const auto outline = laneCell (952, 3, 2).expanded (1.0f).getSmallestIntegerContainer();
    EXPECT_TRUE (laneCellArea (952, 3, 2).contains (outline));

    const auto row = laneRowArea (952, 4);
    for (int step = 0; step < 32; ++step)
        EXPECT_TRUE (row.contains (laneCellArea (952, 4, step))) << step;
}

// Which cells repaint when the playing steps move: the old and new cell of each lane whose step
// changed and whose row outlines it; a step outside 0..31 (or -1, none) has no cell.
TEST (LanesChanges, TheCellsThePlayingStepsLeaveAndReachRepaint)
{
    struct Case
    {
        const char* what;
        std::array<int32_t, 7> before, after;
        std::array<bool, 7> outlined;
        std::vector<std::pair<int, int>> cells;   // lane, step
    };

    constexpr std::array<bool, 7> allOn { true, true, true, true, true, true, true };
    const Case cases[] = {
        { "nothing moved", { 0, 1, 2, 3, 4, 5, 6 }, { 0, 1, 2, 3, 4, 5, 6 }, allOn, {} },
        { "one lane a step on", { 3, 0, 0, 0, 0, 0, 0 }, { 4, 0, 0, 0, 0, 0, 0 }, allOn, { { 0, 3 }, { 0, 4 } } },
        { "a lane starts", { 0, 0, -1, 0, 0, 0, 0 }, { 0, 0, 5, 0, 0, 0, 0 }, allOn, { { 2, 5 } } },
        { "a lane stops", { 0, 0, 0, 0, 0, 0, 31 }, { 0, 0, 0, 0, 0, 0, -1 }, allOn, { { 6, 31 } } },
        { "a step past the cells", { 0, 40, 0, 0, 0, 0, 0 }, { 0, 0, 0, 0, 0, 0, 0 }, allOn, { { 1, 0 } } },
        { "a lane that is off", { 0, 0, 0, 0, 0, 2, 0 }, { 0, 0, 0, 0, 0, 3, 0 },
          { true, true, true, true, true, false, true }, {} },
        { "every lane wraps", { 31, 15, 7, 31, 3, 1, 0 }, { 0, 0, 0, 0, 0, 0, 1 }, allOn,
          { { 0, 31 }, { 0, 0 }, { 1, 15 }, { 1, 0 }, { 2, 7 }, { 2, 0 }, { 3, 31 }, { 3, 0 }, { 4, 3 }, { 4, 0 },
            { 5, 1 }, { 5, 0 }, { 6, 0 }, { 6, 1 } } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        juce::RectangleList<int> expected;
        for (const auto& [lane, step] : c.cells)
            expected.add (laneCellArea (952, lane, step));

        const auto areas = lanesPlayingChanges (952, c.before.data(), c.after.data(), c.outlined.data());
        EXPECT_TRUE (sameRegion (areas, expected)) << areas.getBounds().toString() << " against " << expected.getBounds().toString();
        EXPECT_EQ (areas.isEmpty(), c.cells.empty());
    }
}
