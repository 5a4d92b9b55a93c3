/*
 * Turns a block of MIDI input, parameter values and timing into key lists, a beat range and the
 * day's light, then runs the bells, ringers and notes on them. The order in runBlock matters:
 * readInput fills the held and latched keys that tell runClock whether the tower runs without the
 * host, and runClock sets the beats that the take record, runDay and the ringers use. Messages
 * gather in events until writeOutput replaces io. flush and endSounding stand outside this path
 * and write straight into the buffer they are given.
 */
#include "engine/TowerEngine.h"
#include "engine/ParamValues.h"
#include "engine/MidiOut.h"

#include <algorithm>
#include <cmath>

// The first half of the tower's block: material, keys and calls, MPE, tempo and clock, the
// take's tempo record, the day. The second half (bells, ringers, notes) follows in the same
// block and works on what this half leaves in the engine.

namespace
{
    int clampInt (int v, int lo, int hi) noexcept { return v < lo ? lo : (v > hi ? hi : v); }

    // Eases from 0 to 1 with a flat slope at both ends; t outside 0..1 is clamped, and 0.5 gives
    // 0.5.
    float smooth (float t) noexcept
    {
        t = std::min (1.0f, std::max (0.0f, t));
        return (3.0f - 2.0f * t) * t * t;
    }

    // Removes key n from a list, keeping the order of the others.
    void removeKey (int32_t* keys, int32_t& count, int n) noexcept
    {
        int w = 0;
        for (int i = 0; i < count; ++i)
            if (keys[i] != n)
                keys[w++] = keys[i];
        count = w;
    }

    bool containsKey (const int32_t* keys, int32_t count, int n) noexcept
    {
        for (int i = 0; i < count; ++i)
            if (keys[i] == n)
                return true;
        return false;
    }
}

void TowerEngine::prepare (double newSampleRate)
{
    sampleRate = newSampleRate > 0.0 && std::isfinite (newSampleRate) ? newSampleRate : 44100.0;

    // Every note still sounding is ended at the next block's first sample.
    for (int i = 0; i < soundingCount; ++i)
    {
        // These two values make finishBlock send the note-off at sample 0, and let startNote end
        // the note first if the same one is struck again.
        sounding[i].startSample = -1;
        sounding[i].endSample = 0;
    }

    out.ensureSize ((size_t) outputBytes);
    lastBlockEnd = -1.0;
    parkedCount = 0;
    towerRandom.setSeed (0x4F534B41);
    for (auto& r : ringers)
        r.lastStep = -1;
    events.clear (outputBytes);
}

void TowerEngine::runBlock (juce::MidiBuffer& io, const float* towerValues, const BlockTiming& timing)
{
    takeMaterial();

    events.clear (outputBytes);
    blockLength = std::max (0, timing.numSamples);
    // A copy, because runDay raises COLOUR in it; starting afresh each block keeps that boost from
    // adding up.
    for (int i = 0; i < kTowerParamCount; ++i)
        values[i] = towerValues[i];
    // At least 1, since runDay divides by it.
    numerator = std::max (1, timing.numerator);

    readInput (io);

    // Must come before runClock, which keeps the internal clock going while a latched chord
    // remains.
    if (! paramOn (values, TowerIndex::latch))
        latchedCount = 0;
    keysHeld = heldCount > 0;
    // readInput may have set this flag in this very block; exchange takes the request once.
    if (allNotesOff.exchange (false))
        endAllNotes();

    switchMpe();
    runClock (timing);

    // A take opens with a tempo record at the block's start.
    const bool armed = towerTap.armed.load();
    // Comparing with the last block's state gives one tempo record per arming. It needs blockStart
    // and bpm from runClock, and precedes the notes that the ringers add below.
    if (armed != towerTap.active)
    {
        towerTap.active = armed;
        if (armed)
        {
            TakeEvent e;
            e.time = blockStart;
            e.note = -1;
            e.velocity = 0;
            e.channel = 0;
            e.noteOn = false;
            e.bpm = (float) bpm;
            towerTap.push (e);
        }
    }

    // Saved before lastBlockEnd is overwritten; -1 stands for a block in which the clock did not
    // run.
    previousBlockEnd = lastBlockEnd;
    lastBlockEnd = clockRuns ? blockEnd : -1.0;

    runDay();
    chooseBells();
    takeCalls();

    if (clockRuns)
        ringRingers();
    else
        parkedCount = 0;

    // finishBlock still adds parked notes and note-offs to events, so it has to run before
    // writeOutput.
    finishBlock();
    writeOutput (io);
}

void TowerEngine::takeMaterial() noexcept
{
    // The audio thread never waits here: if the lock is taken, the flag stays set and the next
    // block tries again.
    if (materialPending.load() && materialLock.tryEnter())
    {
        takeSnapshot (liveMaterial, pendingMaterial);
        materialPending.store (false);
        materialLock.exit();
    }
}

void TowerEngine::readInput (const juce::MidiBuffer& input) noexcept
{
    const bool callKeys = paramOn (values, TowerIndex::callKeys);
    const bool latch = paramOn (values, TowerIndex::latch);
    const bool thru = paramOn (values, TowerIndex::thru);

    for (const auto m : input)
    {
        if (m.numBytes < 1 || m.data == nullptr)
            continue;

        const int sample = std::max (0, m.samplePosition);
        const int status = m.data[0];
        const int kind = status & 0xf0;
        const bool full = m.numBytes >= 3;   // a note or controller message with its data bytes

        const bool noteOn = full && kind == 0x90 && m.data[2] > 0;
        const bool noteOff = full && (kind == 0x80 || (kind == 0x90 && m.data[2] == 0));

        if (noteOn || noteOff)
        {
            const int n = m.data[1] & 0x7f;
            // Channel and note in one index: note 60 on the second channel is 1 * 128 + 60 = 188.
            // endSounding splits it again.
            const int key = (status & 0x0f) * 128 + n;

            // The note-off of a key passed on with THRU follows it, whatever THRU and CALL KEYS
            // say now.
            bool offPassed = false;
            if (noteOff && passed.remove (key))
            {
                // remove has already lowered passed.total, so this note-off may use the room that
                // was held back for it.
                events.addRef (sample, m.data, m.numBytes, soundingCount + passed.total);
                offPassed = true;
            }

            // A key that went down as an ordinary key is released as one, even with CALL KEYS
            // turned on since.
            if (callKeys && n <= 35 && ! (noteOff && keyDown[n] != 0))
            {
                // A call key: never held, never passed on.
                if (noteOn && n == 24)
                    callRequest.store (RowStepper::bobCall);
                else if (noteOn && n == 26)
                    callRequest.store (RowStepper::singleCall);
                continue;
            }

            if (noteOn)
            {
                // Within a block keysHeld only turns true; releases count once runBlock recomputes
                // it. A chord struck in the same block as the last release therefore extends the
                // latched one.
                if (latch && ! keysHeld)
                    latchedCount = 0;   // a new chord replaces the latched one
                keyDown[n] = 1;
                // Removing the key first keeps the list free of duplicates and moves a repeated
                // key to the end, as the newest.
                removeKey (heldKeys, heldCount, n);
                if (heldCount < 128)
                    heldKeys[heldCount++] = n;
                if (latch && latchedCount < 128 && ! containsKey (latchedKeys, latchedCount, n))
                    latchedKeys[latchedCount++] = n;
                keysHeld = true;
            }
            else
            {
                keyDown[n] = 0;
                removeKey (heldKeys, heldCount, n);
            }

            if (thru && ! offPassed)
            {
                // A note-on is passed only if its own note-off would fit too, hence the + 1. If it
                // is refused, it is not counted and no note-off is owed.
                if (noteOff)
                    emitExternal (sample, m.data, m.numBytes);
                else if (events.addRef (sample, m.data, m.numBytes, soundingCount + passed.total + 1))
                    passed.add (key);
            }
            continue;
        }

        // All notes off (123) and all sound off (120) also drop the latched chord. The message
        // itself is still passed on below.
        if (full && kind == 0xb0 && (m.data[1] == 123 || m.data[1] == 120))
        {
            std::fill (std::begin (keyDown), std::end (keyDown), (uint8_t) 0);
            heldCount = 0;
            latchedCount = 0;
            allNotesOff.store (true);
        }

        // Messages other than notes go through whatever THRU says.
        emitExternal (sample, m.data, m.numBytes);
    }
}

void TowerEngine::switchMpe() noexcept
{
    const bool mpe = paramOn (values, TowerIndex::mpe);
    if (mpe == mpeActive)
        return;

    // The old notes end on the channels they were started on, before the new channel scheme
    // applies.
    endAllNotes();
    if (mpe)
    {
        sendRpn (1, 6, 15);   // MPE configuration: fifteen member channels
        // startNote scales its bends to this range, 4800 cents to 8192 steps; the two must change
        // together.
        for (int ch = 2; ch <= 16; ++ch)
            sendRpn (ch, 0, 48);   // pitch-bend range of 48 semitones
    }
    mpeActive = mpe;
}

// Picks the clock for the block: the host's while it plays, otherwise an internal one in
// standalone or while keys are held or latched. With neither, the clock stands still.
void TowerEngine::runClock (const BlockTiming& timing) noexcept
{
    if (timing.standalone)
    {
        const float tempo = values[TowerIndex::tempo];
        bpm = std::isfinite (tempo) ? (double) tempo : 112.0;
    }
    else
    {
        bpm = timing.bpm;
    }
    if (! (bpm >= 20.0))   // also catches NaN
        bpm = 20.0;
    if (bpm > 400.0)
        bpm = 400.0;

    // At 48000 Hz and 120 bpm a beat is 24000 samples, so a block of 480 samples covers 0.02
    // beats.
    samplesPerBeat = sampleRate * 60.0 / bpm;
    const double blockBeats = (double) blockLength / samplesPerBeat;
    const bool keysOrLatch = keysHeld || latchedCount > 0;

    bool internal = false;
    double start = internalBeat;
    clockRuns = false;

    if (timing.standalone)
    {
        hostWasPlaying = false;
        internal = true;
    }
    else if (hostWasPlaying && ! timing.playing && ! keysOrLatch)
    {
        // Only the block in which the host stops comes here, so the notes are cut once.
        endAllNotes();
        hostWasPlaying = false;
        internalRunning = false;
    }
    else
    {
        hostWasPlaying = timing.playing;
        if (timing.playing)
        {
            // Forgetting the internal run makes the next one start from beat 0.
            internalRunning = false;
            start = timing.ppq;
            clockRuns = true;
        }
        else if (keysOrLatch)
        {
            internal = true;
        }
        else
        {
            // Letting go of the keys stops the clock but cuts nothing: sounding notes run out
            // their lengths in finishBlock.
            internalRunning = false;
        }
    }

    if (internal)
    {
        if (internalRunning)
        {
            start = internalBeat;
        }
        else
        {
            // Playing keys with the host stopped always begins at beat 0.
            for (auto& r : ringers)
                r.lastStep = -1;
            start = 0.0;
        }
        internalRunning = true;
        internalBeat = start + blockBeats;
        clockRuns = true;
    }

    blockStart = start;
    blockEnd = start + blockBeats;
}

void TowerEngine::runDay() noexcept
{
    dayActive = paramOn (values, TowerIndex::dayOn) && clockRuns;
    lastBarOfDay = false;

    if (! dayActive)
    {
        dayLight = 0.0f;
        // With -1, switching the day on does not count as a new day.
        lastDayBar = -1;
        dayPosition = -1.0f;
        dayBar = 0;
        dayLength = 0;
        return;
    }

    const int bars = DayLengthChoice::bars[paramInt (values, TowerIndex::dayBars, 0, DayLengthChoice::count - 1)];
    const double l = (double) bars;
    // The second fmod brings positions before beat 0 into range: with 8 bars, bar -1 becomes -1 +
    // 8 = 7.
    const double barPos = std::fmod (std::fmod (blockStart / (double) numerator, l) + l, l);
    const int bar = clampInt ((int) barPos, 0, bars - 1);
    float f = (float) (barPos / l);
    // Rounding to float can give exactly 1; this turns it into 0.
    f -= std::floor (f);

    // Light rises over the first three quarters, falls until 0.95 and stays dark to the end. At f
    // = 0.375 it is smooth (0.5) = 0.5.
    float light = 0.0f;
    if (f < 0.75f)
        light = smooth (f / 0.75f);
    else if (f < 0.95f)
        light = 1.0f - smooth ((f - 0.75f) / 0.2f);

    dayLight = light * values[TowerIndex::dayDepth];
    values[TowerIndex::colour] = std::min (1.0f, values[TowerIndex::colour] + 0.6f * dayLight);
    lastBarOfDay = bar == bars - 1;
    dayPosition = f;
    dayBar = bar;
    dayLength = bars;

    // A new day: every ringer with bells starts its method again.
    if (lastDayBar >= 0 && bar < lastDayBar)
        for (int r = 0; r < 4; ++r)
            if (ringers[r].stepper.bellCount > 0)
                restartRinger (r, std::min (8, (int) ringers[r].stepper.bellCount),
                               ringerInt (r, TowerIndex::rMethod, 0, 8));
    // The test above sees a new day in any step back, from the last bar to 0 as well as a host
    // jump from bar 5 to 2.
    lastDayBar = bar;
}

void TowerEngine::takeCalls() noexcept
{
    // There is one slot, so of several calls stored since the last block only the latest is taken.
    // It is counted even when no ringer is on.
    const int c = callRequest.exchange (0);
    if (c == 0)
        return;

    ++callsTaken;
    for (auto r = 0; r < 4; ++r)
        if (ringerOn (r, TowerIndex::rOn))
            ringers[r].stepper.takeCall (c);
}

void TowerEngine::flush (juce::MidiBuffer& dest, int destBytes)
{
    // A repeated flush ends here, as the first one left all of these empty.
    if (soundingCount == 0 && parkedCount == 0 && heldCount == 0 && ! keysHeld && passed.total == 0)
        return;

    parkedCount = 0;
    endSounding (dest, destBytes);
    std::fill (std::begin (keyDown), std::end (keyDown), (uint8_t) 0);
    heldCount = 0;
    keysHeld = false;
}

void TowerEngine::endSounding (juce::MidiBuffer& dest, int destBytes)
{
    MidiOut writer (dest, destBytes);
    for (int i = 0; i < soundingCount; ++i)
    {
        const auto& n = sounding[i];
        const juce::uint8 bytes[3] = { (juce::uint8) (0x80 + clampInt (n.channel, 1, 16) - 1),
                                       (juce::uint8) clampInt (n.note, 0, 127), 0 };
        writer.add (bytes, 3, 0);
        // Tower notes are recorded in the take; the passed-on keys below are not.
        pushTake (0, n.note, 0, n.channel, false);
    }
    soundingCount = 0;

    for (int key = 0; passed.total > 0 && key < KeyCounts::kKeys; ++key)
    {
        // The same key may have been passed on more than once, and each count is owed its own
        // note-off.
        while (passed.remove (key))
        {
            const juce::uint8 bytes[3] = { (juce::uint8) (0x80 + key / 128), (juce::uint8) (key % 128), 0 };
            writer.add (bytes, 3, 0);
        }
    }
}
