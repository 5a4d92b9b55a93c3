#include "engine/TowerEngine.h"
#include "engine/ParamValues.h"
#include "engine/MidiOut.h"

#include <algorithm>
#include <cmath>

// The tower's notes: starting, parking and ending them, MPE channels and just tuning, the
// block's output in time order, and the display block.

namespace
{
    int clampInt (int v, int lo, int hi) noexcept { return v < lo ? lo : (v > hi ? hi : v); }

    constexpr int64_t maxSamples = int64_t (1) << 30;

    int64_t clampSamples (int64_t v) noexcept { return std::min (maxSamples, std::max (-maxSamples, v)); }

    // Cents away from equal temperament of the just interval 0..11 semitones above the root.
    constexpr double justCents[12] = { 0.0, 11.73, 3.91, 15.64, -13.69, -1.96,
                                       -9.78, 1.96, 13.69, -15.64, 17.6, -11.73 };
}

//==============================================================================
bool TowerEngine::hasRoom (int newEvents, int newBytes, int newSounding) const noexcept
{
    // The note-offs of every sounding note (and of the notes about to start) and of every key
    // passed on with THRU stay possible.
    return events.hasRoom (newEvents, newBytes, soundingCount + passed.total + newSounding);
}

void TowerEngine::emit (int sample, juce::uint8 b0, juce::uint8 b1, juce::uint8 b2, int size) noexcept
{
    // Note-offs always fit: their room is held back by hasRoom.
    const juce::uint8 bytes[3] = { b0, b1, b2 };
    events.addShort (std::max (0, sample), bytes, size, 0);
}

void TowerEngine::emitExternal (int sample, const juce::uint8* data, int size) noexcept
{
    events.addRef (std::max (0, sample), data, size, soundingCount + passed.total);
}

void TowerEngine::sendRpn (int channel, int number, int value) noexcept
{
    if (! hasRoom (3, 27, 0))
        return;
    const auto status = (juce::uint8) (0xb0 + clampInt (channel, 1, 16) - 1);
    emit (0, status, 101, 0);
    emit (0, status, 100, (juce::uint8) (number & 0x7f));
    emit (0, status, 6, (juce::uint8) (value & 0x7f));
}

void TowerEngine::pushTake (int sample, int note, int velocity, int channel, bool noteOn) noexcept
{
    if (! towerTap.active)
        return;
    TakeEvent e;
    e.time = (double) sample / samplesPerBeat + blockStart;
    e.note = note;
    e.velocity = velocity;
    e.channel = channel;
    e.noteOn = noteOn;
    e.bpm = 0.0f;
    towerTap.push (e);
}

//==============================================================================
void TowerEngine::startNote (int ringer, int note, int velocity, int channel, int64_t sample, int64_t length) noexcept
{
    note = clampInt (note, 0, 127);
    velocity = clampInt (velocity, 1, 127);
    channel = clampInt (channel, 1, 16);
    sample = clampSamples (sample);
    length = std::max<int64_t> (1, clampSamples (length));

    if (sample >= blockLength)
    {
        if (parkedCount < maxParked)
        {
            auto& p = parked[parkedCount++];
            p.ringer = ringer;
            p.note = note;
            p.velocity = velocity;
            p.channel = channel;
            p.sample = (int32_t) sample;
            p.length = (int32_t) length;
            return;
        }
        sample = std::max (0, blockLength - 1);
    }
    sample = std::max<int64_t> (0, sample);
    const int at = (int) sample;

    const bool mpe = paramOn (values, TowerIndex::mpe);
    if (! hasRoom (mpe ? 2 : 1, mpe ? 18 : 9, 1))
        return;   // the block's output is full: the note is not played

    if (mpe)
    {
        // The first member channel no sounding note uses, from mpeNextChannel on.
        int chosen = mpeNextChannel;
        for (int k = 0; k < 15; ++k)
        {
            const int candidate = 2 + (mpeNextChannel - 2 + k) % 15;
            bool used = false;
            for (int i = 0; i < soundingCount && ! used; ++i)
                used = sounding[i].channel == candidate && sounding[i].endSample > at;   // still sounding here
            if (! used)
            {
                chosen = candidate;
                break;
            }
        }
        channel = clampInt (chosen, 2, 16);
        mpeNextChannel = channel == 16 ? 2 : channel + 1;

        double cents = 0.0;
        if (paramInt (values, TowerIndex::tuning, 0, 1) >= 1)
            cents = justCents[((note - justRoot) % 12 + 12) % 12];
        const int bend = clampInt (8192 + (int) std::lround (cents / 4800.0 * 8192.0), 0, 16383);
        emit (at, (juce::uint8) (0xe0 + channel - 1), (juce::uint8) (bend & 0x7f), (juce::uint8) (bend >> 7));
    }

    // The same note on the same channel ends first, at its own end when that came earlier.
    // Notes are made out of time order (ringer by ringer, parked notes last): one that starts
    // later in this block keeps sounding, and the new note ends the sample before it starts.
    int64_t end = sample + length;
    for (int i = 0; i < soundingCount;)
    {
        const auto& n = sounding[i];
        if (n.note == note && n.channel == channel)
        {
            if (n.startSample <= at)
            {
                endNote (n, std::min (n.endSample, at));
                removeSounding (i);
                continue;
            }
            end = std::min<int64_t> (end, n.startSample - 1);
        }
        ++i;
    }

    if (soundingCount >= maxSounding)
    {
        endNote (sounding[0], std::max (at, sounding[0].startSample));   // never before its note-on
        removeSounding (0);
    }

    emit (at, (juce::uint8) (0x90 + channel - 1), (juce::uint8) note, (juce::uint8) velocity);
    pushTake (at, note, velocity, channel, true);

    auto& s = sounding[soundingCount++];
    s.note = note;
    s.channel = channel;
    s.ringer = ringer;
    s.startSample = at;
    s.endSample = (int32_t) end;
}

void TowerEngine::endNote (const SoundingNote& n, int sample) noexcept
{
    const int channel = clampInt (n.channel, 1, 16);
    const int at = std::max (0, sample);
    emit (at, (juce::uint8) (0x80 + channel - 1), (juce::uint8) clampInt (n.note, 0, 127), 0);
    pushTake (at, n.note, 0, channel, false);
}

void TowerEngine::removeSounding (int index) noexcept
{
    for (int i = index + 1; i < soundingCount; ++i)
        sounding[i - 1] = sounding[i];
    --soundingCount;
}

void TowerEngine::endAllNotes() noexcept
{
    parkedCount = 0;
    for (int i = 0; i < soundingCount; ++i)
        endNote (sounding[i], 0);
    soundingCount = 0;
}

//==============================================================================
void TowerEngine::finishBlock() noexcept
{
    // Parked notes that fall into this block start now; the others move one block on.
    const int waiting = parkedCount;
    parkedCount = 0;
    auto* const due = dueNotes;
    int dueCount = 0;
    for (int i = 0; i < waiting; ++i)
    {
        const auto p = parked[i];
        if (p.sample < blockLength)
        {
            due[dueCount++] = p;
        }
        else
        {
            auto& kept = parked[parkedCount++];
            kept = p;
            kept.sample = p.sample - blockLength;
        }
    }
    for (int i = 0; i < dueCount; ++i)
        startNote (due[i].ringer, due[i].note, due[i].velocity, due[i].channel, due[i].sample, due[i].length);

    // Notes whose end falls into this block end; the others move one block on.
    int kept = 0;
    for (int i = 0; i < soundingCount; ++i)
    {
        auto n = sounding[i];
        if (n.endSample < blockLength)
        {
            endNote (n, std::max (0, n.endSample));
        }
        else
        {
            n.startSample = -1;   // it started before the next block
            n.endSample -= blockLength;
            sounding[kept++] = n;
        }
    }
    soundingCount = kept;

    writeDisplay();
}

void TowerEngine::writeOutput (juce::MidiBuffer& io) noexcept
{
    out.clear();
    events.write (out, outputBytes);

    // The output becomes the host's buffer; the host's old storage becomes ours. It only
    // needs room when a host hands over a smaller buffer, which happens in its first blocks.
    io.swapWith (out);
    out.clear();
    out.ensureSize ((size_t) outputBytes);
}

//==============================================================================
void TowerEngine::restartRinger (int r, int count, int method) noexcept
{
    auto& ringer = ringers[r];
    ringer.stepper.restart (count, method);
    ringer.place = 0;
    ringer.touchIndex = 0;
    ringer.rowsToHomeWithTouch = 0;
    publishRow (r);
}

void TowerEngine::nextRow (int r) noexcept
{
    auto& ringer = ringers[r];
    stepWithTouch (ringer.stepper, ringer.touchIndex, ringer.rowsToHomeWithTouch,
                   paramInt (values, TowerIndex::touch, 0, TouchChoice::count - 1), liveMaterial.touch,
                   liveMaterial.touchCount);
    publishRow (r);
}

void TowerEngine::publishRow (int r) noexcept
{
    if (! towerDisplayLock.tryEnter())
        return;

    auto& d = towerDisplay.ringers[r];
    const auto& stepper = ringers[r].stepper;
    const int slot = (int) ((uint32_t) d.rowCount % 64u);
    const int length = clampInt (stepper.rowLength, 0, 8);
    for (int i = 0; i < 8; ++i)
        d.rows[slot][i] = i < length ? (uint8_t) clampInt (stepper.row[i], 0, 254) : (uint8_t) 255;
    d.rowLengths[slot] = (uint8_t) length;
    d.rowCount = (int32_t) (((uint32_t) d.rowCount + 1u) & 0x7fffffffu);

    towerDisplayLock.exit();
}

void TowerEngine::writeDisplay() noexcept
{
    if (! towerDisplayLock.tryEnter())
        return;

    auto& d = towerDisplay;
    d.bellCount = bells.count;
    for (int i = 0; i < 8; ++i)
        d.bell[i] = i < bells.count ? bells.note[i] : -1;
    d.townChord = townChord;
    d.bellSource = bellSource;
    d.dayPosition = dayActive ? dayPosition : -1.0f;
    d.dayLight = dayActive ? dayLight : 0.0f;
    d.dayBar = dayActive ? dayBar : 0;
    d.dayLength = dayActive ? dayLength : 0;

    const int touch = paramInt (values, TowerIndex::touch, 0, TouchChoice::count - 1);
    const int touchLength = touchSpan (touch, liveMaterial.touch, liveMaterial.touchCount).count;

    for (int r = 0; r < 4; ++r)
    {
        const auto& ringer = ringers[r];
        const auto& stepper = ringer.stepper;
        auto& rd = d.ringers[r];
        const bool on = ringerOn (r, TowerIndex::rOn);
        const bool light = r == 0 || ! dayActive || (double) dayLight >= 0.22 * r;
        const int method = ringerInt (r, TowerIndex::rMethod, 0, 8);

        rd.on = on ? 1 : 0;
        rd.awake = on && light ? 1 : 0;
        rd.method = method == RowStepper::methodClip ? RowStepper::methodClip : stepper.type;
        rd.place = ringer.place;
        rd.rowLength = stepper.rowLength;
        rd.changes = stepper.changes;
        rd.rowsToHome = touchLength > 0 ? ringer.rowsToHomeWithTouch : stepper.rowsToHome;
        rd.leadLength = stepper.leadLength;
        rd.home = stepper.isHome() ? 1 : 0;
        rd.cover = stepper.cover ? 1 : 0;
        rd.pendingCall = stepper.call != 0 ? stepper.call : stepper.heldCall;
        rd.cardStep = ringer.cardStep;
        rd.currentBell = ringer.currentBell;
        rd.touchIndex = ringer.touchIndex;
        rd.touchLength = touchLength;
    }
    d.callsTaken = callsTaken;
    d.written = 1;

    towerDisplayLock.exit();
}
