// The harp's scheduler: step times (SWING, RUBBER), the steps and MIDI clock of one stretch of
// a block, and the way a note reaches the output (now, or queued for a later block), with its
// retrigger rules, its canon copy, its hit count and its take records.

#include "engine/HarpEngine.h"
#include "engine/HarpScales.h"
#include "engine/ParamValues.h"
#include "processor/ParameterTables.h"

#include <cmath>

namespace
{
    constexpr juce::uint8 midiClock = 0xf8;
}

// Gives the span over which RUBBER bends time, in beats. With a numerator of 3 the choices yield
// 1, 2, 3 and, for the last one, 6.
double HarpEngine::rubberCycle (const float* v) const noexcept
{
    switch (paramInt (v, HarpIndex::rubberCycle, 0, RubberCycleChoice::count - 1))
    {
        case RubberCycleChoice::beat:     return 1.0;
        case RubberCycleChoice::twoBeats: return 2.0;
        case RubberCycleChoice::bar:      return (double) numerator;
        default:                          return 2.0 * numerator;
    }
}

// Places step u from its number alone, so render can ask about steps on either side of the current
// one. Odd steps come late by up to half a step: with d = 0.25 and full SWING, step 1 moves from
// 0.25 to 0.375 while step 2 stays at 0.5, so the order holds.
double HarpEngine::stepTime (int64_t u, double d, const float* v) const noexcept
{
    double t = (double) u * d;
    if ((u & 1) != 0)
        t += (double) paramFloat (v, HarpIndex::swing, 0.0f, 1.0f) * 0.5 * d;

    const double rubber = paramFloat (v, HarpIndex::rubber, -1.0f, 1.0f);
    if (std::abs (rubber) >= 0.0001)
    {
        const double w = rubberCycle (v);
        // The 1e-9 lets a step that rounding left just under a cycle boundary open the next cycle.
        // Its phase may then be slightly negative, and the clamp brings it to 0 before pow sees
        // it.
        const double c = std::floor (t / w + 1e-9) * w;
        const double phi = std::clamp ((t - c) / w, 0.0, 1.0);
        // The power curve leaves phases 0 and 1 in place, so the cycle keeps its length. At RUBBER
        // 1 the exponent is about 0.435 and the middle of the cycle lands at 0.74 of it; at -1 it
        // lands at about 0.20.
        t = c + w * std::pow (phi, std::pow (2.0, -1.2 * rubber));
    }
    return t;
}

double HarpEngine::stepLength (const float* v) const noexcept
{
    double d = harpRateBeats[paramInt (v, HarpIndex::rate, 0, 16)];
    // A negative table entry stands for one bar, whose length depends on the numerator.
    if (d < 0.0)
        d = (double) numerator;
    const bool half = paramOn (v, HarpIndex::half);
    const bool twice = paramOn (v, HarpIndex::doubleRate);
    if (half && ! twice)
        d *= 2.0;
    else if (twice && ! half)
        d *= 0.5;
    return d;
}

int HarpEngine::sampleAtBeat (double beat) const noexcept
{
    // The 1e-6 lifts a result such as 479.9999999 to 480 before the floor. The clamp precedes the
    // cast because a double outside the int range cannot be converted.
    const double x = std::floor ((beat - anchorBeat) * samplesPerBeat + 1e-6);
    return anchorSample + (int) std::clamp (x, -1.0e9, 1.0e9);
}

//==============================================================================
void HarpEngine::render (int a, int b, const float* v, double d)
{
    const bool clockOut = paramOn (v, HarpIndex::clockOut);

    // 1. The own clock starts: beat 0 at the pending sample.
    if (pendingStart >= 0 && pendingStart < b)
    {
        running = true;
        ownClock = true;
        anchorBeat = 0.0;
        anchorSample = std::max (pendingStart, a);
        a = anchorSample;
        ownPosition = 0.0;
        restartHand (0.0);
        pendingStart = -1;
        if (clockOut)
            shortMessage (anchorSample, 0xfa);
    }

    // 2.
    if (a >= b || ! running)
        return;

    const double endBeat = beatAt (b);
    auto clampToStretch = [a, b] (int s) { return std::clamp (s, a, b - 1); };

    // 3. Find the first step at or after the stretch's start, never one already played.
    if (resync || std::abs (d - lastStepLength) > 1e-9)
    {
        const double now = beatAt (a);
        const double w = rubberCycle (v);
        // The search starts early enough for any bend: RUBBER keeps a step inside its cycle of w
        // beats, and two more steps cover SWING and rounding. With now = 8, w = 4 and d = 0.25 it
        // begins at step 14 and walks up. The lastStepTime test keeps a changed rate from playing
        // the same moment twice.
        int64_t u = (int64_t) std::floor ((now - w) / d) - 2;
        while (stepTime (u, d, v) < now - 1e-9 || stepTime (u, d, v) <= lastStepTime + 1e-9)
            ++u;
        nextStep = u;
        resync = false;
        lastStepLength = d;
        if (now - 1e-9 > nextClock)
            nextClock = std::ceil (now * 24.0 - 1e-6) / 24.0;
    }

    // 4. Late catch: a step that found no string, played just after its chord came.
    if (catchSample >= 0 && catchSample < b)
    {
        const int at = std::max (catchSample, a);
        const int64_t step = catchStep;
        const double next = catchNextTime;
        catchStep = -1;
        catchSample = -1;
        catchNextTime = 0.0;
        // A catch that would land on or after the next grid step is dropped. It leaves nextStep
        // and lastStepTime alone, so the grid goes on unchanged.
        if (step >= 0 && at < sampleAtBeat (stepTime (nextStep, d, v)))
            playStep (step, at, d, next, v);
    }

    // 5. Steps.
    int steps = 0;
    for (;;)
    {
        const double t = stepTime (nextStep, d, v);
        if (t >= endBeat - 1e-9)
            break;
        if (steps++ >= kMaxStepsPerStretch)
        {
            resync = true;   // skip the rest of this stretch; pick up the grid at the next one
            break;
        }
        // The time of the following step goes along so that playStep can measure the real gap,
        // SWING and RUBBER included.
        playStep (nextStep, clampToStretch (sampleAtBeat (t)), d, stepTime (nextStep + 1, d, v), v);
        lastStepTime = t;
        ++nextStep;
    }

    // 6. MIDI clock, 24 ticks per beat.
    if (clockOut)
    {
        int ticks = 0;
        while (nextClock < endBeat - 1e-9)
        {
            if (ticks++ >= kMaxTicksPerStretch)
            {
                nextClock = std::ceil (endBeat * 24.0 - 1e-6) / 24.0;
                break;
            }
            shortMessage (clampToStretch (sampleAtBeat (nextClock)), midiClock);
            // Rounding to the tick grid before adding one keeps small errors from piling up.
            nextClock = (std::round (nextClock * 24.0) + 1.0) / 24.0;
        }
    }
    else
    {
        // With the output off the next tick still moves along, so switching it on does not send a
        // burst of old ticks.
        nextClock = std::ceil (endBeat * 24.0 - 1e-6) / 24.0;
    }
}

//==============================================================================
void HarpEngine::queueOrPlay (int sample, int note, int velocity, int channel, int length, int kind)
{
    // Samples count from the start of the current block. A later note is queued with its sample
    // unchanged; if the queue is full it is dropped.
    if (sample < blockLength)
    {
        playNote (std::max (sample, 0), note, velocity, channel, length, kind);
        return;
    }
    if (queueCount < kMaxQueued)
        queue[queueCount++] = { sample, note, velocity, channel, length, (uint8_t) kind };
}

void HarpEngine::emit (int sample, int note, int velocity, int channel, int length, int kind,
                       const float* v, double d)
{
    // Kinds 0 and 1 are the notes of the two hands, 2 is a canon copy, which gets no copy of its
    // own.
    queueOrPlay (sample, note, velocity, channel, length, kind);
    if (kind != 2 && paramOn (v, HarpIndex::canonOn))
        canonCopy (sample, note, velocity, length, v, d);
}

void HarpEngine::canonCopy (int sample, int note, int velocity, int length, const float* v, double d)
{
    int x = std::clamp (note, 0, 127);

    // Mirror around the middle string, onto the nearest note of the scale.
    if (paramOn (v, HarpIndex::canonInvert) && sortedCount > 0)
    {
        // With strings 60, 64 and 67 the mirror is 64, so 67 becomes 61. In C major 61 is off the
        // scale, and as the search looks below before above at each distance, the result is 60.
        const int m = sortedPool[sortedCount / 2];
        x = std::clamp (2 * m - x, 0, 127);
        if (! scaleMask[x % 12])
        {
            for (int r = 1; r <= 11; ++r)
            {
                if (x - r >= 0 && scaleMask[(x - r) % 12])
                {
                    x -= r;
                    break;
                }
                if (x + r <= 127 && scaleMask[(x + r) % 12])
                {
                    x += r;
                    break;
                }
            }
        }
    }

    // Interval: whole octaves, or steps of the harp's scale.
    const int intervalChoice = paramInt (v, HarpIndex::canonInterval, 0, CanonIntervalChoice::count - 1);
    const int interval = CanonIntervalChoice::steps[intervalChoice];
    x = transposeInScale (paramInt (v, HarpIndex::key, 0, 12), rootPc,
                          paramInt (v, HarpIndex::scale, 0, HarpScaleChoice::count - 1), chordNotes, chordCount, x,
                          interval);

    // Delay.
    const int delayChoice = paramInt (v, HarpIndex::canonDelay, 0, CanonDelayChoice::count - 1);
    const double delayLength = CanonDelayChoice::length[delayChoice];
    double steps;
    // Choices before beat1 are counted in steps; the others are beats, divided by d to give steps.
    // At d = 0.25 a bar of 4 beats is 16 steps.
    if (delayChoice < CanonDelayChoice::beat1)
        steps = delayLength;
    else
        steps = (delayChoice == CanonDelayChoice::bar ? (double) numerator : delayLength) / std::max (d, 1e-6);
    const double delay = std::round (d * steps * samplesPerBeat);
    const int delaySamples = (int) std::clamp (delay, 0.0, 1.0e9);

    const double copyShare = paramFloat (v, HarpIndex::canonVelocity, 0.0f, 1.0f);
    const int copyVelocity = std::clamp (roundHalfEven ((double) velocity * copyShare), 1, 127);
    const int channel = paramInt (v, HarpIndex::canonChannel, 1, 16);
    const int64_t at = (int64_t) sample + delaySamples;
    queueOrPlay ((int) std::min<int64_t> (at, (int64_t) 1 << 30), x, copyVelocity, channel, length, 2);
}

//==============================================================================
void HarpEngine::playNote (int sample, int note, int velocity, int channel, int length, int kind)
{
    const int c = std::clamp (channel, 1, 16);
    const int k = std::clamp (note, 0, 127);
    int len = std::max (length, 8);

    // Retrigger: an older note of the same key and channel ends here; a later one keeps the
    // new note short of its start.
    for (int i = soundingCount - 1; i >= 0; --i)
    {
        const SoundingNote& s = sounding[i];
        if (s.note != k || s.channel != c)
            continue;
        if (s.startSample > sample)
        {
            // If a note at sample 500 is already there, a new one at 400 lasts 99 samples at most
            // and ends at 499. With less than two samples between them the new note is dropped.
            if (s.startSample - sample < 2)
                return;
            len = std::min (len, s.startSample - sample - 1);
            continue;
        }
        // The old note ends at its own end if that has passed, otherwise where the new one starts.
        // Its note-off must be written before the new note-on, or it would cut the new note short.
        noteOff (std::max ({ std::min (s.endSample, sample), s.startSample, 0 }), k, c);
        std::copy (sounding + i + 1, sounding + soundingCount, sounding + i);
        --soundingCount;
    }

    if (soundingCount >= kMaxSounding)
        return;

    const juce::uint8 bytes[3] = { (juce::uint8) (0x90 | (c - 1)), (juce::uint8) k,
                                   (juce::uint8) std::clamp (velocity, 1, 127) };
    // The note enters the sounding table, the hit counts and the take only once its note-on has
    // been accepted.
    if (! events.addShort (sample, bytes, 3, soundingCount + passed.total + 1))
        return;
    const int64_t end = std::min<int64_t> ((int64_t) sample + len, (int64_t) 1 << 30);
    sounding[soundingCount++] = { k, c, sample, (int32_t) end };

    // Hit count of the string.
    int index = -1;
    for (int i = poolCount - 1; i >= 0; --i)
        if (pool[i].note == k)
        {
            index = i;
            break;
        }
    // A note moved away from its string counts for the first string of the same pitch class: with
    // strings 60, 64 and 67, a 76 counts for 64.
    if (index < 0)
        for (int i = 0; i < poolCount; ++i)
            if (pool[i].note % 12 == k % 12)
            {
                index = i;
                break;
            }
    if (index >= 0 && index < kMaxStrings)
    {
        const int row = kind == 0 ? 0 : kind == 1 ? 1 : 2;
        ++hits[row][index];
        if (kind == 0)
            currentDisplay = index;
    }

    if (harpTap.active)
    {
        TakeEvent on;
        // Turns the sample back into a beat, the reverse of sampleAtBeat.
        on.time = (sample - anchorSample) / samplesPerBeat + anchorBeat;
        on.note = k;
        on.velocity = velocity;
        on.channel = c;
        on.noteOn = true;
        harpTap.push (on);
        TakeEvent off = on;
        off.time = ((double) sample + len - anchorSample) / samplesPerBeat + anchorBeat;
        off.velocity = 0;
        off.noteOn = false;
        harpTap.push (off);
    }
}
