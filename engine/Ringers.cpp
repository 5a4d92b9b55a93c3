#include "engine/TowerEngine.h"
#include "engine/ParamValues.h"
#include "engine/Cards.h"

#include <algorithm>
#include <cmath>

// The four ringers: their steps on the RATE grid with the rope's feel, the strikes of their
// methods' rows through their cards, and the CLIP ringer.

namespace
{
    int clampInt (int v, int lo, int hi) noexcept { return v < lo ? lo : (v > hi ? hi : v); }

    // A step index for a beat position; positions are finite and far inside int64.
    int64_t stepIndex (double v) noexcept
    {
        constexpr double limit = 4.0e18;
        if (! (v > -limit))
            return (int64_t) -limit;
        if (v > limit)
            return (int64_t) limit;
        return (int64_t) v;
    }

    // A sample count from a double, kept far inside int64 (and the engine clamps it further).
    int64_t toSamples (double v) noexcept
    {
        constexpr double limit = 1.0e15;
        if (! (v > -limit))
            return v != v ? 0 : (int64_t) -limit;
        return (int64_t) std::min (v, limit);
    }

    // The card's value at step c with SHIFT s: each time the card comes back it starts s steps
    // further on. 0 for a card without steps.
    int cardValue (const Card& card, int64_t c, int shift) noexcept
    {
        const int64_t len = std::min<int64_t> (32, card.length);
        if (len < 1 || c < 0)
            return 0;
        const int64_t position = ((c / len) * shift + c % len) % len;
        return card.step[position];
    }

    // Daylight fills up to half of the rests at noon; which ones depends only on the step
    // counter and the ringer, so no random draw is spent.
    bool daylightFills (int64_t c, int r, float dayLight) noexcept
    {
        if (! (dayLight > 0.0f))
            return false;
        const uint64_t h = (uint64_t) c * 0x9E3779B1ull + (uint64_t) r * 0x9E37ull + 12345ull;
        const uint32_t x = (uint32_t) ((h >> 13) ^ h) * 0x5BD1E995u;
        const uint32_t y = (x >> 15) ^ x;
        const double u = (double) (y & 0xFFFFu) / 65535.0;
        return (double) dayLight * 0.5 > u;
    }

    // The sample of a step at beat t, rounded to the nearest (halves away from zero). A step
    // that rounds onto the next block's first sample is left there: startNote parks it, so
    // where a block ends never moves a note by a sample.
    int64_t stepSample (double t, double blockStart, double samplesPerBeat) noexcept
    {
        return std::max<int64_t> (0, toSamples (std::round ((t - blockStart) * samplesPerBeat)));
    }

    // Velocities round halves to even.
    int roundVelocity (double v) noexcept
    {
        if (! std::isfinite (v))
            return 1;
        return (int) std::nearbyint (std::min (1000.0, std::max (-1000.0, v)));
    }
}

void TowerEngine::ringRingers() noexcept
{
    bool anyClip = false;
    for (int r = 0; r < 4; ++r)
        if (ringerOn (r, TowerIndex::rOn)
            && ringerInt (r, TowerIndex::rMethod, 0, 8) == RowStepper::methodClip
            && liveMaterial.clips[r].count > 0)
            anyClip = true;

    if (bells.count == 0 && ! anyClip)
        return;

    const bool jump = previousBlockEnd < 0.0 || std::abs (blockStart - previousBlockEnd) > 0.001;

    for (int r = 0; r < 4; ++r)
    {
        auto& ringer = ringers[r];
        const double rate = towerRateBeats[ringerInt (r, TowerIndex::rRate, 0, 8)];

        if (jump || std::abs (rate - ringer.lastRate) > 1e-9)
            ringer.lastStep = stepIndex (std::ceil (blockStart / rate - 1e-9)) - 1;
        ringer.lastRate = rate;

        const bool on = ringerOn (r, TowerIndex::rOn);
        const bool asleep = r > 0 && dayActive && (double) dayLight < 0.22 * r;
        if (! on || asleep)
        {
            ringer.lastStep = stepIndex (std::floor (blockEnd / rate));
            continue;
        }

        const int method = ringerInt (r, TowerIndex::rMethod, 0, 8);
        if (method == RowStepper::methodClip)
        {
            const auto& clip = liveMaterial.clips[r];
            if (clip.count > 0 && clip.beats > 0.0)
                ringClip (r, rate);
            ringer.lastStep = stepIndex (std::floor (blockEnd / rate));
            continue;
        }

        if (bells.count == 0)
            continue;

        if (ringer.stepper.bellCount != bells.count || ringer.stepper.method != method)
            restartRinger (r, bells.count, method);

        ringSteps (r, rate);
    }
}

void TowerEngine::ringSteps (int r, double rate) noexcept
{
    auto& ringer = ringers[r];
    const double swingShift = (double) values[TowerIndex::swing] * 0.66 * rate;
    auto timeOf = [rate, swingShift] (int64_t s)
    {
        return (double) s * rate + ((s & 1) != 0 ? swingShift : 0.0);
    };

    // Steps before the block are passed over without being dealt with; after a silence
    // (a ringer without bells) the walk starts just before the block instead of walking
    // every missed step. Swing moves a step by less than one step, so two steps back
    // is early enough.
    int64_t s = ringer.lastStep + 1;
    const int64_t first = stepIndex (std::floor ((blockStart - 1e-9) / rate)) - 2;
    if (s < first)
        s = first;

    for (double t = timeOf (s); t < blockEnd; t = timeOf (++s))
    {
        ringer.lastStep = s;
        if (t >= blockStart - 1e-9)
            ringStep (r, t, rate);
    }
}

void TowerEngine::ringStep (int r, double t, double rate) noexcept
{
    auto& ringer = ringers[r];
    auto& stepper = ringer.stepper;

    const int64_t sample = stepSample (t, blockStart, samplesPerBeat);

    Card card;
    cardPattern (card, ringerInt (r, TowerIndex::rCard, 0, 13), ringerInt (r, TowerIndex::rPulses, 1, 32),
                 ringerInt (r, TowerIndex::rSteps, 1, 32), ringerInt (r, TowerIndex::rRotate, 0, 31),
                 liveMaterial.cards[r]);
    const int64_t c = ringer.cardStep++;
    int v = cardValue (card, c, ringerInt (r, TowerIndex::rShift, 0, 7));
    if (v == 0 && daylightFills (c, r, dayLight))
        v = 1;

    if (ringer.gapPending)
    {
        ringer.gapPending = false;   // the open handstroke: this step stays silent
        return;
    }
    if (v == 0 || bells.count == 0 || stepper.rowLength <= 0)
        return;

    const int count = bells.count;
    const int octave = 12 * ringerInt (r, TowerIndex::rOctave, -3, 3);
    const double human = values[TowerIndex::human];
    const double weight = values[TowerIndex::weight];
    const double gate = ringerFloat (r, TowerIndex::rGate);
    const double velocity = ringerInt (r, TowerIndex::rVelocity, 1, 127);
    const int channel = ringerInt (r, TowerIndex::rChannel, 1, 16);
    const double accent = v == 2 ? 1.0 : 0.82;
    const double stroke = (stepper.changes & 1) == 0 ? 1.0 : 0.94;   // handstroke, backstroke

    auto strike = [&] (int note, int bellIndex, int j, bool fire)
    {
        const float u1 = towerRandom.nextFloat();
        const float u2 = towerRandom.nextFloat();
        const double pos = count == 1 ? 0.0 : (double) bellIndex / (double) (count - 1);

        int64_t start = sample + toSamples ((double) u1 * human * 0.12 * rate * samplesPerBeat);
        if (fire)
        {
            const double strum = ringerFloat (r, TowerIndex::rStrum);
            start += toSamples ((double) j * (strum * rate * 0.5 / count) * samplesPerBeat);
        }
        const int64_t length = toSamples (gate * rate * (1.0 + weight * 1.5 * pos) * samplesPerBeat);
        const double body = accent * velocity * stroke * (fire ? 0.9 : 1.0);
        const int vel = roundVelocity ((2.0 * (double) u2 - 1.0) * human * 18.0 + body);
        startNote (r, note, vel, channel, start, length);
    };

    if (stepper.type == RowStepper::methodFire)
    {
        // Every bell at once, from the lowest up; a BOB lifts the lowest bells an octave,
        // a SINGLE drops the highest.
        const int f = stepper.fireOffset;
        for (int j = 0, i = count - 1; i >= 0; --i, ++j)
        {
            int note = bells.note[i] + octave;
            if (f > 0 && j < f)
                note += 12;
            if (f < 0 && i < -f)
                note -= 12;
            strike (note, i, j, true);
        }
        nextRow (r);
        return;
    }

    // One bell: the next place of the row, passing over bells another ringer still sounds.
    int bellIndex = 0;
    int note = 0;
    for (int attempt = 0; attempt < count; ++attempt)
    {
        ringer.place = clampInt (ringer.place, 0, 7);
        if (ringer.place >= stepper.rowLength)
            ringer.place = 0;
        bellIndex = clampInt (stepper.row[ringer.place], 0, count - 1);
        note = bells.note[bellIndex] + octave;

        // Sounding means still sounding at this step: a note whose end has passed stays in
        // the list until the end of its block, which must not make the result depend on
        // where blocks end.
        const int sounded = clampInt (note, 0, 127);
        bool busy = false;
        for (int i = 0; i < soundingCount && ! busy; ++i)
            busy = sounding[i].note == sounded && sounding[i].ringer != r && sounding[i].endSample > sample;
        if (! busy || attempt == count - 1)
            break;

        if (++ringer.place >= stepper.rowLength)
        {
            ringer.place = 0;
            nextRow (r);
        }
    }

    ringer.currentBell = bellIndex;
    strike (note, bellIndex, 0, false);

    if (++ringer.place >= stepper.rowLength)
    {
        ringer.place = 0;
        nextRow (r);
        if (paramOn (values, TowerIndex::gap) && (stepper.changes & 1) == 0)
            ringer.gapPending = true;
    }
}

void TowerEngine::ringClip (int r, double rate) noexcept
{
    auto& ringer = ringers[r];
    const auto& clip = liveMaterial.clips[r];
    const double clipBeats = clip.beats;
    if (! (clipBeats >= 1.0e-3) || ! std::isfinite (clipBeats))
        return;

    Card card;
    cardPattern (card, ringerInt (r, TowerIndex::rCard, 0, 13), ringerInt (r, TowerIndex::rPulses, 1, 32),
                 ringerInt (r, TowerIndex::rSteps, 1, 32), ringerInt (r, TowerIndex::rRotate, 0, 31),
                 liveMaterial.cards[r]);
    const int shift = ringerInt (r, TowerIndex::rShift, 0, 7);

    bool bellClass[12] = {};
    const bool rekey = paramOn (values, TowerIndex::rekey (r)) && bells.count > 0;
    for (int i = 0; i < bells.count; ++i)
        bellClass[((bells.note[i] % 12) + 12) % 12] = true;

    const bool reverse = paramOn (values, TowerIndex::reverse (r));
    const int octave = 12 * ringerInt (r, TowerIndex::rOctave, -3, 3);
    const double human = values[TowerIndex::human];
    const double gate = ringerFloat (r, TowerIndex::rGate);
    const double velocity = ringerInt (r, TowerIndex::rVelocity, 1, 127);
    const int channel = ringerInt (r, TowerIndex::rChannel, 1, 16);
    const int count = clampInt (clip.count, 0, 512);

    for (int64_t k = stepIndex (std::floor (blockStart / clipBeats)); (double) k * clipBeats < blockEnd; ++k)
    {
        for (int i = 0; i < count; ++i)
        {
            const auto& n = clip.notes[i];

            // Notes come from files: a start outside the clip or a length that is not a
            // number is not played as it stands.
            double start = n.start;
            if (! std::isfinite (start) || start < 0.0 || start >= clipBeats)
                continue;
            double length = std::isfinite (n.length) ? std::min (clipBeats, std::max (0.0, n.length)) : 0.0;
            if (reverse)
                start = std::max (0.0, clipBeats - start - length);

            const double t = (double) k * clipBeats + start;
            if (t < blockStart || t >= blockEnd)
                continue;

            const int64_t c = stepIndex (std::floor (start / rate + 1e-9));
            int v = cardValue (card, c, shift);
            if (v == 0 && daylightFills (c, r, dayLight))
                v = 1;
            if (v == 0)
                continue;

            int note = clampInt (n.note, -128, 255) + octave;
            if (rekey && ! bellClass[((note % 12) + 12) % 12])
            {
                for (int d = 1; d <= 6; ++d)
                {
                    const int below = note - d, above = note + d;
                    if (below >= 0 && bellClass[below % 12]) { note = below; break; }
                    if (above < 128 && above >= 0 && bellClass[above % 12]) { note = above; break; }
                }
            }

            const float u = towerRandom.nextFloat();
            const double clipVelocity = clampInt (n.velocity, 0, 127);
            const int vel = roundVelocity ((2.0 * (double) u - 1.0) * human * 14.0
                                           + (clipVelocity * velocity / 100.0) * (v == 2 ? 1.12 : 1.0));
            const int64_t sample = stepSample (t, blockStart, samplesPerBeat);
            length = gate * length * samplesPerBeat;

            ringer.currentBell = -1;
            startNote (r, note, vel, channel, sample, toSamples (length));
        }
    }
}
