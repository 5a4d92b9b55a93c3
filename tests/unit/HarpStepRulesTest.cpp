#include "engine/HarpStepRules.h"
#include "processor/ChoiceLists.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace
{
    std::vector<int> pathOf (int mode, int strings)
    {
        int32_t path[96];
        const int n = harpPathFor (mode, strings, path, 96);
        return std::vector<int> (path, path + n);
    }
}

TEST (HarpStepRules, PathOfEveryMode)
{
    using M = HarpModeChoice;
    const struct { int mode; std::vector<int> path; } cases[] = {
        { M::up,        { 0, 1, 2, 3 } },
        { M::down,      { 3, 2, 1, 0 } },
        { M::upDown,    { 0, 1, 2, 3, 2, 1 } },
        { M::upAndDown, { 0, 1, 2, 3, 3, 2, 1, 0 } },
        { M::downUp,    { 3, 2, 1, 0, 1, 2 } },
        { M::order,     { 0, 1, 2, 3 } },
        { M::random,    { 0, 1, 2, 3 } },
        { M::walk,      { 0, 1, 2, 3 } },
        { M::converge,  { 0, 3, 1, 2 } },
        { M::diverge,   { 2, 1, 3, 0 } },
        { M::thumb,     { 0, 1, 0, 2, 0, 3 } },
        { M::pinky,     { 0, 3, 1, 3, 2, 3 } },
        { M::chord,     { 0 } },
    };
    for (const auto& c : cases)
        EXPECT_EQ (pathOf (c.mode, 4), c.path) << HarpModeChoice::names[c.mode];

    // One string, and the path's room.
    EXPECT_EQ (pathOf (M::thumb, 1), std::vector<int> { 0 });
    EXPECT_EQ (pathOf (M::upDown, 2), (std::vector<int> { 0, 1 }));
    EXPECT_TRUE (pathOf (M::up, 0).empty());
    int32_t small[3];
    EXPECT_EQ (harpPathFor (M::upAndDown, 48, small, 3), 3);
}

TEST (HarpStepRules, ArcShapesAndOpen)
{
    // SWELL peaks in the middle, RISE late, FALL early, BREATH twice.
    EXPECT_DOUBLE_EQ (harpArcLevel (ArcShapeChoice::swell, 0.5), 1.0);
    EXPECT_DOUBLE_EQ (harpArcLevel (ArcShapeChoice::rise, 0.9), 1.0);
    EXPECT_DOUBLE_EQ (harpArcLevel (ArcShapeChoice::fall, 0.1), 1.0);
    EXPECT_NEAR (harpArcLevel (ArcShapeChoice::breath, 0.25), 1.0, 1e-12);

    // Four bars of 4/4 (choice 2): beat 8 is half way; beats before 0 wrap.
    const auto arc = harpArcAt (8.0, 4, 2, ArcShapeChoice::swell, 0.5f);
    EXPECT_FLOAT_EQ (arc.phase, 0.5f);
    EXPECT_FLOAT_EQ (arc.amount, 0.5f);
    EXPECT_FLOAT_EQ (harpArcAt (-4.0, 4, 2, ArcShapeChoice::swell, 1.0f).phase, 0.75f);

    EXPECT_FLOAT_EQ (harpOpenAmount (1, 127, 0.3f, 0.2f, 0.5f), 0.5f);
    EXPECT_FLOAT_EQ (harpOpenAmount (3, 127, 0.3f, 0.2f, 1.0f), 0.2f);
    EXPECT_FLOAT_EQ (harpOpenAmount (0, 127, 1.0f, 1.0f, 1.0f), 0.0f);
    EXPECT_EQ (harpExtraOctaves (true, 1.0f, 0.0f), 2);
    EXPECT_EQ (harpExtraOctaves (false, 1.0f, 0.6f), 1);
}

TEST (HarpStepRules, LanesAtAStep)
{
    talv::morvatek::Material lanes;
    bool on[7] = { true, true, true, true, true, true, true };
    int length[7] = { 4, 4, 4, 4, 4, 4, 4 };
    for (int s = 0; s < 32; ++s)
    {
        lanes.lane[0][s] = 6.0f;    // TOP
        lanes.lane[1][s] = -1.0f;
        lanes.lane[3][s] = 0.2f;
        lanes.lane[4][s] = (float) (s % 4 + 1);
        lanes.lane[5][s] = 0.5f;
    }
    lanes.lane[2][1] = std::numeric_limits<float>::quiet_NaN();

    // Step 5 of a four-step lane reads its step 1; a value that is not finite is neutral.
    const auto step = harpLaneStep (lanes, on, length, 5, false);
    EXPECT_EQ (step.noteRole, 6);
    EXPECT_EQ (step.octaveShift, -12);
    EXPECT_FLOAT_EQ (step.velocity, 0.75f);
    EXPECT_EQ (step.ratchets, 2);

    // FILL: chance 1, gate at least one half, at least two ratchets; a lane that is off is neutral.
    on[0] = false;
    const auto filled = harpLaneStep (lanes, on, length, -4, true);
    EXPECT_EQ (filled.noteRole, 0);
    EXPECT_FLOAT_EQ (filled.chance, 1.0f);
    EXPECT_FLOAT_EQ (filled.gate, 0.5f);
    EXPECT_EQ (filled.ratchets, 2);
}

TEST (HarpStepRules, RoleNotesAndOrnaments)
{
    const int32_t pool[] = { 48, 52, 55, 60, 64, 67 };   // C major over two octaves, root C
    EXPECT_EQ (harpRoleNote (1, pool, 6, 0, -1, -1), 48);
    EXPECT_EQ (harpRoleNote (6, pool, 6, 0, -1, -1), 67);
    EXPECT_EQ (harpRoleNote (8, pool, 6, 0, -1, -1), 52);    // the third
    EXPECT_EQ (harpRoleNote (10, pool, 6, 0, -1, -1), 67);   // no seventh: the top
    EXPECT_EQ (harpRoleNote (11, pool, 6, 0, 55, -1), 55);   // the last key, a string
    EXPECT_EQ (harpRoleNote (11, pool, 6, 0, 56, -1), 67);
    EXPECT_EQ (harpRoleNote (12, pool, 6, 0, -1, 64), 64);   // REPEAT
    EXPECT_EQ (harpNearestString (6, 58, [&] (int i) { return pool[i]; }), 3);   // 60, two away

    uint8_t major[12] = { 1, 0, 1, 0, 1, 1, 0, 1, 0, 1, 0, 1 };
    int lower = -1, upper = -1;
    harpScaleNeighbours (major, 60, lower, upper);
    EXPECT_EQ (lower, 59);
    EXPECT_EQ (upper, 62);

    // A trill in a 600-sample step: five notes, the last one held to the gate.
    HarpOrnamentNote notes[5];
    ASSERT_EQ (harpOrnamentNotes (notes, HarpOrnament::trill, 60, 59, 62, 60, 100, 82, 600, 540), 5);
    EXPECT_EQ (notes[1].offset, 100);
    EXPECT_EQ (notes[1].note, 62);
    EXPECT_EQ (notes[4].length, 540 - 400);
    EXPECT_EQ (harpOrnamentNotes (notes, HarpOrnament::none, 60, 59, 62, 60, 100, 82, 600, 540), 0);

    EXPECT_EQ (harpArcOrnament (0.1f, 1.0f), HarpOrnament::mordent);
    EXPECT_EQ (harpArcOrnament (0.5f, 1.0f), HarpOrnament::none);
    EXPECT_EQ (harpOpenRatchets (1, 0.9f, 0.0f), 3);
    EXPECT_EQ (harpOpenRatchets (1, 0.5f, 0.0f), 1);
}
