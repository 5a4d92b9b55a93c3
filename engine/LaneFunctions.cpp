/*
 * Turns lane values into display text, tests a lane against its default and rolls random content
 * for one lane. The text side rounds through one helper, so odd floats still give a valid name or
 * number. The random side writes steps into the material and length and switches into the plain
 * values, drawing from the caller's generator, so the same start state and input give the same
 * roll as long as the order of draws stays put.
 */
#include "engine/LaneFunctions.h"

#include <algorithm>
#include <cmath>

const char* const noteRoleNames[13] = { "MODE", "BASS", "2ND", "3RD", "4TH", "5TH", "TOP",
                                        "ROOT", "THIRD", "FIFTH", "SEVENTH", "NEW", "REPEAT" };
const char* const ornamentNames[6] = { "NONE", "GRACE", "MORDENT", "TRILL", "TURN", "PASSING" };
// Entries are drawn with equal chance, so a repeated one weighs more: length 8 comes up 2 times in
// 11.
const int32_t randomLaneLengths[11] = { 3, 4, 5, 6, 7, 8, 8, 9, 11, 12, 16 };
const int32_t randomNoteRoles[10] = { 1, 1, 6, 3, 2, 7, 9, 12, 11, 8 };
const int32_t randomOrnaments[6] = { 1, 1, 2, 5, 4, 3 };

namespace
{
    using L = LaneName;

    // Lane numbers index both the names and the material's lane array, so the two counts must
    // agree.
    static_assert (L::count == talv::morvatek::kLaneCount);

    // Nearest integer, halves to even; non-finite values count as 0 and huge ones are held
    // well inside int so the conversion is defined.
    int roundEven (double v) noexcept
    {
        if (! std::isfinite (v))
            return 0;
        return (int) std::nearbyint (std::clamp (v, -1.0e9, 1.0e9));
    }

    juce::String percent (double v)
    {
        return juce::String (roundEven (v)) + "%";
    }
}

juce::String laneValueText (int lane, float value)
{
    const int n = roundEven (value);

    switch (lane)
    {
        case L::note:
            return noteRoleNames[std::clamp (n, 0, 12)];
        case L::octave:
            return n > 0 ? "+" + juce::String (n) : juce::String (n);
        // Percent of the neutral 0.75: a stored 0.9 shows as 120%.
        case L::velocity:
            return percent ((double) value / 0.75 * 100.0);
        // The neutral gate 0.5 shows as 100%, and the full 1.0 as 200%.
        case L::gate:
            if (value <= 0.001f)
                return "REST";
            return percent ((double) value * 200.0);
        case L::ratchet:
            return juce::String (std::clamp (n, 1, 4)) + "X";
        case L::ornament:
            return ornamentNames[std::clamp (n, 0, 5)];
        default:
            return percent ((double) value * 100.0);
    }
}

bool laneIsDefault (const talv::morvatek::Material& lanes, int lane) noexcept
{
    if (lane < 0 || lane >= talv::morvatek::kLaneCount)
        return true;

    const float def = talv::morvatek::laneRange (lane).defaultValue;
    // Steps past the lane's length count too. The negated test makes a NaN step count as changed.
    for (int i = 0; i < talv::morvatek::kLaneSteps; ++i)
        if (! (std::abs (lanes.lane[lane][i] - def) <= 0.0001f))
            return false;
    return true;
}

void randomiseLane (float* values, talv::morvatek::Material& lanes, int lane, float amount,
                    juce::Random& random) noexcept
{
    if (values == nullptr || lane < 0 || lane >= talv::morvatek::kLaneCount)
        return;

    const float a = std::isfinite (amount) ? std::clamp (amount, 0.0f, 1.0f) : 0.0f;
    float* steps = lanes.lane[lane];
    // A reference into values, so the gate repair further down sees a length drawn here.
    float& length = values[HarpIndex::laneLengthBase + lane];

    // Float draws are Random::nextFloat, index draws Random::nextInt (n), coins Random::nextBool.
    if (0.75f * a + 0.25f > random.nextFloat())
        length = (float) randomLaneLengths[random.nextInt (11)];

    // A step is rerolled with chance 0.15 at amount 0, rising to certainty at 1; a skipped step
    // keeps its value and costs one draw.
    for (int i = 0; i < talv::morvatek::kLaneSteps; ++i)
    {
        if (! (0.85f * a + 0.15f > random.nextFloat()))
            continue;

        // One draw picks the branch by thresholds that mostly grow with the amount; further draws
        // fill in the value.
        const float m = random.nextFloat();
        float v = steps[i];

        switch (lane)
        {
            case L::note:
                v = m <= 0.55f * a ? (float) randomNoteRoles[random.nextInt (10)] : 0.0f;
                break;
            // At amount 1 about 55% of rerolled steps stay at 0, 6% jump two octaves and 39% move
            // one, more often up than down.
            case L::octave:
                if (m > 0.45f * a)
                    v = 0.0f;
                else if (0.06f * a > m)
                    v = random.nextBool() ? 2.0f : -2.0f;
                else
                    v = random.nextFloat() < 0.6f ? 1.0f : -1.0f;
                break;
            case L::velocity:
            {
                const float d = random.nextFloat();
                v = (0.2f * a + 0.25f > m) ? 0.92f + 0.08f * d : 0.45f + 0.3f * d;
                break;
            }
            // The thresholds are tested in rising order: at amount 1, below 0.22 rests, below 0.45
            // is long, below 0.6 is neutral and the remainder is short.
            case L::gate:
                if (0.22f * a > m)
                    v = 0.0f;
                else if (0.45f * a > m)
                    v = 0.85f + 0.15f * random.nextFloat();
                else if (m < 0.6f)
                    v = 0.5f;
                else
                    v = 0.25f + 0.25f * random.nextFloat();
                break;
            case L::ratchet:
                if (m > 0.3f * a)
                    v = 1.0f;
                else if (0.06f * a > m)
                    v = 4.0f;
                else if (0.12f * a > m)
                    v = 3.0f;
                else
                    v = 2.0f;
                break;
            case L::chance:
                v = m > 0.4f * a ? 1.0f : 0.4f + 0.5f * random.nextFloat();
                break;
            case L::ornament:
                v = m > 0.25f * a ? 0.0f : (float) randomOrnaments[random.nextInt (6)];
                break;
            default:
                break;
        }
        steps[i] = v;
    }

    if (lane == L::gate)
    {
        // At least half of the steps that play are notes: the first rests become 0.5.
        const int c = std::isfinite (length) ? (int) std::clamp (length, 1.0f, 32.0f) : 16;
        int sounding = 0;
        for (int i = 0; i < c; ++i)
            if (steps[i] > 0.0f)
                ++sounding;
        // With length 8 and 3 sounding steps, 6 < 8 opens one rest, then 8 < 8 ends the loop.
        for (int i = 0; i < c && 2 * sounding < c; ++i)
        {
            if (! (steps[i] > 0.0f))
            {
                steps[i] = 0.5f;
                ++sounding;
            }
        }
    }

    // Step 0 is set whether or not it was rerolled: BASS or the hand's own choice, evenly.
    if (lane == L::note)
        steps[0] = random.nextBool() ? 1.0f : 0.0f;

    values[HarpIndex::laneOnBase + lane] = 1.0f;
    values[HarpIndex::lanesOn] = 1.0f;
}

int laneIndex (const juce::String& name)
{
    for (int i = 0; i < L::count; ++i)
        if (name == L::names[i])
            return i;
    return -1;
}
