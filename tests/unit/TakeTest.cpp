/*
 * Checks how recorded tower and harp events become a MIDI file on disk. Some tests call the
 * building, naming and writing functions directly and decode the bytes with a small reader of
 * their own, so a mistake in the writer cannot hide behind shared code. The Take fixture drives
 * the whole path: events pushed into a tap are drained by the processor, and stopTake puts them in
 * time order, builds and saves the file, updates lastTakeFile and returns the status text. Event
 * times are in beats, with 960 ticks to a beat and four beats to a bar.
 */
#include "content/TakeFile.h"
#include "content/XmlText.h"
#include "processor/TalvOskaProcessor.h"
#include "support/ProcessorProbe.h"
#include "support/TempHome.h"
#include "support/RawText.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>

namespace
{
    using Bytes = std::vector<uint8_t>;

    // An independent reader of the take files: one header, chunk lengths, running status.
    struct ReadEvent
    {
        // Absolute position: readSmf adds up the delta times, so tests can compare ticks without
        // following the gaps between events.
        int64_t tick = 0;
        Bytes bytes;     // status byte always filled in
    };

    struct ReadFile
    {
        bool ok = false;
        int format = -1, tracks = -1, division = -1;
        std::vector<ReadEvent> events;
        Bytes trackData;
    };

    // Accepts one header chunk followed by one track chunk that fills the rest of the buffer
    // exactly. On a wrong chunk name or length it returns early with ok still false, though
    // format, tracks and division may already be filled in.
    ReadFile readSmf (const Bytes& b)
    {
        ReadFile f;
        // Reads n bytes from offset at, highest byte first: 03 c0 gives 3 * 256 + 192 = 960.
        auto big = [&] (size_t at, int n) { uint32_t v = 0; for (int i = 0; i < n; ++i) v = (v << 8) | b[at + (size_t) i]; return v; };
        // 22 bytes are the 14-byte header chunk and the 8-byte head of the track chunk. The size
        // is tested first because the reads after it rely on those offsets being there.
        if (b.size() < 22 || Bytes (b.begin(), b.begin() + 4) != Bytes { 'M', 'T', 'h', 'd' } || big (4, 4) != 6)
            return f;
        f.format = (int) big (8, 2);
        f.tracks = (int) big (10, 2);
        f.division = (int) big (12, 2);
        if (Bytes (b.begin() + 14, b.begin() + 18) != Bytes { 'M', 'T', 'r', 'k' })
            return f;
        const auto length = big (18, 4);
        if (22 + (size_t) length != b.size())
            return f;
        f.trackData.assign (b.begin() + 22, b.end());

        size_t i = 22;
        int64_t tick = 0;
        uint8_t status = 0;
        while (i < b.size())
        {
            // A delta time carries 7 bits per byte, highest first, and a set top bit means another
            // byte follows: 87 40 gives 7 * 128 + 64 = 960. Four bytes is the longest form the
            // MIDI file format allows.
            uint32_t delta = 0;
            for (int k = 0; k < 4; ++k)
            {
                const auto c = b[i++];
                delta = (delta << 7) | (c & 0x7f);
                if (! (c & 0x80))
                    break;
            }
            tick += delta;
            ReadEvent e;
            e.tick = tick;
            // A meta event is ff, a type, a length and the data, 3 + len bytes in all; the tempo
            // event with its three data bytes takes 6. The length is read as a single byte, which
            // covers data of up to 127 bytes.
            if (b[i] == 0xff)
            {
                const auto len = b[i + 2];
                e.bytes.assign (b.begin() + (long) i, b.begin() + (long) i + 3 + len);
                i += 3u + len;
            }
            else
            {
                // A byte with its top bit clear is already data, so the last status applies again
                // (running status). The index moves on only when a status byte was really there.
                if (b[i] & 0x80)
                    status = b[i++];
                // Two data bytes are taken for any channel message, which fits the note-ons and
                // note-offs in these files.
                e.bytes = { status, b[i], b[i + 1] };
                i += 2;
            }
            f.events.push_back (e);
        }
        f.ok = true;
        return f;
    }

    Bytes bytesOf (const juce::MemoryBlock& m)
    {
        const auto* d = static_cast<const uint8_t*> (m.getData());
        return Bytes (d, d + m.getSize());
    }

    // A note of -1 marks the record as a tempo and not a note.
    TakeEvent tempoAt (double time, float bpm)
    {
        TakeEvent e;
        e.time = time;
        e.note = -1;
        e.channel = 0;
        e.bpm = bpm;
        return e;
    }

    // A note-off gets velocity 0 whatever is passed. A note-on keeps the given value, even 0 or
    // 300, so tests can feed buildTake velocities outside the usual range.
    TakeEvent noteAt (double time, int note, bool on, int velocity = 100, int channel = 1)
    {
        TakeEvent e;
        e.time = time;
        e.note = note;
        e.noteOn = on;
        e.velocity = on ? velocity : 0;
        e.channel = channel;
        return e;
    }

    // The notes as (tick, on?, note) in file order.
    std::vector<std::tuple<int64_t, bool, int>> notesOf (const ReadFile& f)
    {
        std::vector<std::tuple<int64_t, bool, int>> out;
        // Meta events are left out. A note-on of velocity 0 is reported as a note-off, which is
        // what it means in MIDI.
        for (const auto& e : f.events)
            if (e.bytes[0] != 0xff)
                out.push_back ({ e.tick, (e.bytes[0] & 0xf0) == 0x90 && e.bytes[2] > 0, e.bytes[1] });
        return out;
    }

    // Every note-on is ended by a later (or same-tick, later-placed) note-off of its key.
    bool everyNoteEnds (const ReadFile& f)
    {
        std::map<int, int> sounding;
        for (const auto& e : f.events)
        {
            if (e.bytes[0] == 0xff)
                continue;
            // Channel and note together make the key, so the same note on two channels is counted
            // apart: note 60 with channel bits 2 is 2 * 128 + 60 = 316.
            const int key = (e.bytes[0] & 0x0f) * 128 + e.bytes[1];
            // A note-off with nothing sounding is let through, since a take can hold a surplus
            // one, as the repeated note-on case below does at tick 2880.
            if ((e.bytes[0] & 0xf0) == 0x90 && e.bytes[2] > 0)
                ++sounding[key];
            else if (sounding[key] > 0)
                --sounding[key];
        }
        for (auto& [k, v] : sounding)
            if (v != 0)
                return false;
        return true;
    }
}

TEST (TakeFile, OneNoteGivesTheExactFile)
{
    // Starts at a value that is not in the take, so finding 120 afterwards shows that buildTake
    // wrote it.
    double tempo = 99.0;
    const auto take = buildTake ({ tempoAt (0.0, 120.0f), noteAt (0.0, 60, true), noteAt (1.0, 60, false) }, tempo);
    ASSERT_TRUE (take.hasNotes);
    EXPECT_EQ (tempo, 120.0);
    EXPECT_EQ (take.bars, 1);

    // The track length 20 is 7 bytes of tempo, 4 of note-on, 5 of note-off and 4 of end mark. 07
    // a1 20 is 500000 microseconds per beat, which is 120 bpm, and 87 40 is the 960 ticks of one
    // beat.
    const Bytes expected {
        'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 1, 0, 1, 0x03, 0xc0,
        'M', 'T', 'r', 'k', 0, 0, 0, 20,
        0x00, 0xff, 0x51, 0x03, 0x07, 0xa1, 0x20,
        0x00, 0x90, 60, 100,
        0x87, 0x40, 0x80, 60, 0,
        0x00, 0xff, 0x2f, 0x00 };
    EXPECT_EQ (bytesOf (take.smf), expected);
}

TEST (TakeFile, BarsStartNotesAndNoteOffs)
{
    using N = std::tuple<int64_t, bool, int>;
    struct Case
    {
        const char* what;
        std::vector<TakeEvent> events;
        int bars;
        std::vector<N> notes;
    };
    const Case cases[] = {
        { "first note at 5.3, tempo at 5.0: the take starts at bar line 4",
          { tempoAt (5.0, 120), noteAt (5.3, 60, true), noteAt (5.5, 60, false) }, 1,
          { N { 1248, true, 60 }, N { 1440, false, 60 } } },
        { "a note held at the end stops a tick before the last bar line",
          { tempoAt (0.0, 120), noteAt (0.5, 62, true), noteAt (4.5, 64, true), noteAt (5.0, 64, false) }, 2,
          { N { 480, true, 62 }, N { 4320, true, 64 }, N { 4800, false, 64 }, N { 7679, false, 62 } } },
        { "note-offs of notes held before the take are dropped",
          { tempoAt (0.0, 120), noteAt (0.2, 50, false), noteAt (1.0, 60, true), noteAt (2.0, 60, false) }, 1,
          { N { 960, true, 60 }, N { 1920, false, 60 } } },
        { "a repeated note-on first ends the note before it",
          { tempoAt (0.0, 120), noteAt (0.0, 60, true), noteAt (1.0, 60, true), noteAt (2.0, 60, false), noteAt (3.0, 60, false) }, 1,
          { N { 0, true, 60 }, N { 960, false, 60 }, N { 960, true, 60 }, N { 1920, false, 60 }, N { 2880, false, 60 } } },
        { "a note-on on the last bar line gets its note-off in one more bar",
          { tempoAt (0.0, 120), noteAt (0.0, 60, true), noteAt (1.0, 60, false), noteAt (4.0, 67, true) }, 2,
          { N { 0, true, 60 }, N { 960, false, 60 }, N { 3840, true, 67 }, N { 7679, false, 67 } } },
        { "without a tempo record the first note starts the take",
          { noteAt (9.0, 60, true), noteAt (9.25, 60, false) }, 1,
          { N { 960, true, 60 }, N { 1200, false, 60 } } },
        { "a time that is no number is ignored",
          { tempoAt (0.0, 120), noteAt (std::nan (""), 61, true), noteAt (0.0, 60, true), noteAt (0.5, 60, false) }, 1,
          { N { 0, true, 60 }, N { 480, false, 60 } } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // The case without a tempo record keeps this 120, and the check of the first event below
        // expects the matching 500000 microseconds there too.
        double tempo = 120.0;
        const auto take = buildTake (c.events, tempo);
        ASSERT_TRUE (take.hasNotes);
        EXPECT_EQ (take.bars, c.bars);
        const auto f = readSmf (bytesOf (take.smf));
        ASSERT_TRUE (f.ok);
        EXPECT_EQ (f.format, 1);
        EXPECT_EQ (f.tracks, 1);
        EXPECT_EQ (f.division, 960);
        ASSERT_GE (f.events.size(), 2u);
        EXPECT_EQ (f.events.front().tick, 0);
        EXPECT_EQ (f.events.front().bytes, (Bytes { 0xff, 0x51, 0x03, 0x07, 0xa1, 0x20 }));
        // The end mark follows the last event with no delay, even short of the bar line, as after
        // tick 1440 in the first case. The bar count is therefore not padded into the file.
        EXPECT_EQ (Bytes (f.trackData.end() - 4, f.trackData.end()), (Bytes { 0x00, 0xff, 0x2f, 0x00 }));
        EXPECT_EQ (notesOf (f), c.notes);
        EXPECT_TRUE (everyNoteEnds (f));
    }
}

TEST (TakeFile, RunningStatusChannelsVelocitiesAndTempo)
{
    double tempo = 0.0;
    const auto take = buildTake ({ tempoAt (0.0, 112.6f),
                                   noteAt (0.0, 60, true, 100, 3), noteAt (0.0, 64, true, 0, 3),
                                   noteAt (0.5, 60, false, 0, 3), noteAt (0.5, 64, false, 0, 3),
                                   noteAt (1.0, 200, true, 300, 40), noteAt (1.5, 200, false, 0, 40) }, tempo);
    // 112.6 arrives as a float, hence the tolerance; the file name shows it rounded to 113.
    EXPECT_NEAR (tempo, 112.6, 1e-4);
    EXPECT_EQ (takeFileStem ("INIT", tempo, take.bars), "INIT 113bpm 1 bar");

    const auto f = readSmf (bytesOf (take.smf));
    ASSERT_TRUE (f.ok);
    // 60000000 / 112.6 is about 532859.7 and is rounded to the nearest microsecond.
    EXPECT_EQ (f.events[0].bytes, (Bytes { 0xff, 0x51, 0x03, 0x08, 0x21, 0x7c }));   // 532860 us
    // Channel 3; a note-on of velocity 0 still sounds (1); note 200 on channel 40 is 72 on 16.
    EXPECT_EQ (f.events[1].bytes, (Bytes { 0x92, 60, 100 }));
    EXPECT_EQ (f.events[2].bytes, (Bytes { 0x92, 64, 1 }));
    // 200 - 128 = 72, the low seven bits of the note. Velocity 300 is held at 127, and channel 40
    // at 16, which makes the status byte 9f.
    EXPECT_EQ (f.events[5].bytes, (Bytes { 0x9f, 72, 127 }));
    // The second note-on and note-off go without their status byte.
    const Bytes track (f.trackData.begin() + 7, f.trackData.begin() + 7 + 11);
    // The 7 bytes of the tempo event are skipped. 83 60 is 3 * 128 + 96 = 480 ticks, the half beat
    // up to the first note-off, where the status changes and so has to be written out as 82.
    EXPECT_EQ (track, (Bytes { 0x00, 0x92, 60, 100, 0x00, 64, 1, 0x83, 0x60, 0x82, 60 }));
    EXPECT_TRUE (everyNoteEnds (f));
}

TEST (TakeFile, NothingPlayedMeansNoFile)
{
    double tempo = 100.0;
    EXPECT_FALSE (buildTake ({}, tempo).hasNotes);
    EXPECT_EQ (tempo, 100.0);
    EXPECT_FALSE (buildTake ({ tempoAt (0.0, 90.0f), noteAt (0.5, 60, false) }, tempo).hasNotes);
    EXPECT_EQ (tempo, 90.0);   // the tempo is taken even so
    // A tempo of 0 has no beat length, so 120 takes its place, not the 90 left over from the call
    // before.
    EXPECT_FALSE (buildTake ({ tempoAt (0.0, 0.0f) }, tempo).hasNotes);
    EXPECT_EQ (tempo, 120.0);
}

TEST (TakeFile, NamesStayInTheirFolderAndNumberOnAClash)
{
    struct Case { juce::String preset; double tempo; int bars; juce::String stem; };
    // Slashes, colons and tabs are dropped, and so are dots and tildes at the start. When nothing
    // of the preset name is left, the stem starts with the tempo and has no leading space.
    const Case cases[] = {
        { "INIT", 120.0, 1, "INIT 120bpm 1 bar" },
        { "Bells", 90.4, 3, "Bells 90bpm 3 bars" },
        { "Half", 120.5, 2, "Half 120bpm 2 bars" },           // halves to even
        { "~", 120.0, 1, "120bpm 1 bar" },
        { "~root/x", 120.0, 1, "rootx 120bpm 1 bar" },
        { "../../..", 120.0, 1, "120bpm 1 bar" },
        { "..hidden", 120.0, 1, "hidden 120bpm 1 bar" },
        { "a\tb:c", 120.0, 1, "abc 120bpm 1 bar" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (takeFileStem (c.preset, c.tempo, c.bars), c.stem) << c.preset;

    TempHome home;
    const auto folder = takesFolder();
    EXPECT_EQ (folder, home.dir().getChildFile ("Music/Quenlaw/TALV OSKA/Takes"));
    ASSERT_TRUE (folder.createDirectory());

    // The test puts something under the returned name before it asks again, so that the next call
    // meets a clash: first the bare name, then (2), then (3).
    auto first = uniqueTakeFile (folder, "INIT 120bpm 1 bar");
    EXPECT_EQ (first.getFileName(), "INIT 120bpm 1 bar.mid");
    first.create();
    auto second = uniqueTakeFile (folder, "INIT 120bpm 1 bar");
    EXPECT_EQ (second.getFileName(), "INIT 120bpm 1 bar (2).mid");
    second.createDirectory();   // a folder takes its name too
    EXPECT_EQ (uniqueTakeFile (folder, "INIT 120bpm 1 bar").getFileName(), "INIT 120bpm 1 bar (3).mid");
}

namespace
{
    struct Take : ::testing::Test
    {
        // Declared before the processor so that it is in place while p is built and destroyed;
        // takesFolder then lies inside it and tests leave the real home alone.
        TempHome home;
        TalvOskaProcessor p;

        // The choice index has to be normalised for the host call. In these tests 0 records the
        // tower, while 1 and 2 record the harp.
        void setInstrument (int choice)
        {
            auto* param = p.towerParams[TowerIndex::instrument];
            param->setValueNotifyingHost (param->convertTo0to1 ((float) choice));
        }

        // Pushes a tempo record and note 60, which starts a quarter beat after at and lasts half a
        // beat. With at on a bar line, such as 8 or 20, the file has the note at ticks 240 and
        // 720.
        static void play (TakeTap& tap, double at)
        {
            tap.push (tempoAt (at, 120.0f));
            tap.push (noteAt (at + 0.25, 60, true));
            tap.push (noteAt (at + 0.75, 60, false));
        }
    };
}

TEST_F (Take, RecordsTheTowerAndNumbersTheSecondTake)
{
    EXPECT_EQ (p.startTake(), "TAKE  |  RECORDING WHAT THE TOWER RINGS  |  PRESS TAKE AGAIN TO STOP");
    EXPECT_TRUE (p.isRecording());
    EXPECT_TRUE (p.tower.towerTap.armed.load());
    EXPECT_FALSE (p.harp.harpTap.armed.load());

    play (p.tower.towerTap, 8.0);
    p.harp.harpTap.push (noteAt (8.0, 70, true));   // not this take's
    p.drainTakeFifos();
    EXPECT_EQ (ProcessorProbe::takeEvents (p).size(), 3u);
    // The drain empties both rings, so the other instrument's records cannot turn up in a later
    // take.
    EXPECT_EQ (p.harp.harpTap.fifo.getNumReady(), 0);

    EXPECT_EQ (p.stopTake (0), "TAKE  |  INIT 120BPM 1 BAR  |  SAVED IN TAKES  |  DRAG IT OUT");
    EXPECT_FALSE (p.isRecording());
    EXPECT_FALSE (p.tower.towerTap.armed.load());
    const auto folder = home.dir().getChildFile ("Music/Quenlaw/TALV OSKA/Takes");
    EXPECT_EQ (p.lastTakeFile(), folder.getChildFile ("INIT 120bpm 1 bar.mid"));

    juce::MemoryBlock data;
    ASSERT_TRUE (p.lastTakeFile().loadFileAsData (data));
    const auto f = readSmf (bytesOf (data));
    ASSERT_TRUE (f.ok);
    EXPECT_EQ (notesOf (f), (std::vector<std::tuple<int64_t, bool, int>> { { 240, true, 60 }, { 720, false, 60 } }));

    p.startTake();
    play (p.tower.towerTap, 20.0);
    // Nothing drains the tap here, so stopTake has to collect the waiting records itself before it
    // builds the file.
    EXPECT_EQ (p.stopTake (0), "TAKE  |  INIT 120BPM 1 BAR (2)  |  SAVED IN TAKES  |  DRAG IT OUT");
    EXPECT_EQ (p.lastTakeFile(), folder.getChildFile ("INIT 120bpm 1 bar (2).mid"));
}

// Records can arrive out of time order (the canon's copies, notes parked for a later block).
// After a stop the take's records are in time order, equal times in arrival order; the tempo is
// still the first tempo record to arrive.
TEST_F (Take, AStoppedTakeKeepsItsRecordsInTimeOrder)
{
    p.startTake();
    auto& tap = p.tower.towerTap;
    tap.push (tempoAt (4.0, 120.0f));
    tap.push (noteAt (5.5, 60, true));
    tap.push (noteAt (4.25, 62, true));
    tap.push (tempoAt (3.0, 90.0f));
    tap.push (noteAt (4.5, 62, false));
    // This note starts and ends at 4.25. A sort that swapped equal times could put its end before
    // its start and leave the note held.
    tap.push (noteAt (4.25, 64, true));
    tap.push (noteAt (6.0, 60, false));
    tap.push (noteAt (4.25, 64, false));
    EXPECT_TRUE (p.stopTake (0).endsWith ("SAVED IN TAKES  |  DRAG IT OUT"));
    EXPECT_EQ (ProcessorProbe::takeTempo (p), 120.0);

    std::vector<std::tuple<double, int, bool>> order;
    for (const auto& e : ProcessorProbe::takeEvents (p))
        order.emplace_back (e.time, e.note, e.noteOn);
    EXPECT_EQ (order, (std::vector<std::tuple<double, int, bool>> {
        { 3.0, -1, false }, { 4.0, -1, false }, { 4.25, 62, true }, { 4.25, 64, true }, { 4.25, 64, false },
        { 4.5, 62, false }, { 5.5, 60, true }, { 6.0, 60, false } }));
}

TEST_F (Take, NothingPlayedSavesNothing)
{
    p.startTake();
    EXPECT_EQ (p.stopTake (0), "TAKE  |  NOTHING PLAYED, NOTHING SAVED");

    // Only the note-off of a key held from before, and a tempo record.
    p.startTake();
    p.tower.towerTap.push (tempoAt (0.0, 120.0f));
    p.tower.towerTap.push (noteAt (1.0, 60, false));
    EXPECT_EQ (p.stopTake (0), "TAKE  |  NOTHING PLAYED, NOTHING SAVED");
    // Still the default File, since no take has been saved in this test.
    EXPECT_EQ (p.lastTakeFile(), juce::File());
    EXPECT_FALSE (takesFolder().getChildFile ("INIT 120bpm 1 bar.mid").exists());
}

TEST_F (Take, TheHarpIsRecordedUnderTheHarpAndTowerIntoHarp)
{
    for (int instrument : { 1, 2 })
    {
        SCOPED_TRACE (instrument);
        setInstrument (instrument);
        p.tower.towerTap.push (noteAt (0.0, 50, true));   // waiting before the start: discarded
        EXPECT_EQ (p.startTake(), "TAKE  |  RECORDING WHAT THE HARP PLAYS  |  PRESS TAKE AGAIN TO STOP");
        EXPECT_TRUE (p.harp.harpTap.armed.load());
        EXPECT_FALSE (p.tower.towerTap.armed.load());
        play (p.harp.harpTap, 0.0);
        p.tower.towerTap.push (noteAt (0.0, 50, true));
        setInstrument (0);    // a switch during the take changes nothing
        EXPECT_TRUE (p.stopTake (0).endsWith ("SAVED IN TAKES  |  DRAG IT OUT"));
        // Three records again in the second round show that startTake clears the take before it,
        // and that neither tower note got in.
        EXPECT_EQ (ProcessorProbe::takeEvents (p).size(), 3u);
    }
}

TEST_F (Take, DrainsInBatchesAcrossTheRingsEnd)
{
    p.startTake();
    auto& tap = p.tower.towerTap;
    // Move the ring's positions near its end first.
    for (int i = 0; i < TakeTap::capacity - 100; ++i)
        tap.push (noteAt (0.0, 1, false));
    // With recording off, the drain discards the records but still moves the read position on. The
    // flag is set through the probe so that the take stays open and no file is written.
    ProcessorProbe::recording (p) = false;
    p.drainTakeFifos();
    ProcessorProbe::recording (p) = true;
    EXPECT_TRUE (ProcessorProbe::takeEvents (p).empty());

    // These run past the ring's end after about 100 records, so a drain has to join two stretches.
    // Checking the notes one by one shows that none is lost or out of order at the seam.
    for (int i = 0; i < 1500; ++i)
        tap.push (noteAt (i * 0.01, i % 128, (i % 2) == 0));
    p.drainTakeFifos();
    ASSERT_EQ (ProcessorProbe::takeEvents (p).size(), 1500u);
    for (int i = 0; i < 1500; ++i)
        ASSERT_EQ (ProcessorProbe::takeEvents (p)[(size_t) i].note, i % 128) << i;
    p.stopTake (0);
}

TEST_F (Take, AFailedWriteIsReportedAndKeepsTheLastGoodTake)
{
    p.startTake();
    play (p.tower.towerTap, 0.0);
    p.stopTake (0);
    const auto good = p.lastTakeFile();
    ASSERT_TRUE (good.existsAsFile());

    // The takes folder replaced by a file: nothing can be written there.
    const auto folder = takesFolder();
    // The folder has to go first, because a plain file then takes over its path; after that
    // neither the folder nor a file inside it can be made.
    ASSERT_TRUE (folder.deleteRecursively());
    ASSERT_TRUE (folder.create());

    p.startTake();
    play (p.tower.towerTap, 0.0);
    EXPECT_EQ (p.stopTake (0), "TAKE  |  INIT 120BPM 1 BAR  |  COULD NOT BE WRITTEN IN TAKES, NOTHING SAVED");
    // Compares paths only: the good file itself went with the folder, yet the failed take must not
    // replace its name.
    EXPECT_EQ (p.lastTakeFile(), good);
}

TEST_F (Take, PresetNamesCannotMoveTheTakeOutOfItsFolder)
{
    // JUCE's getChildFile treats a name that starts with ~ as an absolute path and follows a
    // leading .. to the parent, so such names would leave the folder if they were used as they
    // stand.
    for (const char* name : { "~", "~/escape", "..", "../../x", "." })
    {
        SCOPED_TRACE (name);
        p.held.presetName = name;
        p.startTake();
        play (p.tower.towerTap, 0.0);
        EXPECT_TRUE (p.stopTake (0).endsWith ("SAVED IN TAKES  |  DRAG IT OUT"));
        EXPECT_EQ (p.lastTakeFile().getParentDirectory(), takesFolder());
        EXPECT_TRUE (p.lastTakeFile().existsAsFile());
    }
}

namespace
{
    // Counts bytes, because juce::String::length counts characters and the limit on file names is
    // in bytes.
    size_t byteCount (const juce::String& s) { return std::strlen (s.toRawUTF8()); }

    // Holds when xmlCarriedText hands the text back byte for byte; an altered character makes it
    // false.
    bool isWellFormed (const juce::String& s) { return std::string (xmlCarriedText (s).toRawUTF8()) == s.toRawUTF8(); }
}

// File names hold at most 255 bytes, and a name of characters that take 2 to 4 bytes passes that
// long before JUCE's cut to 128 characters. A take of such a preset is saved all the same: a stem
// that fits is kept as it was, a longer one loses the end of the preset name (never part of a
// character) and keeps tempo and bars; the next take of the same name fits with its number.
TEST_F (Take, APresetNameTooLongInBytesNeverLosesTheTake)
{
    const char* e = "\xc3\xa9";           // 2 bytes
    const char* zh = "\xe4\xb8\xad";      // 3 bytes
    const char* smile = "\xf0\x9f\x98\x80";  // 4 bytes
    const juce::String tail (" 120bpm 1 bar");   // 13 bytes, and ".mid" 4 more

    struct Case { const char* what; juce::String preset; juce::String stem; };
    // "ab" with 79 characters of 3 bytes needs 2 + 237 + 13 + 4 = 256 bytes, one too many, so it
    // is cut to "ab" with 75. Names cut for their bytes keep at most 228 here, which makes a file
    // name of up to 245 and leaves room for a number. In the first 2-byte cases the cut to 128
    // characters has already shortened the tail: 121 characters leave 7 for " 120bpm".
    const Case cases[] = {
        // JUCE's cut to 128 characters keeps ASCII names far inside the limit, as before.
        { "1-byte, 300 characters", repeated ("", "a", 300), repeated ("", "a", 128) },
        { "2-byte, 253 bytes", repeated ("", e, 121), repeated ("", e, 121) + " 120bpm" },
        { "2-byte, 255 bytes", repeated ("", e, 123), repeated ("", e, 123) + " 120b" },
        { "2-byte, 256 bytes", repeated ("", e, 124), repeated ("", e, 114) + tail },
        { "2-byte, 257 bytes", repeated ("", e, 125), repeated ("", e, 114) + tail },
        { "3-byte, 253 bytes", repeated ("ab", zh, 78), repeated ("ab", zh, 78) + tail },
        { "3-byte, 254 bytes", repeated ("", zh, 79), repeated ("", zh, 79) + tail },
        { "3-byte, 255 bytes", repeated ("a", zh, 79), repeated ("a", zh, 79) + tail },
        { "3-byte, 256 bytes", repeated ("ab", zh, 79), repeated ("ab", zh, 75) + tail },
        { "3-byte, 257 bytes (80 characters)", repeated ("", zh, 80), repeated ("", zh, 76) + tail },
        { "3-byte, 83 characters", repeated ("", zh, 83), repeated ("", zh, 76) + tail },
        { "4-byte, 253 bytes", repeated ("", smile, 59), repeated ("", smile, 59) + tail },
        { "4-byte, 255 bytes", repeated ("ab", smile, 59), repeated ("ab", smile, 59) + tail },
        { "4-byte, 256 bytes", repeated ("abc", smile, 59), repeated ("abc", smile, 56) + tail },
        { "4-byte, 257 bytes (60 characters)", repeated ("", smile, 60), repeated ("", smile, 57) + tail },
    };

    const auto folder = takesFolder();
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        p.held.presetName = c.preset;
        p.startTake();
        play (p.tower.towerTap, 0.0);
        // The status text shows the stem in capitals, while the file on disk keeps its case.
        EXPECT_EQ (p.stopTake (0), "TAKE  |  " + c.stem.toUpperCase() + "  |  SAVED IN TAKES  |  DRAG IT OUT");
        const auto first = p.lastTakeFile();
        EXPECT_EQ (first.getFullPathName(), folder.getFullPathName() + "/" + c.stem + ".mid");
        EXPECT_TRUE (first.existsAsFile());
        EXPECT_LE (byteCount (first.getFileName()), 255u);

        p.startTake();
        play (p.tower.towerTap, 0.0);
        EXPECT_TRUE (p.stopTake (0).endsWith ("SAVED IN TAKES  |  DRAG IT OUT"));
        const auto second = p.lastTakeFile();
        EXPECT_TRUE (second.existsAsFile());
        EXPECT_EQ (second.getParentDirectory(), folder);
        const auto name = second.getFileName();
        EXPECT_LE (byteCount (name), 255u);
        EXPECT_TRUE (name.endsWith (" (2).mid")) << name;
        EXPECT_TRUE (isWellFormed (name)) << name;
        // " (2).mid" is 8 characters. What stands before it must be a beginning of the first stem,
        // because room for the number comes off the end; rfind from position 0 tests just that.
        EXPECT_EQ (c.stem.toStdString().rfind (name.dropLastCharacters (8).toStdString(), 0), 0u) << name;

        // Several cases end in the same stem, so the folder is emptied to let the next one start
        // without a number. The next save then has to create the folder again.
        ASSERT_TRUE (folder.deleteRecursively());
    }
}

TEST (TakeFileWrite, RefusesAnExistingFileAndAFolderThatIsMissing)
{
    TempHome home;
    juce::MemoryBlock data ("abc", 3);
    const auto file = home.dir().getChildFile ("t.mid");
    EXPECT_TRUE (writeTakeFile (file, data));
    EXPECT_EQ (file.getSize(), 3);
    EXPECT_FALSE (writeTakeFile (file, data));   // never appended to
    EXPECT_EQ (file.getSize(), 3);
    // writeTakeFile makes no folders, so its caller has to create the takes folder beforehand.
    EXPECT_FALSE (writeTakeFile (home.dir().getChildFile ("no/such/folder/t.mid"), data));
}
