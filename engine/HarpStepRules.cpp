/*
 * Works out the rules of a step as plain functions that keep no state between calls; random draws
 * come in as arguments, so equal input gives equal output. Strings are handled as indices or as a
 * sorted list of notes. The arc's position gives an amount, and that amount then feeds the extra
 * octaves, the chance of an ornament and the factors for velocity and gate. Lane values are read
 * into one record, whose role, ornament and ratchets the other functions turn into notes. Callers
 * own the arrays and must pass them large enough.
 */
#include "engine/HarpStepRules.h"

#include "engine/ParamValues.h"
#include "processor/ChoiceLists.h"

#include <juce_core/juce_core.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>

// Writes string indices into path and returns how many. Entries beyond maxPath are dropped, and no
// strings give a length of 0.
int harpPathFor (int mode, int n, int32_t* path, int maxPath) noexcept
{
    using Mode = HarpModeChoice;
    int len = 0;
    auto add = [path, maxPath, &len] (int i) { if (len < maxPath) path[len++] = i; };

    switch (mode)
    {
        case Mode::down:
            for (int i = n - 1; i >= 0; --i) add (i);
            break;
        case Mode::upDown:
            for (int i = 0; i < n; ++i) add (i);
            // The path loops, so the turn leaves out both ends to avoid playing them twice: four
            // strings give 0 1 2 3 2 1. With two strings there is nothing between the ends.
            if (n >= 3)
                for (int i = n - 2; i >= 1; --i) add (i);
            break;
        case Mode::upAndDown:
            // Here the ends do repeat: three strings give 0 1 2 2 1 0.
            for (int i = 0; i < n; ++i) add (i);
            for (int i = n - 1; i >= 0; --i) add (i);
            break;
        case Mode::downUp:
            for (int i = n - 1; i >= 0; --i) add (i);
            if (n >= 3)
                for (int i = 1; i <= n - 2; ++i) add (i);
            break;
        case Mode::converge:
        case Mode::diverge:
        {
            // Five strings give 0 4 1 3 2, the middle one added once. DIVERGE is the same list
            // backwards, 2 3 1 4 0.
            for (int lo = 0, hi = n - 1; lo <= hi; ++lo, --hi)
            {
                add (lo);
                if (hi != lo)
                    add (hi);
            }
            if (mode == Mode::diverge)
                std::reverse (path, path + len);
            break;
        }
        case Mode::thumb:
            if (n == 1)
                add (0);
            // Four strings give 0 1 0 2 0 3. PINKY below does the same against the top string, 0 3
            // 1 3 2 3.
            for (int i = 1; i < n; ++i)
            {
                add (0);
                add (i);
            }
            break;
        case Mode::pinky:
            if (n == 1)
                add (0);
            for (int i = 0; i < n - 1; ++i)
            {
                add (i);
                add (n - 1);
            }
            break;
        case Mode::chord:
            // One entry is enough, since a chord step plays the pool and not the path.
            if (n > 0)
                add (0);
            break;
        default:   // UP, ORDER, RANDOM, WALK
            for (int i = 0; i < n; ++i) add (i);
            break;
    }
    return len;
}

//==============================================================================
double harpArcLevel (int shape, double f) noexcept
{
    constexpr double pi = juce::MathConstants<double>::pi;
    switch (shape)
    {
        // The shapes start and end at 0, so the arc repeats without a jump. RISE peaks at 0.9 of
        // the arc, FALL at 0.1, BREATH twice at 0.25 and 0.75, and SWELL in the middle.
        case ArcShapeChoice::rise:   return f < 0.9 ? f / 0.9 : 1.0 - (f - 0.9) / 0.1;
        case ArcShapeChoice::fall:   return f < 0.1 ? f / 0.1 : 1.0 - (f - 0.1) / 0.9;
        case ArcShapeChoice::breath: return 0.5 - 0.5 * std::cos (4.0 * pi * f);
        default:                     return 0.5 - 0.5 * std::cos (2.0 * pi * f);   // SWELL
    }
}

HarpArc harpArcAt (double beat, int numerator, int lengthChoice, int shape, float depth) noexcept
{
    const double length = numerator * ArcBarsChoice::bars[std::clamp (lengthChoice, 0, ArcBarsChoice::count - 1)];
    // The second fmod handles beats before 0: with a length of 8, beat -1 becomes 7 and the phase
    // 0.875.
    const double phase = std::fmod (std::fmod (beat, length) + length, length) / length;
    const double f = phase - std::floor (phase);
    HarpArc arc;
    arc.amount = (float) (harpArcLevel (shape, f) * depth);
    arc.phase = (float) phase;
    return arc;
}

float harpOpenAmount (int source, int lastVelocity, float pressure, float modWheel, float depth) noexcept
{
    float o = 0.0f;
    switch (source)
    {
        case OpenSourceChoice::velocity:   o = (float) lastVelocity / 127.0f; break;
        case OpenSourceChoice::aftertouch: o = pressure; break;
        case OpenSourceChoice::modWheel:   o = modWheel; break;
        default: break;
    }
    return o * depth;
}

int harpExtraOctaves (bool arcOctaves, float arcAmount, float openAmount) noexcept
{
    // Arc and open amounts are rounded apart and then added: 0.6 of each gives one octave each,
    // two in all.
    return (arcOctaves ? roundHalfEven (arcAmount * 2.0) : 0) + roundHalfEven (openAmount * 2.0);
}

//==============================================================================
HarpLaneStep harpLaneStep (const talv::morvatek::Material& lanes, const bool* laneOn, const int* laneLength,
                           int64_t k, bool fill) noexcept
{
    auto lane = [&] (int i, float neutral)
    {
        if (! laneOn[i])
            return neutral;
        const int length = laneLength[i];
        // Lanes have their own lengths and so drift against each other. The counter may be
        // negative after REVERSE; -1 on a lane of 16 reads entry 15.
        const float x = lanes.lane[i][((k % length) + length) % length];
        // A NaN or infinity counts as the neutral value, so it cannot reach the rounding below.
        return std::isfinite (x) ? x : neutral;
    };

    HarpLaneStep step;
    step.noteRole = std::clamp (roundHalfEven (lane (0, 0.0f)), 0, 12);
    step.octaveShift = std::clamp (roundHalfEven (lane (1, 0.0f)), -2, 2) * 12;
    step.velocity = lane (2, 0.75f);
    step.gate = lane (3, 0.5f);
    step.ratchets = std::clamp (roundHalfEven (lane (4, 1.0f)), 1, 4);
    step.chance = lane (5, 1.0f);
    step.ornament = std::clamp (roundHalfEven (lane (6, 0.0f)), 0, 5);
    // FILL gives at least two ratchets, certain chance and at least the neutral gate, so it also
    // sounds steps whose lanes would have kept them silent.
    if (fill)
    {
        if (step.ratchets < 3)
            step.ratchets = 2;
        step.chance = 1.0f;
        step.gate = std::max (step.gate, 0.5f);
    }
    return step;
}

int harpRoleNote (int role, const int32_t* sortedPool, int sortedCount, int rootPc, int lastKey, int lastNote) noexcept
{
    // Needs at least one string in the sorted pool.
    const int bass = sortedPool[0];
    const int top = sortedPool[sortedCount - 1];
    auto lowestWithPc = [&] (int pc)
    {
        for (int i = 0; i < sortedCount; ++i)
            if (sortedPool[i] % 12 == ((pc % 12) + 12) % 12)
                return (int) sortedPool[i];
        return -1;
    };
    auto firstOf = [&] (std::initializer_list<int> intervals, int fallback)
    {
        for (int iv : intervals)
            if (const int x = lowestWithPc (rootPc + iv); x >= 0)
                return x;
        return fallback;
    };

    switch (role)
    {
        case 1: return bass;
        case 2: case 3: case 4: case 5:
            // Counts strings upwards and goes on an octave higher when they run out. With 60, 64
            // and 67, role 2 is 64 and role 4 wraps to 60 + 12 = 72.
            return std::min (sortedPool[(role - 1) % sortedCount] + 12 * ((role - 1) / sortedCount), 127);
        case 6: return top;
        case 7: return firstOf ({ 0 }, bass);
        // The intervals are tried in order of preference. With root 9 and strings 57, 60 and 64,
        // the 4 finds nothing and the 3 finds 60.
        case 8: return firstOf ({ 4, 3, 2, 5 }, bass);
        case 9: return firstOf ({ 7, 6, 8 }, bass);
        case 10: return firstOf ({ 10, 11, 9 }, top);
        case 11:   // the last key, when it is a string
        {
            const int32_t* end = sortedPool + sortedCount;
            return std::find (sortedPool, end, lastKey) != end ? lastKey : top;
        }
        default: return lastNote >= 0 ? lastNote : bass;   // REPEAT
    }
}

//==============================================================================
int harpArcOrnament (float draw, float arcAmount) noexcept
{
    // The three ornaments share bands of 15 percent each, scaled by the arc: at full amount 45
    // percent of draws get one, at 0 none do.
    if (draw < 0.15f * arcAmount)
        return HarpOrnament::mordent;
    if (draw < 0.3f * arcAmount)
        return HarpOrnament::passing;
    if (draw < 0.45f * arcAmount)
        return HarpOrnament::grace;
    return HarpOrnament::none;
}

int harpOpenRatchets (int ratchets, float openAmount, float draw) noexcept
{
    // The chance grows from 0 at an amount of 0.5 to 80 percent at 1. The larger of this count and
    // the lane's own is used.
    if (openAmount > 0.5f && (openAmount - 0.5f) * 1.6f > draw)
        return std::max (ratchets, openAmount > 0.85f ? 3 : 2);
    return ratchets;
}

HarpArcFactors harpArcFactors (float arcAmount, double depth, bool onVelocity, bool onGate) noexcept
{
    HarpArcFactors factors;
    // Centred on half the depth, so an arc changes both ways. At depth 1, amounts of 0, 0.5 and 1
    // give velocity factors of 0.7, 1 and 1.3.
    if (onVelocity)
        factors.velocity = ((double) arcAmount - 0.5 * depth) * 0.6 + 1.0;
    if (onGate)
        factors.gate = std::max (((double) arcAmount - 0.5 * depth) * 1.2 + 1.0, 0.15);
    return factors;
}

void harpScaleNeighbours (const uint8_t* scaleMask, int key, int& lower, int& upper) noexcept
{
    // The range end stands in when no scale note is found on that side. In C major, key 64 gives
    // 62 and 65.
    upper = 127;
    for (int x = key + 1; x <= 126; ++x)
        if (x >= 0 && scaleMask[x % 12])
        {
            upper = x;
            break;
        }
    lower = 0;
    for (int x = key - 1; x >= 1; --x)
        if (x <= 127 && scaleMask[x % 12])
        {
            lower = x;
            break;
        }
}

int harpOrnamentNotes (HarpOrnamentNote* out, int ornament, int key, int lower, int upper, int passingNote,
                       int main, int soft, int stepSamples, int gateSamples) noexcept
{
    const float I = (float) stepSamples;
    // Where the last note of an ornament uses this, it stops with the gate or the step, whichever
    // is shorter. In a turn of 1000 samples the last note starts at 750, so a gate of 800 leaves
    // it 50 and a gate of 400 the minimum of 8.
    const int rest = std::min (stepSamples, gateSamples);
    int n = 0;
    auto add = [out, &n] (int offset, int note, int velocity, int length)
    {
        out[n++] = { offset, note, velocity, length };
    };

    switch (ornament)
    {
        case HarpOrnament::grace:
            add (0, lower, soft, (int) (0.11f * I));
            add ((int) (0.12f * I), key, main, std::max (rest - (int) (0.12f * I), 8));
            break;
        case HarpOrnament::mordent:
            add (0, key, main, (int) (0.15f * I));
            add ((int) (0.167f * I), upper, soft, (int) (0.15f * I));
            add ((int) (0.333f * I), key, soft, std::max (rest - (int) (0.333f * I), 8));
            break;
        case HarpOrnament::trill:
        {
            // Notes start on sixths of the step and fill 90 percent of one, leaving a gap before
            // the next. The fifth takes what remains. These five are the most that out has to
            // hold.
            const int len = (int) (I / 6.0f * 0.9f);
            add (0, key, main, len);
            add ((int) (I / 6.0f), upper, soft, len);
            add ((int) (2.0f * I / 6.0f), key, soft, len);
            add ((int) (3.0f * I / 6.0f), upper, soft, len);
            add ((int) (4.0f * I / 6.0f), key, soft, std::max (rest - (int) (0.6666667f * I), 8));
            break;
        }
        case HarpOrnament::turn:
        {
            const int len = (int) (0.22f * I);
            add (0, upper, soft, len);
            add ((int) (0.25f * I), key, main, len);
            add ((int) (0.5f * I), lower, soft, len);
            add ((int) (0.75f * I), key, soft, std::max (rest - (int) (0.75f * I), 8));
            break;
        }
        case HarpOrnament::passing:
        {
            const int len = std::min ((int) (0.46f * I), gateSamples);
            add (0, key, main, len);
            add ((int) (0.5f * I), passingNote, soft, len);
            break;
        }
        default:
            break;
    }
    return n;
}

int harpPassingDirection (int direction, bool handsChoice, int passingTarget, int key) noexcept
{
    // A known next string decides. If it equals the key, or a role chose the note, the hand's last
    // direction is used.
    if (handsChoice && passingTarget >= 0)
    {
        if (passingTarget > key)
            return 1;
        if (passingTarget < key)
            return -1;
    }
    return direction;
}
