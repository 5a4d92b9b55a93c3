// One step of the harp: the chord change, the arc and OPEN BY, the pool of strings and the
// hand's path, FREEZE and REST, the lanes, the choice of string, and the playing of it as
// ornaments or ratchets with strum, each note routed to its hand.

#include "engine/HarpEngine.h"
#include "engine/HarpScales.h"
#include "engine/HarpValues.h"
#include "engine/Harmony.h"
#include "processor/ParameterTables.h"

#include <climits>
#include <cmath>
#include <initializer_list>

namespace
{
    using Mode = HarpModeChoice;

    namespace Ornament
    {
        enum : int { none = 0, grace, mordent, trill, turn, passing };
    }

    constexpr float maxDrawFloat = 0.9999999f;

    float drawToFloat (uint32_t r) noexcept
    {
        return std::min ((float) ((double) r * (1.0 / 4294967296.0)), maxDrawFloat);
    }

    void sortAscending (int32_t* a, int n) noexcept
    {
        for (int i = 1; i < n; ++i)
        {
            const int32_t x = a[i];
            int j = i - 1;
            while (j >= 0 && a[j] > x)
            {
                a[j + 1] = a[j];
                --j;
            }
            a[j + 1] = x;
        }
    }

    void sortPool (PoolString* a, int n) noexcept
    {
        for (int i = 1; i < n; ++i)
        {
            const PoolString x = a[i];
            int j = i - 1;
            while (j >= 0 && a[j].note > x.note)
            {
                a[j + 1] = a[j];
                --j;
            }
            a[j + 1] = x;
        }
    }
}

// What every note of one step shares on its way to a hand.
struct HarpEngine::StepContext
{
    const float* values;
    double d;
    int sample;
    int slot;
    int shift;
    bool hands;
    bool interlock;
    int splitNote;
    int leftOctave;
    int leftChannel;
    int channelOut;
};

uint32_t HarpEngine::draw() noexcept
{
    return (uint32_t) harpRandom.nextInt();
}

//==============================================================================
void HarpEngine::takeChord (int64_t u, double d, const float* v)
{
    const bool held = harpOn (v, HarpIndex::hold) || pedal;
    const HarpString* source = held ? heldKeys : keys;
    const int sourceCount = held ? heldCount : keyCount;

    bool same = sourceCount == chordCount;
    for (int i = 0; same && i < sourceCount; ++i)
        same = source[i].note == chord[i].note;

    if (! same)
    {
        const int change = harpInt (v, HarpIndex::change, 0, 3);
        bool take = true;
        bool restartHere = chordCount == 0 || change == 1;
        if (! restartHere && (change == 2 || change == 3) && sourceCount > 0)
        {
            const double unit = change == 2 ? 1.0 : (double) numerator;
            if (lastStepNominal >= 0.0
                && std::floor ((double) u * d / unit + 1e-6) == std::floor (lastStepNominal / unit + 1e-6))
                take = false;   // the old chord plays on until the beat or bar turns
        }

        if (take)
        {
            std::copy (source, source + sourceCount, chord);
            chordCount = sourceCount;
            for (int i = 0; i < chordCount; ++i)
                chordNotes[i] = chord[i].note;
            chordChanged = true;
            if (restartHere)
            {
                position = 0;
                currentString = 0;
                laneCounter = 0;
                stepsPlayed = 0;
                lastNote = -1;
                restart = true;
            }
        }
    }
    lastStepNominal = (double) u * d;
}

void HarpEngine::buildPath (int mode)
{
    const int n = poolCount;
    int len = 0;
    auto add = [this, &len] (int i) { if (len < kMaxPath) harpPath[len++] = i; };

    switch (mode)
    {
        case Mode::down:
            for (int i = n - 1; i >= 0; --i) add (i);
            break;
        case Mode::upDown:
            for (int i = 0; i < n; ++i) add (i);
            if (n >= 3)
                for (int i = n - 2; i >= 1; --i) add (i);
            break;
        case Mode::upAndDown:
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
            for (int lo = 0, hi = n - 1; lo <= hi; ++lo, --hi)
            {
                add (lo);
                if (hi != lo)
                    add (hi);
            }
            if (mode == Mode::diverge)
                std::reverse (harpPath, harpPath + len);
            break;
        }
        case Mode::thumb:
            if (n == 1)
                add (0);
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
            if (n > 0)
                add (0);
            break;
        default:   // UP, ORDER, RANDOM, WALK
            for (int i = 0; i < n; ++i) add (i);
            break;
    }
    pathLength = len;
}

void HarpEngine::placeHand (int oldPosition, int oldPathLength)
{
    if (restart)
    {
        position = 0;
        currentString = 0;
        return;
    }
    if (lastNote < 0 || pathLength <= 0)
    {
        position = 0;
        currentString = 0;
        return;
    }

    // The string nearest the last note, at about the same place along the path.
    const double rel = oldPathLength > 0 ? (double) oldPosition / (double) oldPathLength : 0.0;
    int best = 0;
    int bestDistance = INT_MAX;
    double bestPlace = 1.0e300;
    for (int j = 0; j < pathLength; ++j)
    {
        const int distance = std::abs (pool[harpPath[j]].note - lastNote);
        const double place = std::abs ((double) j / (double) pathLength - rel);
        if (distance < bestDistance || (distance == bestDistance && place < bestPlace))
        {
            best = j;
            bestDistance = distance;
            bestPlace = place;
        }
    }
    position = bestDistance == 0 ? (best + 1) % pathLength : best;
    currentString = std::clamp (harpPath[best], 0, std::max (poolCount - 1, 0));
}

void HarpEngine::buildPool (int extra, const float* v)
{
    const int oldPosition = position;
    const int oldPathLength = pathLength;
    const int mode = harpInt (v, HarpIndex::mode, 0, 12);

    const int n = std::clamp (harpInt (v, HarpIndex::octaves, 1, 4) + extra, 1, 6);
    int first = 0;
    switch (harpInt (v, HarpIndex::octDir, 0, 2))
    {
        case 1:  first = 1 - n; break;      // DOWN
        case 2:  first = -(n / 2); break;   // BOTH
        default: first = 0; break;          // UP
    }

    poolCount = 0;
    for (int o = first; o < first + n; ++o)
    {
        for (int c = 0; c < chordCount; ++c)
        {
            const int x = chord[c].note + 12 * o;
            if (x < 0 || x > 127)
                continue;
            bool present = false;
            for (int i = 0; i < poolCount && ! present; ++i)
                present = pool[i].note == x;
            if (present || poolCount >= kMaxStrings)
                continue;
            pool[poolCount++] = { x, chord[c].velocity, o == 0 };
        }
    }
    if (mode != Mode::order)
        sortPool (pool, poolCount);

    sortedCount = poolCount;
    for (int i = 0; i < poolCount; ++i)
        sortedPool[i] = pool[i].note;
    sortAscending (sortedPool, sortedCount);
    rootPc = harpChordRoot (chordNotes, chordCount);

    buildPath (mode);
    placeHand (oldPosition, oldPathLength);
    extraOctaves = extra;
    chordChanged = false;
    restart = false;
}

//==============================================================================
void HarpEngine::playHand (const StepContext& c, int offset, int note, int velocity, int length)
{
    const bool left = c.hands && (c.interlock ? (stepsPlayed & 1) != 0 : note < c.splitNote);
    int x = note;
    int channel = c.channelOut;
    int kind = 0;
    if (left)
    {
        x += c.leftOctave * 12;
        channel = c.leftChannel;
        kind = 1;
    }
    x = std::clamp (x + c.shift, 0, 127);

    emit (c.sample + offset, x, velocity, channel, length, kind, c.values, c.d);

    auto& count = historyNotes[c.slot];
    if (count < kHistoryNotes)
        history[c.slot][count++] = { x, velocity, channel, (float) offset / (float) stepSamples,
                                     (float) length / (float) stepSamples, left };
}

//==============================================================================
void HarpEngine::playStep (int64_t u, int s, double d, double nextTime, const float* v)
{
    // 1. Timing. The step's length in samples gets the same 1e-6 guard as the step positions,
    // so that it does not depend on where the blocks fall.
    const double beat = beatAt (s);
    stepSamples = (int) std::clamp (std::floor ((nextTime - beat) * samplesPerBeat + 1e-6), 8.0, 1.0e9);

    // 2. Chord change.
    takeChord (u, d, v);

    // 3. Arc.
    const bool arcOn = harpOn (v, HarpIndex::arcOn);
    int arcOctaves = 0;
    if (arcOn)
    {
        static constexpr double bars[4] = { 1.0, 2.0, 4.0, 8.0 };
        const double length = numerator * bars[harpInt (v, HarpIndex::arcBars, 0, 3)];
        const double phase = std::fmod (std::fmod (beat, length) + length, length) / length;
        const double f = phase - std::floor (phase);
        double g;
        switch (harpInt (v, HarpIndex::arcShape, 0, 3))
        {
            case ArcShapeChoice::rise:   g = f < 0.9 ? f / 0.9 : 1.0 - (f - 0.9) / 0.1; break;
            case ArcShapeChoice::fall:   g = f < 0.1 ? f / 0.1 : 1.0 - (f - 0.1) / 0.9; break;
            case ArcShapeChoice::breath: g = 0.5 - 0.5 * std::cos (4.0 * juce::MathConstants<double>::pi * f); break;
            default:                     g = 0.5 - 0.5 * std::cos (2.0 * juce::MathConstants<double>::pi * f); break;
        }
        arcAmount = (float) (g * harpFloat (v, HarpIndex::arcDepth, 0.0f, 1.0f));
        arcOctaves = roundHalfEven (arcAmount * 2.0);
        arcPhase = (float) phase;
    }
    else
    {
        arcAmount = 0.0f;
        arcPhase = -1.0f;
    }

    // 4. Open.
    float o = 0.0f;
    switch (harpInt (v, HarpIndex::openSource, 0, 3))
    {
        case 1:  o = (float) lastVelocity / 127.0f; break;
        case 2:  o = pressure; break;
        case 3:  o = modWheel; break;
        default: break;
    }
    openAmount = o * harpFloat (v, HarpIndex::openDepth, 0.0f, 1.0f);
    const int extra = (arcOn && harpOn (v, HarpIndex::arcOctaves) ? arcOctaves : 0)
                    + roundHalfEven (openAmount * 2.0);

    // 5. Pool.
    if (chordChanged || extra != extraOctaves)
        buildPool (extra, v);

    // 6. No strings: the step is remembered for a late catch and the lanes start over.
    if (poolCount == 0)
    {
        emptyStepIndex = u;
        emptyStepSample = samplesBefore + s;
        emptyStepNext = nextTime;
        laneCounter = 0;
        stepsPlayed = 0;
        return;
    }
    emptyStepIndex = -1;

    const int keyValue = harpInt (v, HarpIndex::key, 0, 12);
    scalePitchClasses (scaleMask, keyValue > 11 ? rootPc : keyValue, harpInt (v, HarpIndex::scale, 0, 13),
                       chordNotes, chordCount);

    const bool reverse = harpOn (v, HarpIndex::reverse);
    auto endStep = [this, reverse] (bool countHistory)
    {
        if (countHistory)
            historyCount = std::min (historyCount + 1, kHistorySlots);
        laneCounter += reverse ? -1 : 1;
        ++stepsPlayed;
    };
    auto nextSlot = [this] { historySlot = (historySlot + 1) % kHistorySlots; };

    // 7. REST lifts the hand; the lanes go on.
    if (harpOn (v, HarpIndex::rest))
    {
        frozen = false;
        endStep (false);
        return;
    }

    const StepContext context {
        v, d, s, historySlot,
        0,
        harpOn (v, HarpIndex::handsOn),
        harpInt (v, HarpIndex::handsSplit, 0, 1) == 1,
        sortedPool[sortedCount / 2],
        harpInt (v, HarpIndex::leftOctave, -2, 2),
        harpInt (v, HarpIndex::leftChannel, 1, 16),
        harpInt (v, HarpIndex::channelOut, 1, 16)
    };

    // 8. FREEZE replays the last steps; the lanes, the history and the hand stand still.
    if (harpOn (v, HarpIndex::freeze) && historyCount > 0)
    {
        if (! frozen)
        {
            frozen = true;
            freezeAnchor = historySlot;
            freezeCount = 0;
        }
        const int len = std::clamp (harpInt (v, HarpIndex::freezeLength, 1, 8), 1, std::min (historyCount, kHistorySlots));
        const int slot = (((freezeAnchor - len + freezeCount % len) % kHistorySlots) + kHistorySlots) % kHistorySlots;
        freezeCount = (freezeCount + 1) % 840;   // 840 is a multiple of every length 1..8
        for (int i = 0; i < historyNotes[slot]; ++i)
        {
            const StepRecord& r = history[slot][i];
            emit (s + (int) (r.start * (float) stepSamples), r.note, r.velocity, r.channel,
                  std::max ((int) (r.length * (float) stepSamples), 8), r.leftHand ? 1 : 0, v, d);
        }
        return;
    }
    frozen = false;

    // 9. Lanes.
    const int64_t k = laneCounter;
    laneCounterAtStep = k;
    historyNotes[historySlot] = 0;
    const bool lanesOn = harpOn (v, HarpIndex::lanesOn);
    auto lane = [&] (int i, float neutral)
    {
        if (! lanesOn || ! harpOn (v, HarpIndex::laneOnBase + i))
            return neutral;
        const int length = harpInt (v, HarpIndex::laneLengthBase + i, 1, 32);
        const float x = liveLanes.lane[i][((k % length) + length) % length];
        return std::isfinite (x) ? x : neutral;
    };
    const int noteRole = std::clamp (roundHalfEven (lane (0, 0.0f)), 0, 12);
    const int octaveShift = std::clamp (roundHalfEven (lane (1, 0.0f)), -2, 2) * 12;
    const float velocityLane = lane (2, 0.75f);
    float gate = lane (3, 0.5f);
    int ratchets = std::clamp (roundHalfEven (lane (4, 1.0f)), 1, 4);
    float chance = lane (5, 1.0f);
    int ornament = std::clamp (roundHalfEven (lane (6, 0.0f)), 0, 5);
    if (harpOn (v, HarpIndex::fill))
    {
        if (ratchets < 3)
            ratchets = 2;
        chance = 1.0f;
        gate = std::max (gate, 0.5f);
    }

    // 10. Three draws on every step that gets here.
    const uint32_t r1 = draw();
    const uint32_t r2 = draw();
    const uint32_t r3 = draw();

    // 11. A gate at zero rests without moving the hand.
    if (gate <= 0.001f)
    {
        nextSlot();
        endStep (true);
        return;
    }

    // 12. The note or chord.
    const int mode = harpInt (v, HarpIndex::mode, 0, 12);
    const int n = poolCount;
    int notes[kMaxStrings];
    int velocities[kMaxStrings];
    int count = 0;
    bool single = true;
    int passingTarget = -1;   // the path's next string, for PASSING

    if (noteRole == 0)
    {
        if (mode == Mode::chord)
        {
            single = false;
            for (int i = 0; i < n; ++i)
            {
                const int j = reverse ? n - 1 - i : i;
                notes[count] = pool[j].note;
                velocities[count++] = pool[j].velocity;
            }
        }
        else
        {
            int index;
            if (mode == Mode::walk)
            {
                currentString = std::clamp (currentString, 0, n - 1);
                if (n >= 2)
                {
                    const uint32_t r4 = draw();
                    int step = ((r4 >> 30) & 1) != 0 ? 1 : -1;
                    if (currentString + step < 0 || currentString + step >= n)
                        step = -step;
                    currentString += step;
                }
                index = std::clamp (currentString, 0, n - 1);
            }
            else if (mode == Mode::random)
            {
                const uint64_t r4 = draw();
                if (n >= 2 && lastRandom >= 0 && lastRandom < n)
                {
                    index = (int) ((r4 * (uint64_t) (n - 1)) >> 32);
                    if (index >= lastRandom)
                        ++index;
                }
                else
                {
                    index = (int) ((r4 * (uint64_t) std::max (n, 1)) >> 32);
                }
            }
            else
            {
                const int pl = std::max (pathLength, 1);
                position = ((position % pl) + pl) % pl;
                index = std::clamp (harpPath[position], 0, n - 1);
                position = (((position + (reverse ? -1 : 1)) % pl) + pl) % pl;
                passingTarget = pool[std::clamp (harpPath[position], 0, n - 1)].note;
            }
            lastRandom = index;
            notes[0] = pool[index].note;
            velocities[0] = pool[index].velocity;
            count = 1;
        }
    }
    else
    {
        const int bass = sortedPool[0];
        const int top = sortedPool[sortedCount - 1];
        auto lowestWithPc = [&] (int pc)
        {
            for (int i = 0; i < sortedCount; ++i)
                if (sortedPool[i] % 12 == ((pc % 12) + 12) % 12)
                    return sortedPool[i];
            return -1;
        };
        auto firstOf = [&] (std::initializer_list<int> intervals, int fallback)
        {
            for (int iv : intervals)
                if (const int x = lowestWithPc (rootPc + iv); x >= 0)
                    return x;
            return fallback;
        };

        int x = bass;
        switch (noteRole)
        {
            case 1: x = bass; break;
            case 2: case 3: case 4: case 5:
                x = std::min (sortedPool[(noteRole - 1) % sortedCount] + 12 * ((noteRole - 1) / sortedCount), 127);
                break;
            case 6: x = top; break;
            case 7: x = firstOf ({ 0 }, bass); break;
            case 8: x = firstOf ({ 4, 3, 2, 5 }, bass); break;
            case 9: x = firstOf ({ 7, 6, 8 }, bass); break;
            case 10: x = firstOf ({ 10, 11, 9 }, top); break;
            case 11:
            {
                x = top;
                for (int i = 0; i < n; ++i)
                    if (pool[i].note == lastKey)
                        x = lastKey;
                break;
            }
            default: x = lastNote >= 0 ? lastNote : bass; break;   // REPEAT
        }

        // The velocity of the string nearest in pitch.
        int nearest = 0;
        for (int i = 1; i < n; ++i)
            if (std::abs (pool[i].note - x) < std::abs (pool[nearest].note - x))
                nearest = i;
        notes[0] = x;
        velocities[0] = pool[nearest].velocity;
        count = 1;
    }

    // 13. Chance: a missed step still moves the hand.
    if (chance <= drawToFloat (r1))
    {
        if (single)
            lastNote = notes[0];
        nextSlot();
        endStep (true);
        return;
    }

    // 15. Playing.
    StepContext c = context;
    c.shift = octaveShift + (harpOn (v, HarpIndex::octUp) ? 12 : 0) - (harpOn (v, HarpIndex::octDown) ? 12 : 0);

    // Ornament from the arc.
    if (ornament == Ornament::none && arcOn && harpOn (v, HarpIndex::arcOrnaments))
    {
        const float x = drawToFloat (r2);
        const float a = arcAmount;
        if (x < 0.15f * a)
            ornament = Ornament::mordent;
        else if (x < 0.3f * a)
            ornament = Ornament::passing;
        else if (x < 0.45f * a)
            ornament = Ornament::grace;
    }

    // Ratchets from OPEN BY.
    if (openAmount > 0.5f && (openAmount - 0.5f) * 1.6f > drawToFloat (r3))
        ratchets = std::max (ratchets, openAmount > 0.85f ? 3 : 2);

    // Arc factors.
    double velocityFactor = 1.0, gateFactor = 1.0;
    if (arcOn)
    {
        const double depth = harpFloat (v, HarpIndex::arcDepth, 0.0f, 1.0f);
        if (harpOn (v, HarpIndex::arcVelocity))
            velocityFactor = ((double) arcAmount - 0.5 * depth) * 0.6 + 1.0;
        if (harpOn (v, HarpIndex::arcGate))
            gateFactor = std::max (((double) arcAmount - 0.5 * depth) * 1.2 + 1.0, 0.15);
    }

    const double gateRatio = 2.0 * gate * harpFloat (v, HarpIndex::gate, 0.05f, 2.0f) * gateFactor;
    const int gateSamples = std::max ((int) std::min (gateRatio * stepSamples, 1.0e9), 8);
    const bool fixedVelocity = harpInt (v, HarpIndex::velMode, 0, 1) == 1;
    const int fixed = harpInt (v, HarpIndex::velocity, 1, 127);
    auto baseOf = [&] (int i) { return fixedVelocity ? fixed : velocities[i]; };
    auto mainVelocity = [&] (int base, double fade)
    {
        return std::clamp (roundHalfEven ((double) base * velocityLane / 0.75 * velocityFactor * fade), 1, 127);
    };

    if (ornament != Ornament::none && single)
    {
        const int key = notes[0];
        const float I = (float) stepSamples;
        const int rest = std::min (stepSamples, gateSamples);
        const int main = mainVelocity (baseOf (0), 1.0);
        const int soft = std::max (roundHalfEven (main * 0.82), 1);

        int upper = 127;
        for (int x = key + 1; x <= 126; ++x)
            if (x >= 0 && scaleMask[x % 12])
            {
                upper = x;
                break;
            }
        int lower = 0;
        for (int x = key - 1; x >= 1; --x)
            if (x <= 127 && scaleMask[x % 12])
            {
                lower = x;
                break;
            }

        switch (ornament)
        {
            case Ornament::grace:
                playHand (c, 0, lower, soft, (int) (0.11f * I));
                playHand (c, (int) (0.12f * I), key, main, std::max (rest - (int) (0.12f * I), 8));
                break;
            case Ornament::mordent:
                playHand (c, 0, key, main, (int) (0.15f * I));
                playHand (c, (int) (0.167f * I), upper, soft, (int) (0.15f * I));
                playHand (c, (int) (0.333f * I), key, soft, std::max (rest - (int) (0.333f * I), 8));
                break;
            case Ornament::trill:
            {
                const int len = (int) (I / 6.0f * 0.9f);
                playHand (c, 0, key, main, len);
                playHand (c, (int) (I / 6.0f), upper, soft, len);
                playHand (c, (int) (2.0f * I / 6.0f), key, soft, len);
                playHand (c, (int) (3.0f * I / 6.0f), upper, soft, len);
                playHand (c, (int) (4.0f * I / 6.0f), key, soft, std::max (rest - (int) (0.6666667f * I), 8));
                break;
            }
            case Ornament::turn:
            {
                const int len = (int) (0.22f * I);
                playHand (c, 0, upper, soft, len);
                playHand (c, (int) (0.25f * I), key, main, len);
                playHand (c, (int) (0.5f * I), lower, soft, len);
                playHand (c, (int) (0.75f * I), key, soft, std::max (rest - (int) (0.75f * I), 8));
                break;
            }
            default:   // PASSING
            {
                int dir = direction;
                if (noteRole == 0 && passingTarget >= 0)
                {
                    if (passingTarget > key)
                        dir = 1;
                    else if (passingTarget < key)
                        dir = -1;
                }
                const int len = std::min ((int) (0.46f * I), gateSamples);
                playHand (c, 0, key, main, len);
                playHand (c, (int) (0.5f * I), transposeInScale (keyValue, rootPc, harpInt (v, HarpIndex::scale, 0, 13),
                                                                 chordNotes, chordCount, key, dir),
                          soft, len);
                break;
            }
        }
    }
    else
    {
        const float I = (float) stepSamples;
        const double e = std::pow (2.0, -(double) harpFloat (v, HarpIndex::ratchetShape, -1.0f, 1.0f));
        const double fade = harpFloat (v, HarpIndex::ratchetFade, 0.0f, 1.0f);
        const bool strum = mode == Mode::chord && noteRole == 0;
        const double strumAmount = harpFloat (v, HarpIndex::strum, 0.0f, 1.0f);
        const int R = ratchets;
        for (int i = 0; i < R; ++i)
        {
            const int start = (int) (std::pow ((double) i / R, e) * I);
            const int end = (int) (std::pow ((double) (i + 1) / R, e) * I);
            const int length = R == 1 ? gateSamples
                                      : std::max ((int) ((end - start) * std::min (gateRatio, 0.92)), 8);
            const double spread = strum ? (end - start) * strumAmount * 0.5 : 0.0;
            const double fadeFactor = 1.0 - i * fade / R;
            for (int j = 0; j < count; ++j)
            {
                const int late = strum ? (int) (j * spread / count) : 0;
                playHand (c, start + late, notes[j], mainVelocity (baseOf (j), fadeFactor),
                          std::max (length - late, 8));
            }
        }
    }

    if (single)
    {
        if (lastNote >= 0 && notes[0] != lastNote)
            direction = notes[0] > lastNote ? 1 : -1;
        lastNote = notes[0];
    }
    nextSlot();
    endStep (true);
}
