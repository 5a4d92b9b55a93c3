/*
 * Checks the functions that show a lane step as text, compare a lane with its default, find a lane
 * by name and roll a lane at random. The roll works on the harp values and the lanes together and
 * takes its numbers from the caller's generator, so a fixed seed fixes both the result and the
 * generator's next number. It is tested against exact tables, then by its limits over many seeds,
 * and last with a lane index, a length and an amount that make no sense.
 */
#include "engine/LaneFunctions.h"
#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

namespace
{
    // The order is the lane index: it selects the row in the lanes and the offset from the first
    // LENGTH and the first switch.
    enum { noteLane = 0, octaveLane, velocityLane, gateLane, ratchetLane, chanceLane, ornamentLane };

    // All values are 0 except the seven lengths, so the switches start off and a roll that turns
    // them on shows.
    std::array<float, kHarpParamCount> harpValues()
    {
        std::array<float, kHarpParamCount> v {};
        for (int k = 0; k < 7; ++k)
            v[(size_t) (HarpIndex::laneLengthBase + k)] = 16.0f;
        return v;
    }
}

TEST (LaneFunctions, ValueTexts)
{
    struct Case { int lane; float value; const char* text; };
    // Velocity is shown relative to 0.75 and gate relative to 0.5, so 0.5 reads 67% in one and
    // 100% in the other. Halves go to the even neighbour: octave 0.5 shows 0 and 1.5 shows +2.
    // Stored steps round differently, as setLaneStep turns 2.5 into 3 where a ratchet of 2.5 shows
    // 2X. Notes and ratchets stop at their ends, but a chance of -0.2 shows -20%. An index that is
    // no lane shows a plain percentage.
    const Case cases[] = {
        { noteLane, 0.0f, "MODE" }, { noteLane, 1.4f, "BASS" }, { noteLane, 7.0f, "ROOT" },
        { noteLane, 13.0f, "REPEAT" }, { noteLane, -3.0f, "MODE" },
        { octaveLane, 0.0f, "0" }, { octaveLane, 1.0f, "+1" }, { octaveLane, 2.0f, "+2" },
        { octaveLane, -2.0f, "-2" }, { octaveLane, 0.5f, "0" }, { octaveLane, 1.5f, "+2" },
        { octaveLane, -0.4f, "0" },
        { velocityLane, 0.75f, "100%" }, { velocityLane, 1.0f, "133%" }, { velocityLane, 0.0f, "0%" },
        { velocityLane, 0.5f, "67%" },
        { gateLane, 0.0005f, "REST" }, { gateLane, 0.0f, "REST" }, { gateLane, -1.0f, "REST" },
        { gateLane, 0.5f, "100%" }, { gateLane, 1.0f, "200%" }, { gateLane, 0.25f, "50%" },
        { gateLane, 0.0625f, "12%" },    // 12.5 rounds to even
        { gateLane, 0.1875f, "38%" },    // 37.5 rounds to even
        { ratchetLane, 0.0f, "1X" }, { ratchetLane, 3.0f, "3X" }, { ratchetLane, 9.0f, "4X" },
        { ratchetLane, 2.5f, "2X" },
        { chanceLane, 0.5f, "50%" }, { chanceLane, 1.0f, "100%" }, { chanceLane, -0.2f, "-20%" },
        { ornamentLane, 2.5f, "MORDENT" }, { ornamentLane, 3.5f, "TURN" }, { ornamentLane, 7.0f, "PASSING" },
        { ornamentLane, 0.0f, "NONE" },
        { 9, 0.333f, "33%" }, { -1, 0.125f, "12%" },
        { noteLane, std::nanf (""), "MODE" }, { chanceLane, INFINITY, "0%" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (laneValueText (c.lane, c.value), juce::String (c.text)) << c.lane << " " << c.value;
}

TEST (LaneFunctions, DefaultsWithinTolerance)
{
    talv::morvatek::Material m;
    for (int k = 0; k < 7; ++k)
        EXPECT_TRUE (laneIsDefault (m, k)) << k;

    // Off by 0.00005 still counts as default, off by 0.0002 does not, and one such step is enough,
    // even the last of the 32.
    for (auto& s : m.lane[velocityLane])
        s = 0.75005f;
    EXPECT_TRUE (laneIsDefault (m, velocityLane));
    m.lane[velocityLane][31] = 0.7502f;
    EXPECT_FALSE (laneIsDefault (m, velocityLane));

    // Ordered comparisons with NaN are false, so a check that only looked for too large a
    // difference would take this lane for a default one.
    m.lane[gateLane][0] = std::nanf ("");
    EXPECT_FALSE (laneIsDefault (m, gateLane));
    EXPECT_TRUE (laneIsDefault (m, ratchetLane));

    EXPECT_TRUE (laneIsDefault (m, -1));
    EXPECT_TRUE (laneIsDefault (m, 7));
}

TEST (LaneFunctions, LaneIndex)
{
    EXPECT_EQ (laneIndex ("NOTE"), 0);
    EXPECT_EQ (laneIndex ("GATE"), 3);
    EXPECT_EQ (laneIndex ("ORNAMENT"), 6);
    // Names must match whole and in capitals; a miss gives -1, an index that randomiseLane ignores
    // and laneIsDefault calls default.
    EXPECT_EQ (laneIndex ("gate"), -1);
    EXPECT_EQ (laneIndex ("GATE "), -1);
    EXPECT_EQ (laneIndex (""), -1);
    EXPECT_EQ (laneIndex ("MODE"), -1);
}

// Expected rolls worked out independently from the generator's definition
// (48-bit LCG, float = upper 32 bits / 2^32 in float, index = upper 32 bits * n >> 32,
// coin = bit 46), with single-precision arithmetic.
TEST (LaneFunctions, RandomiseLaneDrawsExactly)
{
    // The length is the LENGTH after the roll, which began at 16, and nextDraw is the generator's
    // next integer afterwards. It catches a draw too many or too few even when the steps agree.
    struct Case { juce::int64 seed; int lane; float amount; int length; int nextDraw; float steps[32]; };
    // Steps the roll leaves alone keep the lane's default, such as 0.75 for velocity. In the gate
    // case with seed 392 the LENGTH becomes 8, and with steps 0 and 1 raised to 0.5 four of those
    // eight sound, just half.
    static const Case cases[] = {
        { 12345, 0, 0.70f, 11, 411912882, { 0.0f, 0.0f, 0.0f, 2.0f, 0.0f, 0.0f, 0.0f, 0.0f, 9.0f, 11.0f, 2.0f, 11.0f, 0.0f, 6.0f, 0.0f, 0.0f, 0.0f, 0.0f, 3.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 3.0f, 0.0f } },
        { 1, 0, 0.30f, 11, -2128437934, { 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 9.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 7.0f, 0.0f } },
        { 777, 1, 1.00f, 16, -169212921, { 0.0f, 1.0f, 0.0f, 1.0f, 0.0f, -1.0f, 0.0f, 0.0f, -2.0f, 1.0f, 0.0f, 0.0f, 1.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 1.0f, 1.0f, 0.0f, -1.0f } },
        { 2024, 2, 0.50f, 8, 1100425714, { 0.75f, 0.75f, 0.980599999f, 0.75f, 0.535810709f, 0.949315846f, 0.75f, 0.75f, 0.655933022f, 0.75f, 0.954526365f, 0.75f, 0.689230919f, 0.75f, 0.75f, 0.696096897f, 0.75f, 0.943601727f, 0.75f, 0.75f, 0.570270121f, 0.75f, 0.701756001f, 0.987840116f, 0.75f, 0.922827363f, 0.75f, 0.75f, 0.75f, 0.525004387f, 0.692400455f, 0.75f } },
        { 99, 3, 1.00f, 7, 449300234, { 0.476289392f, 0.460753679f, 0.5f, 0.414671183f, 0.0f, 0.0f, 0.374562621f, 0.0f, 0.0f, 0.5f, 0.0f, 0.877905607f, 0.408094347f, 0.0f, 0.0f, 0.855161786f, 0.0f, 0.377849072f, 0.441861987f, 0.487209558f, 0.412122965f, 0.299111933f, 0.0f, 0.891989708f, 0.0f, 0.5f, 0.424158156f, 0.0f, 0.483782768f, 0.0f, 0.362431467f, 0.369774938f } },
        // Rests among the first LENGTH steps turned into 0.5 (steps 0 and 1).
        { 392, 3, 1.00f, 8, 1194284379, { 0.5f, 0.5f, 0.0f, 0.0f, 0.0f, 0.878011405f, 0.0f, 0.335713118f, 0.305218011f, 0.0f, 0.5f, 0.260407507f, 0.0f, 0.957027256f, 0.408139259f, 0.424107015f, 0.33857578f, 0.0f, 0.31200999f, 0.286215454f, 0.939863443f, 0.35426715f, 0.865664542f, 0.379893214f, 0.892558753f, 0.881369054f, 0.969491363f, 0.0f, 0.299804956f, 0.5f, 0.456999093f, 0.958039284f } },
        { 4242, 4, 0.90f, 11, -1013829635, { 1.0f, 1.0f, 1.0f, 1.0f, 2.0f, 2.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 2.0f, 1.0f, 1.0f, 1.0f, 1.0f, 4.0f, 1.0f, 1.0f, 1.0f, 1.0f, 2.0f, 1.0f, 2.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 2.0f, 1.0f } },
        { 31337, 5, 0.60f, 16, 403846407, { 0.53787446f, 1.0f, 1.0f, 0.878688216f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 0.808316469f, 1.0f, 0.813249946f, 1.0f, 1.0f, 0.61159122f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 0.512375355f, 1.0f, 1.0f, 1.0f } },
        { 8, 6, 1.00f, 12, -1078112931, { 0.0f, 0.0f, 5.0f, 0.0f, 0.0f, 0.0f, 3.0f, 0.0f, 0.0f, 5.0f, 5.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 5.0f, 0.0f, 4.0f, 0.0f, 0.0f, 0.0f, 0.0f, 4.0f, 0.0f, 0.0f, 1.0f, 1.0f, 0.0f, 0.0f } },
    };

    for (const auto& c : cases)
    {
        talv::morvatek::Material lanes;
        const talv::morvatek::Material before;
        auto values = harpValues();
        const auto valuesBefore = values;
        juce::Random random (c.seed);

        randomiseLane (values, lanes, c.lane, c.amount, random);

        // All 32 steps are compared, also those past LENGTH, since the roll reaches the whole
        // lane.
        for (int i = 0; i < 32; ++i)
            EXPECT_NEAR (lanes.lane[c.lane][i], c.steps[i], 1e-6f) << "seed " << c.seed << " step " << i;
        EXPECT_EQ (random.nextInt(), c.nextDraw) << "seed " << c.seed << ": a different number of draws";

        // Only the lane's steps, its LENGTH, its switch and LANES change.
        for (int k = 0; k < 7; ++k)
        {
            if (k != c.lane)
            {
                for (int i = 0; i < 32; ++i)
                    EXPECT_EQ (lanes.lane[k][i], before.lane[k][i]);
            }
        }
        for (int p = 0; p < kHarpParamCount; ++p)
        {
            float expected = valuesBefore[(size_t) p];
            if (p == HarpIndex::laneLengthBase + c.lane)
                expected = (float) c.length;
            else if (p == HarpIndex::laneOnBase + c.lane || p == HarpIndex::lanesOn)
                expected = 1.0f;
            EXPECT_EQ (values[(size_t) p], expected) << "seed " << c.seed << " value " << p;
        }
    }
}

TEST (LaneFunctions, RandomiseLaneAtAmountZeroStaysNeutral)
{
    int changedLength = 0, velocityMoved = 0;
    for (int seed = 1; seed <= 200; ++seed)
    {
        juce::Random random (seed);
        talv::morvatek::Material lanes;
        auto values = harpValues();
        for (int k = 0; k < 7; ++k)
            randomiseLane (values, lanes, k, 0.0f, random);

        for (int k = 0; k < 7; ++k)
            changedLength += values[(size_t) (HarpIndex::laneLengthBase + k)] != 16.0f ? 1 : 0;
        for (int i = 0; i < 32; ++i)
        {
            // Step 0 is compared with itself here, so the next line limits it to 0 or 1.
            EXPECT_EQ (lanes.lane[noteLane][i], i == 0 ? lanes.lane[noteLane][0] : 0.0f);
            EXPECT_TRUE (lanes.lane[noteLane][0] == 0.0f || lanes.lane[noteLane][0] == 1.0f);
            EXPECT_EQ (lanes.lane[octaveLane][i], 0.0f);
            EXPECT_EQ (lanes.lane[ratchetLane][i], 1.0f);
            EXPECT_EQ (lanes.lane[chanceLane][i], 1.0f);
            EXPECT_EQ (lanes.lane[ornamentLane][i], 0.0f);
            // With an amount of 0 the gate never becomes a rest or longer than its default 0.5.
            const float g = lanes.lane[gateLane][i];
            EXPECT_TRUE (g >= 0.25f && g <= 0.5f) << g;
            const float v = lanes.lane[velocityLane][i];
            EXPECT_TRUE (v == 0.75f || (v >= 0.45f && v < 0.75f) || (v >= 0.92f && v <= 1.0f)) << v;
            velocityMoved += v != 0.75f ? 1 : 0;
        }
    }
    // About a quarter of the lengths and 15 % of the steps change.
    EXPECT_GT (changedLength, 200 * 7 / 8);
    // Of 1400 lengths, more than 175 and fewer than 700 may change, wide limits around the
    // expected 350.
    EXPECT_LT (changedLength, 200 * 7 / 2);
    // The same for 6400 velocity steps: between 640 and 1280, around 960.
    EXPECT_GT (velocityMoved, 200 * 32 / 10);
    EXPECT_LT (velocityMoved, 200 * 32 / 5);
}

TEST (LaneFunctions, RandomisedGateLaneIsAtLeastHalfNotes)
{
    for (int seed = 1; seed <= 300; ++seed)
    {
        juce::Random random (seed);
        talv::morvatek::Material lanes;
        for (auto& s : lanes.lane[gateLane])
            s = 0.0f;   // all rests before the roll
        auto values = harpValues();
        // Seed 1 gives a LENGTH of 2, seed 31 gives 32 and seed 32 gives 1, so all lengths from 1
        // to 32 go in.
        values[(size_t) (HarpIndex::laneLengthBase + gateLane)] = (float) (1 + seed % 32);
        randomiseLane (values, lanes, gateLane, 1.0f, random);

        const int c = (int) values[(size_t) (HarpIndex::laneLengthBase + gateLane)];
        int notes = 0;
        for (int i = 0; i < c; ++i)
            notes += lanes.lane[gateLane][i] > 0.0f ? 1 : 0;
        // Doubling avoids the rounding of c / 2: at a LENGTH of 7, three notes give 6 and fail,
        // four give 8 and pass.
        EXPECT_GE (2 * notes, c) << "seed " << seed;
    }
}

TEST (LaneFunctions, RandomiseLaneIgnoresBadInput)
{
    talv::morvatek::Material lanes;
    const talv::morvatek::Material before;
    auto values = harpValues();
    const auto valuesBefore = values;
    juce::Random random (5);
    // A twin with the same seed: if the ignored calls drew anything, the next integers would
    // differ.
    juce::Random reference (5);

    randomiseLane (values, lanes, 7, 1.0f, random);
    randomiseLane (values, lanes, -1, 1.0f, random);
    EXPECT_TRUE (lanes == before);
    EXPECT_TRUE (values == valuesBefore);
    EXPECT_EQ (random.nextInt(), reference.nextInt());

    // A broken length or amount still gives a valid lane.
    values[(size_t) (HarpIndex::laneLengthBase + gateLane)] = std::nanf ("");
    for (auto& s : lanes.lane[gateLane])
        s = 0.0f;
    AllocationCounter counter;
    // NaN has no defined conversion to an integer, so the roll cannot count steps with this LENGTH
    // as it stands.
    randomiseLane (values, lanes, gateLane, std::nanf (""), random);
    EXPECT_EQ (counter.count(), 0u);
    for (int i = 0; i < 32; ++i)
        EXPECT_TRUE (std::isfinite (lanes.lane[gateLane][i]));
}
