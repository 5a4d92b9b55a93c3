// The harp's block section: lanes hand-over, tempo and clock (the host's transport or the
// harp's own), the keys and pass-through of the input, the hold and sustain pedal, the end
// of the block, the display, the prepare-time reset and the flush.

#include "engine/HarpEngine.h"
#include "engine/ParamValues.h"
#include "engine/LaneFunctions.h"
#include "processor/ParameterTables.h"

#include <cmath>
#include <numeric>

namespace
{
    constexpr juce::uint8 midiStart = 0xfa;
    constexpr juce::uint8 midiStop = 0xfc;

    void removeKey (HarpString* list, int32_t& count, int note) noexcept
    {
        // Compacts the list in place, so the remaining keys keep their order.
        int w = 0;
        for (int i = 0; i < count; ++i)
            if (list[i].note != note)
                list[w++] = list[i];
        count = w;
    }

    bool containsKey (const HarpString* list, int count, int note) noexcept
    {
        for (int i = 0; i < count; ++i)
            if (list[i].note == note)
                return true;
        return false;
    }

    // Both arguments must be positive. For 6 and 4 the divisor is 2 and the step 2, which gives
    // 12.
    int64_t leastCommonMultiple (int64_t a, int64_t b) noexcept
    {
        constexpr int64_t cap = (int64_t) 1 << 40;
        const int64_t g = std::gcd (a, b);
        const int64_t step = b / g;
        // Tested by division before the product is formed, so the multiplication cannot overflow.
        if (a > cap / step)
            return cap;
        return std::min (a * step, cap);
    }
}

//==============================================================================
void HarpEngine::prepare (double newSampleRate)
{
    // The rate scales all the timing below, so zero, negative and non-finite values are replaced
    // here.
    sampleRate = newSampleRate > 0.0 && std::isfinite (newSampleRate) ? newSampleRate : 44100.0;

    // Notes still sounding get their note-offs at the next block; queued ones never started.
    for (int i = 0; i < soundingCount && staleCount < kMaxSounding; ++i)
        staleNotes[staleCount++] = sounding[i];
    soundingCount = 0;
    queueCount = 0;

    out.clear();
    out.ensureSize (kOutputBytes);
    events.clear (kOutputBytes);

    // A negative expected position, together with hostWasPlaying cleared, makes the next playing
    // block count as a fresh start.
    expectedPpq = -1.0;
    resync = true;
    pendingStart = -1;
    catchStep = -1;
    catchSample = -1;
    catchNextTime = 0.0;
    running = false;
    ownClock = false;
    hostWasPlaying = false;
    hostPlaying = false;
    historyCount = 0;
    frozen = false;
    // The same seed each time, so the random sequence begins alike after every prepare.
    harpRandom.setSeed (0x4D4F5256);
}

//==============================================================================
void HarpEngine::noteOff (int sample, int note, int channel)
{
    // Channels are 1 to 16 here and 0 to 15 in the status byte.
    const juce::uint8 bytes[3] = { (juce::uint8) (0x80 | ((channel - 1) & 0x0f)), (juce::uint8) (note & 0x7f), 0 };
    events.addShort (sample, bytes, 3, 0);
}

void HarpEngine::shortMessage (int sample, juce::uint8 status)
{
    // The last argument is the number of note-offs still to come, for the harp's own notes and for
    // those passed through. Note-offs themselves give 0.
    events.addShort (sample, &status, 1, soundingCount + passed.total);
}

void HarpEngine::passEvent (const juce::MidiMessageMetadata& m, int s)
{
    events.addRef (s, m.data, m.numBytes, soundingCount + passed.total);
}

void HarpEngine::sendStale (int sample)
{
    // These notes were sounding when prepare ran; they end here once and are then forgotten.
    for (int i = 0; i < staleCount; ++i)
        noteOff (sample, staleNotes[i].note, staleNotes[i].channel);
    staleCount = 0;
}

//==============================================================================
void HarpEngine::restartHand (double clockBeat)
{
    // Puts the hand back to its first step, to go on from clockBeat. The keys, the held chord and
    // the sounding and queued notes are left alone, so a jump of the host's position does not lose
    // the chord.
    laneCounter = 0;
    stepsPlayed = 0;
    position = 0;
    currentString = 0;
    lastNote = -1;
    chordChanged = true;
    historyCount = 0;
    frozen = false;
    resync = true;
    lastStepNominal = -1.0;
    lastStepTime = -1.0e9;
    nextClock = clockBeat;
    catchStep = -1;
    catchSample = -1;
    catchNextTime = 0.0;
}

void HarpEngine::stopOwnClock (const float* v, int sample)
{
    // Stop goes out only for the harp's own clock; followClock sends the one for the host's
    // transport. The call also matters when nothing runs yet, since it cancels a start that is
    // still pending.
    if (ownClock && paramOn (v, HarpIndex::clockOut))
        shortMessage (sample, midiStop);
    running = false;
    ownClock = false;
    pendingStart = -1;
    resync = true;
    catchStep = -1;
    catchSample = -1;
    catchNextTime = 0.0;
}

void HarpEngine::updateHold (const float* v, int sample)
{
    const bool h = paramOn (v, HarpIndex::hold) || pedal;
    // Only a change does anything, so this can be called for each block and each pedal message.
    if (h == holding)
        return;
    holding = h;
    if (holding)
    {
        // The keys down at this moment become the held chord; releasing them later shortens keys
        // but not heldKeys.
        std::copy (keys, keys + keyCount, heldKeys);
        heldCount = keyCount;
        return;
    }
    // Leaving hold drops the held chord. With no key down, no host transport and RUN off, nothing
    // is left to keep the own clock going.
    heldCount = 0;
    if (keyCount == 0 && ! hostPlaying && ! paramOn (v, HarpIndex::run))
        stopOwnClock (v, sample);
}

//==============================================================================
void HarpEngine::endNotesAndQueue (int sample)
{
    // Queued notes have not started, so they are dropped without note-offs.
    for (int i = 0; i < soundingCount; ++i)
        noteOff (sample, sounding[i].note, sounding[i].channel);
    soundingCount = 0;
    queueCount = 0;
}

void HarpEngine::handleInput (const juce::MidiMessageMetadata& m, int s, const float* v)
{
    const juce::uint8* d = m.data;
    const int size = m.numBytes;
    const int status = d[0];
    const int type = status & 0xf0;

    // System messages and data without a status byte carry no channel, so they go through
    // untouched.
    if (status < 0x80 || status >= 0xf0)
    {
        passEvent (m, s);
        return;
    }

    // A note-on with velocity 0 is a note-off. Whatever matches none of these branches, such as
    // pitch bend, ends in takePressure, which passes it on.
    if (type == 0x90 && size >= 3 && d[2] > 0)
        takeNoteOn (m, s, v);
    else if (size >= 3 && (type == 0x80 || (type == 0x90 && d[2] == 0)))
        takeNoteOff (m, s, v);
    else if (type == 0xb0 && size >= 3)
        takeController (m, s, v);
    else
        takePressure (m, s);
}

void HarpEngine::takeNoteOn (const juce::MidiMessageMetadata& m, int s, const float* v)
{
    const juce::uint8* d = m.data;
    const int size = m.numBytes;
    const int channel = (d[0] & 0x0f) + 1;
    const int k = d[1] & 0x7f;
    const int velocity = d[2] & 0x7f;
    // One index for channel and key: channel 2, key 60 is 128 + 60 = 188. flush takes it apart
    // again.
    const int bit = (channel - 1) * 128 + k;
    const int channelIn = paramInt (v, HarpIndex::channelIn, 0, 16);

    auto passNote = [&]
    {
        // The extra 1 stands for this note's own note-off. The note is counted only if it really
        // went out, so that takeNoteOff lets through a note-off only for a note-on that was sent.
        if (events.addRef (s, d, size, soundingCount + passed.total + 1))
            passed.add (bit);
    };

    // Keys on another channel or outside the key range pass by.
    if (channelIn != 0 && channelIn != channel)
    {
        passNote();
        passedChannel = channel;
        return;
    }
    if (k < paramInt (v, HarpIndex::lowKey, 0, 127) || k > paramInt (v, HarpIndex::highKey, 0, 127))
    {
        passNote();
        ++passedOutside;
        return;
    }

    // A string.
    if (paramOn (v, HarpIndex::thru))
        passNote();
    // An accepted key clears both of the display's hints about keys that passed by.
    passedChannel = 0;
    passedOutside = 0;
    const bool held = paramOn (v, HarpIndex::hold) || pedal;
    // Read before the held chord is emptied below: a new chord that replaces a held one is then
    // not taken for a first key, and the clock is not started again.
    const int before = held ? heldCount : keyCount;
    if (held && keyCount == 0)
        heldCount = 0;   // the next chord replaces the held one
    // Removing first moves a key struck again to the end with its new velocity. In heldKeys a
    // repeated key keeps its old place and velocity.
    removeKey (keys, keyCount, k);
    if (keyCount < kMaxKeys)
        keys[keyCount++] = { k, velocity };
    if (held && heldCount < kMaxKeys && ! containsKey (heldKeys, heldCount, k))
        heldKeys[heldCount++] = { k, velocity };
    lastKey = k;
    lastVelocity = velocity;

    // The first key: a step that just found no string plays late, or the own clock starts.
    if (before == 0)
    {
        // The key is late by less than 45% of a step and less than 35 ms. At 48000 Hz with steps
        // of 6000 samples the limits are 2700 and 1680, so 1680 applies. samplesBefore turns s
        // into a position that can be compared across blocks.
        if (running && emptyStepIndex >= 0
            && (double) (samplesBefore + s - emptyStepSample) < std::min (stepSamples * 0.45, sampleRate * 0.035))
        {
            catchStep = emptyStepIndex;
            // The step is caught up 4 ms after the key (192 samples at 48000 Hz), which leaves
            // time for other keys of the same chord to arrive.
            catchSample = s + (int) (sampleRate * 0.004);
            catchNextTime = emptyStepNext;
        }
        if (! running && pendingStart < 0)
            pendingStart = s + (int) (sampleRate * 0.004);
    }
}

void HarpEngine::takeNoteOff (const juce::MidiMessageMetadata& m, int s, const float* v)
{
    const juce::uint8* d = m.data;
    const int channel = (d[0] & 0x0f) + 1;
    const int k = d[1] & 0x7f;
    const int bit = (channel - 1) * 128 + k;
    // Decided by what was passed, not by the present settings: a note that went through still gets
    // its note-off after the channel, the key range or THRU has changed.
    if (passed.has (bit))
    {
        events.addRef (s, d, m.numBytes, 0);
        passed.remove (bit);
    }
    // Asked before the removal, so the release of a key the harp never took cannot stop the clock.
    const bool wasKey = containsKey (keys, keyCount, k);
    removeKey (keys, keyCount, k);
    if (wasKey && ! anyKeyHeld() && ! hostPlaying && ! paramOn (v, HarpIndex::run))
        stopOwnClock (v, s);
}

void HarpEngine::takeController (const juce::MidiMessageMetadata& m, int s, const float* v)
{
    const int controller = m.data[1] & 0x7f;
    const int value = m.data[2] & 0x7f;
    if (controller == 64)
    {
        // The usual MIDI split: 0 to 63 is up, 64 to 127 is down. The hold follows at this sample,
        // not at the next block.
        pedal = value >= 64;
        updateHold (v, s);
        return;   // the harp consumes the sustain pedal
    }
    // All sound off and all notes off. The harp empties its chord and ends its own notes before
    // the message is passed on. Notes that were passed through stay counted until their own
    // note-offs arrive.
    if (controller == 120 || controller == 123)
    {
        keyCount = 0;
        heldCount = 0;
        chordCount = 0;
        chordChanged = true;
        endNotesAndQueue (s);
        if (! hostPlaying && ! paramOn (v, HarpIndex::run))
            stopOwnClock (v, s);
        passEvent (m, s);
        return;
    }
    if (controller == 1)
        modWheel = (float) value / 127.0f;
    passEvent (m, s);
}

void HarpEngine::takePressure (const juce::MidiMessageMetadata& m, int s)
{
    // Channel and key pressure share one value, the latest to arrive; the key that a key pressure
    // names is ignored.
    const int type = m.data[0] & 0xf0;
    if (type == 0xd0 && m.numBytes >= 2)
        pressure = (float) (m.data[1] & 0x7f) / 127.0f;
    else if (type == 0xa0 && m.numBytes >= 3)
        pressure = (float) (m.data[2] & 0x7f) / 127.0f;

    passEvent (m, s);
}

void HarpEngine::takeLanes() noexcept
{
    // When the lock is taken, the flag stays set and the next block tries again; until then the
    // old lanes play on.
    if (lanesPending.load() && lanesLock.tryEnter())
    {
        liveLanes = pendingLanes;
        lanesPending.store (false);
        lanesLock.exit();
        // publishDisplay works these flags out afresh after a hand-over.
        liveLaneDefaultsKnown = false;
    }
}

//==============================================================================
void HarpEngine::runBlock (juce::MidiBuffer& io, const float* v, const BlockTiming& timing)
{
    // 1. Lanes hand-over, never waiting.
    takeLanes();

    // 2. Output, block length, tempo.
    out.clear();
    // The swap at the end of the last block left the host's storage here, which may be smaller
    // than the harp needs.
    out.ensureSize (kOutputBytes);
    events.clear (kOutputBytes);
    blockLength = std::max (0, timing.numSamples);
    numerator = std::clamp (timing.numerator, 1, 64);
    double bpm = timing.standalone ? (double) v[HarpIndex::tempo] : timing.bpm;
    // Clamping would let a value that is not a number through, so it is replaced first. The clamp
    // then keeps samplesPerBeat finite and above zero: 24000 at 48000 Hz and 120 bpm.
    if (! std::isfinite (bpm))
        bpm = 120.0;
    tempo = std::clamp (bpm, 20.0, 400.0);
    samplesPerBeat = sampleRate * 60.0 / tempo;

    sendStale (0);

    // 3. Hold.
    updateHold (v, 0);

    // 4. Clock.
    followClock (v, timing);

    // 5. Take tap: a tempo record opens a take.
    openTake();

    // 6. Queued notes that fall into this block.
    playQueued();

    // 7. Step length.
    const double d = stepLength (v);

    // 8. The input, event by event, with the steps between.
    int previous = 0;
    // The steps up to an event are rendered before the event is taken, so a key does not affect
    // steps that lie ahead of it in time.
    for (const auto m : io)
    {
        if (m.numBytes < 1 || m.data == nullptr)
            continue;
        // Out-of-range positions are pulled into the block; in a block of no samples everything
        // falls on 0.
        const int s = std::clamp (m.samplePosition, 0, std::max (blockLength - 1, 0));
        render (previous, s, v, d);
        handleInput (m, s, v);
        previous = s;
    }

    // 9. The rest of the block.
    render (previous, blockLength, v, d);

    // 10. End of block.
    endBlock();

    // 11. Display.
    publishDisplay (v);

    // 12. The harp's output replaces the host buffer.
    events.write (out, kOutputBytes);
    io.swapWith (out);
}

// The host's transport, or the harp's own clock: where beat anchorBeat falls, and whether it runs.
void HarpEngine::followClock (const float* v, const BlockTiming& timing)
{
    const bool clockOut = paramOn (v, HarpIndex::clockOut);
    const bool runOn = paramOn (v, HarpIndex::run);
    hostPlaying = timing.standalone ? false : timing.playing;
    const double ppq = std::isfinite (timing.ppq) ? timing.ppq : 0.0;

    if (hostPlaying)
    {
        // The host counts as playing on when its position is within 0.02 quarter notes of what
        // endBlock predicted. A loop or a jump fails this test and restarts the hand.
        const bool continues = hostWasPlaying && expectedPpq >= 0.0 && std::abs (ppq - expectedPpq) <= 0.02;
        if (! continues)
        {
            // Rounds up to the next 24th of a quarter note: 1.01 becomes 25/24, while 2.0 stays.
            // The small subtraction keeps rounding noise just above a grid point from skipping to
            // the next one.
            restartHand (std::ceil (ppq * 24.0 - 1e-6) / 24.0);
            if (! hostWasPlaying && clockOut)
                shortMessage (0, midiStart);
        }
        // Anchored anew to the host's position in each block, so errors do not add up.
        anchorBeat = ppq;
        anchorSample = 0;
        running = true;
        ownClock = false;
        pendingStart = -1;
    }
    else
    {
        bool notRunning = true;
        // The block in which the host stops. notRunning stays true, so RUN or keys still down can
        // ask for the harp's own clock at once.
        if (hostWasPlaying)
        {
            if (clockOut)
                shortMessage (0, midiStop);
            running = false;
            ownClock = false;
            resync = true;
        }
        else if (ownClock)
        {
            // The own clock goes on from the beat that endBlock stored.
            anchorBeat = ownPosition;
            anchorSample = 0;
            running = true;
            notRunning = false;
            if (! runOn && ! anyKeyHeld())
            {
                stopOwnClock (v, 0);
                notRunning = true;
            }
        }

        if (notRunning)
        {
            running = false;
            // RUN asks for a start at the block's first sample. Held keys ask for one only when
            // none is pending, so the short delay set by takeNoteOn is kept.
            if (runOn || (anyKeyHeld() && pendingStart < 0))
                pendingStart = runOn ? 0 : std::max (pendingStart, 0);
        }
    }
    hostWasPlaying = hostPlaying;
}

// A take armed since the last block opens with a tempo record; one disarmed stops recording.
void HarpEngine::openTake()
{
    const bool armed = harpTap.armed.load();
    // Acts only when the armed state has changed.
    if (armed != harpTap.active)
    {
        harpTap.active = armed;
        if (armed)
        {
            TakeEvent e;
            // The beat at the block's first sample, worked back from the anchor. followClock has
            // to run first, or the anchor would still be the last block's.
            e.time = running ? -anchorSample / samplesPerBeat + anchorBeat : 0.0;
            // A note of -1 marks the record as tempo rather than a note.
            e.note = -1;
            e.velocity = 0;
            e.channel = 0;
            e.noteOn = false;
            e.bpm = (float) tempo;
            harpTap.push (e);
        }
    }
}

// Queued notes that fall into this block start; the others wait.
void HarpEngine::playQueued()
{
    // Waiting notes are moved down in place and keep their order; endBlock later counts their
    // samples from the next block.
    int w = 0;
    for (int i = 0; i < queueCount; ++i)
    {
        const QueuedNote q = queue[i];
        if (q.sample < blockLength)
            playNote (std::max (q.sample, 0), q.note, q.velocity, q.channel, q.length, q.kind);
        else
            queue[w++] = q;
    }
    queueCount = w;
}

void HarpEngine::endBlock()
{
    int w = 0;
    for (int i = 0; i < soundingCount; ++i)
    {
        SoundingNote n = sounding[i];
        // A note that ends exactly at the block's length waits and ends at sample 0 of the next.
        // One with its end at 700 in a block of 512 comes back with 188.
        if (n.endSample < blockLength)
        {
            noteOff (std::max (n.endSample, 0), n.note, n.channel);
            continue;
        }
        n.startSample -= blockLength;
        n.endSample -= blockLength;
        sounding[w++] = n;
    }
    soundingCount = w;

    for (int i = 0; i < queueCount; ++i)
        queue[i].sample -= blockLength;
    // -1 means nothing is pending, so a waiting start is held at 0 or more and cannot turn into
    // that mark. The same goes for catchSample.
    if (pendingStart != -1)
        pendingStart = std::max (pendingStart - blockLength, 0);
    if (catchSample != -1)
        catchSample = std::max (catchSample - blockLength, 0);

    // The beat just after the last sample: from beat 4 at sample 0, 512 samples at 24000 to the
    // beat give about 4.0213. The own clock resumes there, and the host's next position is
    // compared with it.
    const double endBeat = (blockLength - anchorSample) / samplesPerBeat + anchorBeat;
    if (ownClock)
        ownPosition = endBeat;
    expectedPpq = hostPlaying ? endBeat : -1.0;
    samplesBefore += blockLength;

    // The strings go when everything has stopped.
    if (queueCount == 0 && pendingStart < 0 && ! running && ! anyKeyHeld() && chordCount > 0)
    {
        chordCount = 0;
        poolCount = 0;
        sortedCount = 0;
        pathLength = 0;
        chordChanged = true;
    }
}

void HarpEngine::publishDisplay (const float* v)
{
    // If the reader holds the lock, this block's picture is skipped and the audio thread does not
    // wait.
    if (! harpDisplayLock.tryEnter())
        return;

    auto& disp = harpDisplay;
    disp.stringCount = poolCount;
    // Unused places are cleared too, so strings of an earlier, larger chord do not linger.
    for (int i = 0; i < kMaxStrings; ++i)
    {
        disp.note[i] = i < poolCount ? pool[i].note : 0;
        disp.inPlayedOctave[i] = (uint8_t) (i < poolCount && pool[i].inPlayedOctave ? 1 : 0);
    }
    std::copy (&hits[0][0], &hits[0][0] + 3 * kMaxStrings, &disp.hits[0][0]);
    disp.current = currentDisplay >= 0 && currentDisplay < poolCount ? currentDisplay : -1;

    // Whether each lane holds only its default steps changes only when lanes are taken over.
    if (! liveLaneDefaultsKnown)
    {
        for (int i = 0; i < talv::morvatek::kLaneCount; ++i)
            liveLaneIsDefault[i] = laneIsDefault (liveLanes, i);
        liveLaneDefaultsKnown = true;
    }

    const bool lanesOn = paramOn (v, HarpIndex::lanesOn);
    // Steps until path and lanes line up again. Lanes that are off or hold just their defaults do
    // not lengthen it; a path of 6 with one active lane of 4 gives 12.
    int64_t cycle = std::max (pathLength, 1);
    for (int i = 0; i < talv::morvatek::kLaneCount; ++i)
    {
        const bool on = lanesOn && paramOn (v, HarpIndex::laneOnBase + i);
        const int length = paramInt (v, HarpIndex::laneLengthBase + i, 1, 32);
        // The second modulo keeps the position in range for a negative counter.
        if (on && running && poolCount > 0)
            disp.lanePos[i] = (int32_t) (((laneCounterAtStep % length) + length) % length);
        else
            disp.lanePos[i] = -1;
        if (on && ! liveLaneIsDefault[i])
            cycle = leastCommonMultiple (cycle, length);
    }
    disp.stepsPlayed = stepsPlayed;
    disp.cycle = cycle;
    // Runs from cycle down to 1 and never shows 0: with a cycle of 12, 5 steps played leave 7, and
    // 12 steps played show 12 again.
    disp.stepsToCycle = cycle - ((cycle + stepsPlayed % cycle) % cycle);
    disp.arcPhase = paramOn (v, HarpIndex::arcOn) ? arcPhase : -1.0f;
    disp.arcAmount = arcAmount;
    disp.openAmount = openAmount;
    disp.running = (uint8_t) (running ? 1 : 0);
    disp.holding = (uint8_t) (holding && heldCount > 0 ? 1 : 0);
    disp.frozen = (uint8_t) (frozen ? 1 : 0);
    disp.resting = (uint8_t) (paramOn (v, HarpIndex::rest) ? 1 : 0);
    disp.keyCount = holding ? heldCount : keyCount;
    disp.passedChannel = passedChannel;
    disp.passedOutside = passedOutside;
    disp.mode = paramInt (v, HarpIndex::mode, 0, 12);

    harpDisplayLock.exit();
}

//==============================================================================
void HarpEngine::flush (juce::MidiBuffer& dest)
{
    // The note-offs are gathered in out while the lists still exist, then the state is cleared,
    // then they go to dest, which may already hold the tower's. A second flush finds the lists
    // empty and adds nothing, so it can be called for each bypassed block.
    out.clear();
    {
        MidiOut writer (out, 1 << 30);
        auto off = [&writer] (int note, int channel)
        {
            const juce::uint8 bytes[3] = { (juce::uint8) (0x80 | ((channel - 1) & 0x0f)), (juce::uint8) (note & 0x7f), 0 };
            writer.add (bytes, 3, 0);
        };
        for (int i = 0; i < staleCount; ++i)
            off (staleNotes[i].note, staleNotes[i].channel);
        for (int i = 0; i < soundingCount; ++i)
            off (sounding[i].note, sounding[i].channel);
        // Passed notes are stored as counts, so a key that went through twice gets two note-offs.
        // Index 188 is key 60 on channel 2.
        for (int bit = 0; bit < 2048; ++bit)
            for (int i = 0; i < passed.count[bit]; ++i)
                off (bit % 128, bit / 128 + 1);
    }

    staleCount = 0;
    soundingCount = 0;
    queueCount = 0;
    passed.clear();
    keyCount = 0;
    heldCount = 0;
    chordCount = 0;
    // A pedal that is still down counts as up until its next message.
    pedal = false;
    holding = false;
    lastKey = -1;
    poolCount = 0;
    sortedCount = 0;
    pathLength = 0;
    laneCounter = 0;
    stepsPlayed = 0;
    position = 0;
    currentString = 0;
    lastNote = -1;
    chordChanged = true;
    restart = true;
    historyCount = 0;
    frozen = false;
    // ownClock is left as it is: with the host stopped, the next followClock finds no keys and
    // ends it through stopOwnClock, or lets it run on under RUN.
    running = false;
    resync = true;
    pendingStart = -1;
    catchStep = -1;
    catchSample = -1;
    catchNextTime = 0.0;

    {
        MidiOut writer (dest, 1 << 30);
        for (const auto m : out)
            writer.add (m.data, m.numBytes, m.samplePosition);
    }
    out.clear();
}
