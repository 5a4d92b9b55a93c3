// The harp's clock and block section through a real processor: its own clock, the host's
// transport (start mid-beat, jumps, stop), MIDI clock, the late catch, hold and pedal,
// pass-through, flushes, TOWER INTO HARP, malformed input and the real-time bounds.

#include "support/AllocationCounter.h"
#include "support/HarpRig.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <vector>

namespace
{
    constexpr int step = 6000;
    constexpr juce::uint8 startByte = 0xfa, stopByte = 0xfc, clockByte = 0xf8;

    std::vector<juce::int64> every (juce::int64 first, juce::int64 spacing, juce::int64 before)
    {
        std::vector<juce::int64> result;
        for (juce::int64 s = first; s < before; s += spacing)
            result.push_back (s);
        return result;
    }

    std::vector<juce::int64> onSamples (const HarpRig& rig)
    {
        std::vector<juce::int64> result;
        for (const auto& e : rig.noteOns())
            result.push_back (e.sample);
        return result;
    }
}

TEST (HarpClock, OwnClockStartsFourMillisecondsAfterTheKeyAndStopsOnRelease)
{
    HarpRig rig;
    rig.set (HarpIndex::clockOut, 1.0f);
    rig.key (1000, 48);
    rig.release (20000, 48);
    rig.run (40000);

    // Beat 0 at 1000 + int(48000 * 0.004) = 1192; a step every 6000, a tick every 1000.
    EXPECT_EQ (onSamples (rig), (std::vector<juce::int64> { 1192, 7192, 13192, 19192 }));
    EXPECT_EQ (rig.onPitches(), (std::vector<int> { 48, 60, 48, 60 }));
    EXPECT_EQ (rig.samplesOf (startByte), (std::vector<juce::int64> { 1192 }));
    EXPECT_EQ (rig.samplesOf (clockByte), every (1192, 1000, 20000));
    EXPECT_EQ (rig.samplesOf (stopByte), (std::vector<juce::int64> { 20000 }));
    rig.expectBalanced();
}

TEST (HarpClock, StandaloneRunsOnTheTempoParameter)
{
    // The engine alone, as the standalone program drives it: the tower's TEMPO in slot 11.
    auto harp = std::make_unique<HarpEngine>();
    harp->prepare (48000.0);
    float values[kHarpParamCount];
    harpDefaults (values);
    values[HarpIndex::tempo] = 60.0f;                   // one beat 48000 samples, a step 12000
    values[HarpIndex::run] = 1.0f;                      // RUN: the clock starts without keys

    BlockTiming timing;
    timing.standalone = true;
    timing.playing = true;                              // ignored in the standalone program
    timing.bpm = 200.0;
    timing.numSamples = 1000;

    std::vector<juce::int64> ons;
    juce::MidiBuffer io;
    for (int b = 0; b < 30; ++b)
    {
        io.clear();
        if (b == 2)
            io.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 500);
        harp->runBlock (io, values, timing);
        for (const auto m : io)
            if (m.getMessage().isNoteOn())
                ons.push_back (b * 1000 + m.samplePosition);
    }
    // The clock ran from sample 0; the key's steps fall on its grid: 12000 and 24000.
    EXPECT_EQ (ons, (std::vector<juce::int64> { 12000, 24000 }));
}

TEST (HarpClock, HostStartMidBeatClocksOnTheGrid)
{
    HarpRig rig;
    rig.set (HarpIndex::clockOut, 1.0f);
    rig.hostPlays (120.0, 3.99);
    rig.key (0, 48);
    rig.run (4 * 512);

    // nextClock = ceil(95.76 - 1e-6) / 24 = 4.0, 0.01 beat (240 samples) in; the first step
    // (index 16) is there too.
    EXPECT_EQ (rig.samplesOf (startByte), (std::vector<juce::int64> { 0 }));
    EXPECT_EQ (rig.samplesOf (clockByte), every (240, 1000, 4 * 512));
    EXPECT_EQ (onSamples (rig), (std::vector<juce::int64> { 240 }));
}

TEST (HarpClock, HostJumpsRestartTheHandWithoutAStart)
{
    struct Case { double jump; std::vector<int> pitches; };
    for (const auto& c : { Case { 0.03, { 48, 52, 55, 48, 52 } }, Case { 0.01, { 48, 52, 55, 60, 64 } } })
    {
        SCOPED_TRACE (c.jump);
        HarpRig rig;
        rig.set (HarpIndex::clockOut, 1.0f);
        rig.hostPlays();
        rig.key (0, 48);
        rig.key (0, 52);
        rig.key (0, 55);
        rig.run (30 * 512);
        rig.h().playHead.ppq += c.jump;
        rig.run (2 * step);
        EXPECT_EQ (rig.onPitches(), c.pitches);
        EXPECT_EQ (rig.samplesOf (startByte).size(), 1u);
        const auto ons = onSamples (rig);
        ASSERT_EQ (ons.size(), 5u);
        // Step 3 (beat 0.75) is now 0.64 + jump beats into the song at sample 15360.
        EXPECT_NEAR ((double) ons[3], 15360.0 + (0.75 - 0.64 - c.jump) * 24000.0, 1.0);
    }
}

TEST (HarpClock, HostStopWithKeysHeldHandsOverToTheOwnClock)
{
    HarpRig rig;
    rig.set (HarpIndex::clockOut, 1.0f);
    rig.hostPlays();
    rig.key (0, 48);
    rig.key (0, 52);
    rig.key (0, 55);
    rig.run (47 * 512);                           // steps 0..4 at 0..24000
    rig.h().playHead.playing = false;
    rig.run (2 * step);

    EXPECT_EQ (rig.samplesOf (stopByte), (std::vector<juce::int64> { 24064 }));
    EXPECT_EQ (rig.samplesOf (startByte), (std::vector<juce::int64> { 0, 24064 }));
    // The own clock starts from beat 0 at the stop, with the hand from the first string.
    EXPECT_EQ (rig.onPitches(), (std::vector<int> { 48, 52, 55, 60, 64, 48, 52 }));
    EXPECT_EQ (onSamples (rig).back(), 24064 + step);
}

TEST (HarpClock, LateCatchPlaysTheStepThatFoundNoString)
{
    struct Case { juce::int64 keyAt; juce::int64 firstNote; };
    // Within min(0.45 step, 35 ms) = 1680 samples of the empty step: played 192 after the key.
    // Later than that: the next step.
    for (const auto& c : { Case { 100, 292 }, Case { 1600, 1792 }, Case { 1700, 6000 } })
    {
        SCOPED_TRACE (c.keyAt);
        HarpRig rig;
        rig.hostPlays();
        rig.key (c.keyAt, 60);
        rig.run (step + 100);
        const auto ons = onSamples (rig);
        ASSERT_FALSE (ons.empty());
        EXPECT_EQ (ons.front(), c.firstNote);
    }
}

TEST (HarpClock, HoldAndPedalKeepTheChord)
{
    HarpRig rig;
    rig.set (HarpIndex::octaves, 1.0f);
    rig.hostPlays();
    rig.controller (0, 64, 127);                  // pedal down
    rig.key (0, 60);
    rig.key (0, 64);
    rig.release (1000, 60);
    rig.release (1000, 64);
    rig.key (13000, 67);                          // a new chord replaces the held one
    rig.release (14000, 67);
    rig.controller (20000, 64, 0);                // pedal up with no key down
    rig.run (5 * step);

    // 60 64 60 from the held chord; 67 replaces it; after the pedal lifts nothing is held.
    EXPECT_EQ (rig.onPitches(), (std::vector<int> { 60, 64, 60, 67 }));
    for (const auto& e : rig.h().output)
        EXPECT_FALSE (e.message.isController() && e.message.getControllerNumber() == 64);
    rig.expectBalanced();
}

TEST (HarpClock, HoldParameterKeepsPlayingAfterRelease)
{
    HarpRig rig;
    rig.set (HarpIndex::hold, 1.0f);
    rig.set (HarpIndex::octaves, 1.0f);
    rig.key (0, 60);
    rig.key (0, 64);
    rig.release (500, 60);
    rig.release (500, 64);
    rig.run (4 * step);
    // Own clock from 192; the held chord plays on.
    EXPECT_EQ (onSamples (rig), (std::vector<juce::int64> { 192, 6192, 12192, 18192 }));
    EXPECT_EQ (rig.onPitches(), (std::vector<int> { 60, 64, 60, 64 }));
}

TEST (HarpClock, NotesOutsideRangeOrChannelPassWithTheirNoteOffs)
{
    HarpRig rig;
    rig.set (HarpIndex::lowKey, 40.0f);
    rig.set (HarpIndex::channelIn, 1.0f);
    rig.key (100, 30);                            // below LOWEST KEY
    rig.key (200, 60, 90, 3);                     // another channel
    rig.run (512);
    rig.set (HarpIndex::lowKey, 0.0f);            // the range changes before the note-off
    rig.set (HarpIndex::channelIn, 0.0f);
    rig.release (600, 30);
    rig.release (700, 60, 3);
    rig.release (800, 61);                        // never passed: consumed
    rig.run (1024);

    const std::vector<NoteEvent> expected {
        { 100, 30, 100, 1, true }, { 200, 60, 90, 3, true }, { 600, 30, 0, 1, false }, { 700, 60, 0, 3, false },
    };
    EXPECT_EQ (rig.notes(), expected);
    const auto& display = rig.harp().harpDisplay;
    EXPECT_EQ (display.passedChannel, 3);
    EXPECT_EQ (display.passedOutside, 1);
}

TEST (HarpClock, ThruControllersAndAllNotesOff)
{
    HarpRig rig;
    rig.set (HarpIndex::thru, 1.0f);
    rig.set (HarpIndex::octaves, 1.0f);
    rig.hostPlays();
    rig.key (0, 60);
    rig.controller (10, 7, 99);
    rig.controller (3000, 123, 0);                // mid-note: everything stops here
    rig.h().addInput (3100, juce::MidiMessage::pitchWheel (1, 9000));
    rig.run (2 * step);

    // The string's own note-on passes (THRU) beside the harp's; the harp's note is cut at
    // 3000; the key is gone, so nothing more plays.
    EXPECT_EQ (rig.noteOns().size(), 2u);
    ASSERT_EQ (rig.notes().size(), 3u);
    EXPECT_EQ (rig.notes().back(), (NoteEvent { 3000, 60, 0, 1, false }));
    bool sawVolume = false, sawAllOff = false, sawBend = false;
    for (const auto& e : rig.h().output)
    {
        sawVolume |= e.message.isController() && e.message.getControllerNumber() == 7 && e.sample == 10;
        sawAllOff |= e.message.isController() && e.message.getControllerNumber() == 123 && e.sample == 3000;
        sawBend |= e.message.isPitchWheel() && e.sample == 3100;
    }
    EXPECT_TRUE (sawVolume);
    EXPECT_TRUE (sawAllOff);
    EXPECT_TRUE (sawBend);

    // The passed-through key still owes its note-off: a flush sends it.
    juce::MidiBuffer dest;
    rig.harp().flush (dest);
    ASSERT_EQ (dest.getNumEvents(), 1);
    const auto off = (*dest.begin()).getMessage();
    EXPECT_TRUE (off.isNoteOff());
    EXPECT_EQ (off.getNoteNumber(), 60);
    EXPECT_EQ (off.getChannel(), 1);
}

TEST (HarpClock, InstrumentSwitchFlushesAndQueuedNotesNeverSound)
{
    HarpRig rig;
    rig.set (HarpIndex::canonOn, 1.0f);
    rig.set (HarpIndex::canonDelay, 8.0f);        // one bar later: still queued at the switch
    rig.set (HarpIndex::canonChannel, 5.0f);
    rig.set (HarpIndex::gate, 2.0f);              // long notes: sounding at the switch
    rig.hostPlays();
    rig.key (0, 60);
    rig.run (1000);
    rig.h().setTower (TowerIndex::instrument, 0.0f);
    rig.run (512);
    rig.h().setTower (TowerIndex::instrument, 1.0f);
    rig.run (200000);

    // The harp's note ends in the block of the switch; its canon copy, queued for a bar
    // later, never sounds (whatever the tower played meanwhile).
    bool ended = false;
    for (const auto& e : rig.notes())
    {
        ended |= e == NoteEvent { 1000, 60, 0, 1, false };
        EXPECT_NE (e.channel, 5) << e;
    }
    EXPECT_TRUE (ended);
}

TEST (HarpClock, SecondPrepareEndsWhatWasSounding)
{
    HarpRig rig;
    rig.set (HarpIndex::gate, 2.0f);
    rig.hostPlays();
    rig.key (0, 60);
    rig.run (1024);
    ASSERT_EQ (rig.noteOns().size(), 1u);
    rig.h().processor.prepareToPlay (48000.0, 512);
    rig.run (512);
    const auto notes = rig.notes();
    ASSERT_GE (notes.size(), 2u);
    EXPECT_EQ (notes[1], (NoteEvent { 1024, 60, 0, 1, false }));
}

TEST (HarpClock, BypassFlushesTheHarp)
{
    HarpRig rig;
    rig.set (HarpIndex::gate, 2.0f);
    rig.hostPlays();
    rig.key (0, 60);
    rig.run (512);
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::controllerEvent (1, 7, 5), 10);
    juce::AudioBuffer<float> audio (2, 512);
    rig.h().processor.processBlockBypassed (audio, midi);
    int offs = 0, others = 0;
    for (const auto m : midi)
    {
        const auto msg = m.getMessage();
        offs += msg.isNoteOff() && msg.getNoteNumber() == 60 ? 1 : 0;
        others += msg.isController() ? 1 : 0;
    }
    EXPECT_EQ (offs, 1);
    EXPECT_EQ (others, 1);
}

TEST (HarpClock, ZeroLengthBlocksAndShortEventsAreSafe)
{
    HarpRig rig;
    rig.hostPlays();
    rig.run (512);

    auto& p = rig.h().processor;
    juce::MidiBuffer midi;
    const juce::uint8 oneByte[] = { 0x90 };
    const juce::uint8 twoBytes[] = { 0x90, 60 };
    const juce::uint8 shortBend[] = { 0xe0, 1 };
    midi.addEvent (oneByte, 1, 0);
    midi.addEvent (twoBytes, 2, 0);
    midi.addEvent (shortBend, 2, 0);
    midi.addEvent (juce::MidiMessage::noteOn (1, 62, (juce::uint8) 100), 0);
    juce::AudioBuffer<float> empty (2, 0);
    p.processBlock (empty, midi);
    for (const auto m : midi)
        EXPECT_GE (m.samplePosition, 0);

    // The truncated messages were no strings; the whole one was.
    rig.run (step);
    EXPECT_EQ (rig.onPitches().front(), 62);
}

TEST (HarpClock, TakeTapRecordsTempoAndNotes)
{
    HarpRig rig;
    rig.set (HarpIndex::octaves, 1.0f);
    rig.harp().harpTap.armed.store (true);
    rig.hostPlays (120.0, 2.0);
    rig.key (0, 60, 90);
    rig.run (step);

    auto& tap = rig.harp().harpTap;
    ASSERT_GE (tap.fifo.getNumReady(), 3);
    int s1, n1, s2, n2;
    tap.fifo.prepareToRead (3, s1, n1, s2, n2);
    const TakeEvent tempo = tap.events[s1];
    const TakeEvent on = tap.events[s1 + 1];
    const TakeEvent off = tap.events[s1 + 2];
    EXPECT_EQ (tempo.note, -1);
    EXPECT_FLOAT_EQ (tempo.bpm, 120.0f);
    EXPECT_DOUBLE_EQ (tempo.time, 2.0);
    EXPECT_EQ (on.note, 60);
    EXPECT_EQ (on.velocity, 90);
    EXPECT_TRUE (on.noteOn);
    EXPECT_DOUBLE_EQ (on.time, 2.0);
    EXPECT_FALSE (off.noteOn);
    EXPECT_NEAR (off.time, 2.0 + 2699.0 / 24000.0, 1e-9);
}

TEST (HarpClock, TowerIntoHarpConsumesThePedalAndPassesOtherMessagesOnce)
{
    HarpRig rig;
    rig.h().setTower (TowerIndex::instrument, 2.0f);
    rig.controller (100, 64, 127);
    rig.controller (200, 7, 80);
    rig.controller (300, 64, 0);
    rig.run (1024);
    int pedal = 0, volume = 0;
    for (const auto& e : rig.h().output)
    {
        pedal += e.message.isController() && e.message.getControllerNumber() == 64 ? 1 : 0;
        volume += e.message.isController() && e.message.getControllerNumber() == 7 ? 1 : 0;
    }
    EXPECT_EQ (pedal, 0);
    EXPECT_EQ (volume, 1);
}

// The heaviest settings: CHORD over 48 strings, four ratchets, canon, the fastest rate doubled
// at 400 BPM, and MIDI clock out. Nothing is allocated, the work per block stays small, every
// note ends, and the output never outgrows its room.
TEST (HarpClock, HeaviestSettingsStayRealTime)
{
    for (int block : { 512, 8192 })
    {
        SCOPED_TRACE (block);
        HarpRig rig (block);
        rig.set (HarpIndex::mode, 12.0f);
        rig.set (HarpIndex::rate, 0.0f);
        rig.set (HarpIndex::doubleRate, 1.0f);
        rig.set (HarpIndex::octaves, 4.0f);
        rig.set (HarpIndex::octDir, 2.0f);
        rig.set (HarpIndex::canonOn, 1.0f);
        rig.set (HarpIndex::canonDelay, 0.0f);
        rig.set (HarpIndex::clockOut, 1.0f);
        rig.set (HarpIndex::gate, 2.0f);
        rig.set (HarpIndex::arcOn, 1.0f);
        rig.set (HarpIndex::arcOctaves, 1.0f);
        rig.lanes (4, { 4 });
        rig.set (HarpIndex::laneLengthBase + 4, 1.0f);
        rig.hostPlays (400.0);
        for (int k = 0; k < 16; ++k)
            rig.key (0, 36 + 5 * k);

        const auto started = std::chrono::steady_clock::now();
        rig.run (48000 * 5);
        const double seconds = std::chrono::duration<double> (std::chrono::steady_clock::now() - started).count();

        EXPECT_EQ (rig.h().allocations, 0u);
        EXPECT_EQ (rig.harp().poolCount, 48);
        EXPECT_GT (rig.noteOns().size(), 1000u);
       #if ! TALV_OSKA_ASAN   // under the sanitizers every memory access is checked: no real-time measure
        EXPECT_LT (seconds, 5.0);
       #else
        (void) seconds;
       #endif
        // Release everything and let the notes end: nothing hangs.
        for (int k = 0; k < 16; ++k)
            rig.release (rig.h().position, 36 + 5 * k);
        rig.h().playHead.playing = false;
        rig.run (48000);
        rig.expectBalanced();
    }
}
