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
