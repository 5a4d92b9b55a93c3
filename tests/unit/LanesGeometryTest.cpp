#include "views/LanesGeometry.h"

#include <gtest/gtest.h>

using namespace talv::morvatek::ui;

// The lanes view at its design width, 952: steps of (952 - 164) / 32 = 24.625 px from x 148.
TEST (LanesGeometry, ThePointerFindsItsStepAndLane)
{
    struct Case
    {
        int w, x, y;
        bool inSteps;
        int step;
        int lane;
        bool header;
    };

    const Case cases[] = {
        { 952, 148, 38, true, 0, 0, false },
        { 952, 147, 50, false, 0, 0, false },
        { 952, 172, 62, true, 0, 0, false },      // 24 / 24.625 truncates to 0
        { 952, 173, 63, true, 1, 1, false },
        { 952, 935, 212, true, 31, 6, false },
        { 952, 936, 212, false, 31, 6, false },   // w - 16 is outside
        { 952, 500, 213, true, 14, -1, false },   // below the last row
        { 952, 500, 37, true, 14, -1, false },
        { 952, 16, 100, false, 0, 2, true },
        { 952, 139, 100, false, 0, 2, true },
        { 952, 140, 100, false, 0, 2, false },
        { 952, 2000, 100, false, 31, 2, false },   // a drag far right stays on the last step
        { 164, 150, 100, false, 0, 2, false },     // no step area at all
        { 165, 148, 100, true, 0, 2, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "w " << c.w << " at " << c.x << ", " << c.y);
        EXPECT_EQ (inLaneStepArea (c.w, c.x), c.inSteps);
        EXPECT_EQ (laneStepAt (c.w, c.x), c.step);
        EXPECT_EQ (laneRowAt (c.y), c.lane);
        EXPECT_EQ (inLaneHeader (c.x), c.header);
    }

    EXPECT_EQ (laneCell (952, 3, 2), juce::Rectangle<float> (148.0f + 2 * 24.625f + 1.0f, 115.0f, 22.625f, 21.0f));
    EXPECT_EQ (laneCell (100, 0, 0).getWidth(), 0.0f);
    EXPECT_EQ (lanesSwitchBounds (952), juce::Rectangle<int> (866, 9, 70, 22));
    EXPECT_EQ (laneKeyBounds (6), juce::Rectangle<int> (16, 190, 82, 21));
    EXPECT_EQ (laneLengthBounds (6), juce::Rectangle<int> (104, 189, 34, 23));
}

TEST (LanesGeometry, AHeightGivesAValueAndGateRestsLow)
{
    struct Case
    {
        int lane, y;
        float value;
    };

    // Lane k's row has its top line at y 39 + 25 k and its bottom at 62 + 25 k.
    const Case cases[] = {
        { 2, 89, 1.0f },                  // VELOCITY row top
        { 2, 112, 0.0f },                 // its bottom
        { 2, 80, 1.0f },                  // clamped above
        { 2, 150, 0.0f },                 // clamped below
        { 2, 110, 2.0f / 23.0f },         // a small value stays on VELOCITY
        { 3, 135, 0.0f },                 // GATE: 2/23 < 0.12 is a rest
        { 3, 134, 3.0f / 23.0f },         // 3/23 sounds
        { 3, 114, 1.0f },
        { 5, 185, 2.0f / 23.0f },         // CHANCE keeps a small value
        { 0, 50, 1.0f - 11.0f / 23.0f },
    };

    for (const auto& c : cases)
        EXPECT_NEAR (laneValueAtY (c.lane, c.y), c.value, 1e-6) << "lane " << c.lane << " y " << c.y;
}

TEST (LanesGeometry, ClicksStepDiscreteValuesRoundAndDragsSetThemByHeight)
{
    struct Click
    {
        int lane;
        float stored;
        bool backwards;
        float value;
    };

    const Click clicks[] = {
        { 0, 12.0f, false, 0.0f },    // NOTE: REPEAT wraps to MODE
        { 0, 0.0f, true, 12.0f },     // and back
        { 0, 3.0f, false, 4.0f },
        { 1, 2.0f, false, -2.0f },    // OCTAVE +2 wraps to -2
        { 1, -2.0f, true, 2.0f },
        { 1, -1.5f, false, 0.0f },    // a stored -1.5 counts as -1
        { 4, 4.0f, false, 1.0f },     // RATCHET 4X wraps to 1X
        { 4, 1.0f, true, 4.0f },
        { 6, 5.0f, false, 0.0f },     // ORNAMENT PASSING wraps to NONE
        { 6, 2.9f, false, 3.0f },
    };

    for (const auto& c : clicks)
        EXPECT_EQ (laneClickValue (c.lane, c.stored, c.backwards), c.value) << "lane " << c.lane << " at " << c.stored;

    // One value per 10 px, up is higher, clamped to the lane's range.
    EXPECT_EQ (laneDragValue (0, 4.0f, 100, 75), 6.0f);    // 25 px up: two values
    EXPECT_EQ (laneDragValue (0, 4.0f, 100, 109), 4.0f);   // 9 px down: none
    EXPECT_EQ (laneDragValue (0, 4.0f, 100, 110), 3.0f);
    EXPECT_EQ (laneDragValue (1, 1.0f, 100, 0), 2.0f);
    EXPECT_EQ (laneDragValue (4, 2.0f, 100, 400), 1.0f);

    // A sweep from step 2 at y 40 to step 6 at y 60 gives every step between its height.
    const int expected[] = { 40, 45, 50, 55, 60 };
    for (int j = 2; j <= 6; ++j)
        EXPECT_EQ (laneSweepY (2, 40, 6, 60, j), expected[j - 2]);

    EXPECT_EQ (laneSweepY (5, 40, 1, 50, 3), 45);          // leftward too
    EXPECT_EQ (laneSweepY (0, 40, 4, 42, 1), 40);          // 40.5 rounds to even
    EXPECT_EQ (laneSweepY (0, 40, 4, 46, 1), 42);          // 41.5 rounds to even
    EXPECT_EQ (laneSweepY (3, 40, 3, 70, 3), 70);          // same step: the mouse's y
}
