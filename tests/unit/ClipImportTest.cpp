/*
 * Follows a MIDI file from its bytes to the processor's held material. Tracks built with the test
 * writer are parsed by parseClipEvents(), paired into notes measured in beats by
 * towerClipFromEvents(), and then reduced to town chords, a key, bells, a card or a ringer clip.
 * The ClipReader tests stop after the pairing, the ClipTown and ClipCard tests feed notes straight
 * to the reducing functions, and the ClipImport tests run importClip() on saved files and check
 * held data, parameters, status text and undo.
 */
#include "content/ClipImport.h"
#include "content/ClipReader.h"
#include "engine/Harmony.h"
#include "processor/StepNames.h"
#include "processor/TalvOskaProcessor.h"
#include "support/MidiTestWriter.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>

using miditest::Bytes;
using miditest::Track;

namespace
{
    constexpr int ppq = 480;
    // Tick positions are built from these: a beat is 480 ticks and a bar 1920, so the reader's
    // start in beats is the tick divided by 480.
    constexpr uint32_t beat = ppq, bar = 4 * ppq;

    // Runs both reading stages. A parse failure is reported but does not stop the helper, so the
    // caller still gets a clip, perhaps an empty one. The second stage's text goes to error when a
    // caller asks for it.
    ClipReading readBytes (const Bytes& bytes, juce::String* error = nullptr)
    {
        ClipFileEvents events;
        ClipReading clip;
        const auto result = parseClipEvents (bytes.data(), bytes.size(), events);
        EXPECT_EQ (result, ClipReadResult::ok);
        const auto e = towerClipFromEvents (events, clip);
        if (error != nullptr)
            *error = e;
        return clip;
    }

    // Builds a clip without a file, so a test can use times that fall on no tick, such as a length
    // of 0.99 beats.
    ClipReading clipOf (std::vector<ClipNote> notes, double beats)
    {
        ClipReading c;
        c.notes = std::move (notes);
        c.beats = beats;
        c.name = "T";
        return c;
    }

    // Start and length are in beats, not ticks.
    ClipNote n (double start, double length, int note, int velocity = 100)
    {
        ClipNote c;
        c.start = start;
        c.length = length;
        c.note = note;
        c.velocity = velocity;
        return c;
    }

    struct ClipImport : ::testing::Test
    {
        // The temporary home is declared before the processor, so it exists first and is removed
        // last; the processor lives entirely inside it.
        TempHome home;
        TalvOskaProcessor p;

        // Parameters store a value from 0 to 1; this converts it to the parameter's own range, so
        // tests can compare with plain numbers such as method 8.
        float tower (int i) const { return p.towerParams[i]->convertFrom0to1 (p.towerParams[i]->getValue()); }

        juce::File save (const juce::String& name, const Bytes& bytes)
        {
            return miditest::save (home.dir().getChildFile (name), bytes);
        }
    };
}

// The division 0x01 0xe0 is 480. The note's length 0x83 0x60 is a variable-length number: 3 * 128
// + 96 = 480. The track holds 4 + 5 + 4 = 13 bytes, which is the length written in its header.
TEST (MidiTestWriter, WritesTheBytesOfAHandMadeFile)
{
    // One C3 of one beat at 480 ticks per beat, then the end of track.
    const Bytes expected {
        'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 0x01, 0xe0,
        'M', 'T', 'r', 'k', 0, 0, 0, 13,
        0x00, 0x90, 60, 100,
        0x83, 0x60, 0x80, 60, 0,
        0x00, 0xff, 0x2f, 0x00 };
    EXPECT_EQ (miditest::file ({ Track().note (0, 480, 60) }), expected);

    Bytes big;
    // The largest value that fits in four variable-length bytes: seven bits in each, with the top
    // bit set on all but the last.
    miditest::appendVariableLength (big, 0x0fffffff);
    EXPECT_EQ (big, (Bytes { 0xff, 0xff, 0xff, 0x7f }));
}

TEST (ClipReader, PairsNotesByTheNextEventOfTheSameKeyInFileOrder)
{
    Track t;
    t.on (0, 1, 60, 100)
     .event (0, { 0x80, 60, 0 })                 // zero length: its note-off follows it in the file
     .on (480, 1, 62, 90).event (480, { 64, 80 }) // running status: a second note-on
     .on (960, 1, 62, 0)                          // velocity 0 ends the first 62
     .on (1440, 2, 64, 70)                        // 64 on channel 2: no note-off at all
     .on (1440, 1, 67, 100).on (1920, 1, 67, 110) // a repeat before any note-off ends the first
     .off (2400, 1, 67).off (2880, 1, 67)
     .event (3000, { 0x90, 0xc8, 100 })           // a note number above 127 is no note
     .event (3000, { 0x90, 65, 0xf0 })            // a velocity above 127 is clamped
     .off (3480, 1, 65);
    t.ended = false;

    const auto clip = readBytes (miditest::file ({ t }, ppq));
    struct Expect { double start, length; int note, velocity; };
    const Expect expected[] = {
        { 0.0, 1.0 / 64.0, 60, 100 },
        { 1.0, 1.0, 62, 90 },
        { 1.0, 0.25, 64, 80 },      // its 64 off never comes on channel 1
        { 3.0, 0.25, 64, 70 },
        { 3.0, 1.0, 67, 100 },
        { 4.0, 1.0, 67, 110 },
        { 6.25, 1.0, 65, 127 },
    };
    // The loop below reads expected with the clip's index, so a wrong size has to stop the test
    // here.
    ASSERT_EQ (clip.notes.size(), std::size (expected));
    for (size_t i = 0; i < clip.notes.size(); ++i)
    {
        SCOPED_TRACE (i);
        EXPECT_DOUBLE_EQ (clip.notes[i].start, expected[i].start);
        EXPECT_DOUBLE_EQ (clip.notes[i].length, expected[i].length);
        EXPECT_EQ (clip.notes[i].note, expected[i].note);
        EXPECT_EQ (clip.notes[i].velocity, expected[i].velocity);
    }
}

// A key struck again legato writes its new note-on before the old note's note-off, both on one
// tick: that note-off ends the old note and the new one keeps its own later note-off. A note-off
// left over on that tick, with only the new note sounding, still makes it a note of no length.
TEST (ClipReader, ALegatoRestrikeKeepsItsOwnLaterNoteOff)
{
    struct Case
    {
        const char* what;
        Track track;
        std::vector<std::pair<double, double>> notes;   // start, length in beats
    };
    // In the first case the key goes down at ticks 0 and 480 and up at 480 and 1440. The note-off
    // at 480 ends the old note, giving 1 beat, and the one at 1440 ends the new note, giving (1440
    // - 480) / 480 = 2 beats. With two note-offs on tick 480, the second has just the new note
    // left to end, which becomes 1/64 beat.
    const Case cases[] = {
        { "re-strike", Track().on (0, 1, 60, 100).on (480, 1, 60, 90).off (480, 1, 60).off (1440, 1, 60),
          { { 0.0, 1.0 }, { 1.0, 2.0 } } },
        { "re-strike ended on its tick", Track().on (0, 1, 60, 100).on (480, 1, 60, 90).off (480, 1, 60).off (480, 1, 60),
          { { 0.0, 1.0 }, { 1.0, 1.0 / 64.0 } } },
        { "re-strike by a note-on of velocity 0 first",
          Track().on (0, 1, 60, 100).on (480, 1, 60, 0).on (480, 1, 60, 90).off (1440, 1, 60),
          { { 0.0, 1.0 }, { 1.0, 2.0 } } },
        { "re-strike without a note-off", Track().on (0, 1, 60, 100).on (480, 1, 60, 90),
          { { 0.0, 1.0 }, { 1.0, 0.25 } } },
        { "other notes between", Track().on (0, 1, 60, 100).on (480, 1, 60, 90).on (480, 1, 64, 90)
                                        .off (480, 1, 64).off (480, 1, 60).off (960, 1, 60),
          { { 0.0, 1.0 }, { 1.0, 1.0 }, { 1.0, 1.0 / 64.0 } } },
        { "a later tick ends the new note", Track().on (0, 1, 60, 100).on (480, 1, 60, 90).off (720, 1, 60).off (960, 1, 60),
          { { 0.0, 1.0 }, { 1.0, 0.5 } } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto clip = readBytes (miditest::file ({ c.track }, ppq));
        ASSERT_EQ (clip.notes.size(), c.notes.size());
        for (size_t i = 0; i < c.notes.size(); ++i)
        {
            EXPECT_DOUBLE_EQ (clip.notes[i].start, c.notes[i].first) << i;
            EXPECT_DOUBLE_EQ (clip.notes[i].length, c.notes[i].second) << i;
        }
    }
}

TEST_F (ClipImport, ALegatoRestrikeInARingerClipLastsUntilItsNoteOff)
{
    // A bass line at bar 3: a held note struck again at beat 10 and held two beats.
    Track t;
    // The first note lies at beat 8, the start of bar 3. The stored clip drops the two empty bars
    // before it, so beats 8 and 10 become 0 and 2, and each note keeps its two beats.
    t.on (8 * beat, 1, 36, 100).on (10 * beat, 1, 36, 96).off (10 * beat, 1, 36).off (12 * beat, 1, 36);
    p.importClip (save ("legato.mid", miditest::file ({ t }, ppq)), TalvOskaProcessor::ClipUse::ringer, 0);
    const auto& notes = p.held.material.ringerClips[0].notes;
    ASSERT_EQ (notes.size(), 2u);
    EXPECT_EQ (notes[0], n (0.0, 2.0, 36, 100));
    EXPECT_EQ (notes[1], n (2.0, 2.0, 36, 96));
}

TEST (ClipReader, MergesTracksInTimeOrderAndPairsAcrossThem)
{
    Track a, b;
    a.on (0, 1, 60, 100).on (960, 1, 64, 100);
    // The second track holds the note-offs for the first track's notes. They can pair only if the
    // tracks are merged by time first: 60 then lasts from tick 0 to 1440, which is 3 beats.
    b.on (480, 1, 62, 100).off (1440, 1, 60).off (1440, 1, 62).off (1440, 1, 64);
    const auto clip = readBytes (miditest::file ({ a, b }, ppq));
    ASSERT_EQ (clip.notes.size(), 3u);
    EXPECT_EQ (clip.notes[0].note, 60);
    EXPECT_EQ (clip.notes[1].note, 62);
    EXPECT_EQ (clip.notes[2].note, 64);
    EXPECT_DOUBLE_EQ (clip.notes[0].length, 3.0);
    EXPECT_DOUBLE_EQ (clip.notes[2].length, 1.0);
}

// Damage to the file's outer structure, such as a cut track, a false track length or extra bytes,
// refuses the whole file. Damage among a track's events ends the reading there and keeps the
// events already read, so the result is still ok.
TEST (ClipReader, DamagedFilesAreRefusedOrReadUpToTheDamage)
{
    const auto good = miditest::file ({ Track().note (0, 480, 60).note (480, 480, 62) }, ppq);

    struct Case { const char* what; Bytes bytes; ClipReadResult result; size_t events; };
    std::vector<Case> cases;
    cases.push_back ({ "empty", {}, ClipReadResult::notMidi, 0 });
    cases.push_back ({ "text", { 'h', 'e', 'l', 'l', 'o', ' ', 'm', 'i', 'd', 'i' }, ClipReadResult::notMidi, 0 });
    cases.push_back ({ "header only", miditest::header (0, 1, ppq), ClipReadResult::notMidi, 0 });
    {
        auto cut = good;
        cut.resize (cut.size() - 5);
        cases.push_back ({ "truncated track", cut, ClipReadResult::notMidi, 0 });
    }
    {
        auto extra = good;
        extra.push_back (0);
        cases.push_back ({ "bytes after the tracks", extra, ClipReadResult::notMidi, 0 });
    }
    {
        auto huge = good;
        // The header takes 14 bytes and the track's tag 4, so the track length starts at byte 18.
        // These are its two high bytes.
        huge[19] = 0xff;   // track length far beyond the data
        huge[18] = 0xff;
        cases.push_back ({ "track length beyond the data", huge, ClipReadResult::notMidi, 0 });
    }
    {
        Track t;
        t.data = { 0x00, 60, 100 };   // running status with no status before it
        t.ended = true;
        cases.push_back ({ "running status first", miditest::file ({ t }, ppq), ClipReadResult::ok, 0 });
    }
    {
        Track t;
        // A delta time may have four bytes at most. The note-on before it is kept, which gives one
        // event.
        t.data = { 0x00, 0x90, 60, 100, 0x81, 0x80, 0x80, 0x80, 0x80 };   // a delta of five bytes
        t.ended = true;
        cases.push_back ({ "bad delta", miditest::file ({ t }, ppq), ClipReadResult::ok, 1 });
    }
    {
        Track t;
        t.data = { 0x00, 0x90, 60, 100, 0x10, 0x90, 62 };   // the last event is cut short
        t.ended = true;
        cases.push_back ({ "event cut short", miditest::file ({ t }, ppq), ClipReadResult::ok, 1 });
    }
    {
        Track t;
        // The meta event claims 0x7f = 127 bytes but one follows, so a reader that trusted the
        // length would run past the data.
        t.data = { 0x00, 0xff, 0x01, 0x7f, 'a' };   // a meta event longer than its track
        t.ended = true;
        cases.push_back ({ "meta cut short", miditest::file ({ t }, ppq), ClipReadResult::ok, 0 });
    }
    {
        Track t;
        // The sysex length of 3 covers its bytes up to 0xf7. It is skipped without being counted,
        // and the note after it is still read.
        t.data = { 0x00, 0xf0, 0x03, 0x01, 0x02, 0xf7, 0x00, 0x90, 60, 100 };   // sysex, then a note
        t.ended = true;
        cases.push_back ({ "sysex", miditest::file ({ t }, ppq), ClipReadResult::ok, 1 });
    }
    {
        auto riff = Bytes { 'R', 'I', 'F', 'F', 0, 0, 0, 0, 'R', 'M', 'I', 'D', 'd', 'a', 't', 'a' };
        riff.insert (riff.end(), good.begin(), good.end());
        // The four events are the note-on and note-off of each of the two notes; the end of track
        // is not counted.
        cases.push_back ({ "RIFF wrapped", riff, ClipReadResult::ok, 4 });
    }

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        ClipFileEvents events;
        EXPECT_EQ (parseClipEvents (c.bytes.data(), c.bytes.size(), events), c.result);
        if (c.result == ClipReadResult::ok)
        {
            EXPECT_EQ (events.events.size(), c.events);
        }
    }
}

TEST_F (ClipImport, FailuresReturnTheirTextAndChangeNothing)
{
    Track controllers;
    controllers.event (0, { 0xb0, 7, 100 }).event (480, { 0xb0, 10, 64 });
    Track zeroVelocity;
    // A note-on with velocity 0 is a note-off, so this file has an event but no note.
    zeroVelocity.on (0, 1, 60, 0);

    auto big = miditest::file ({ Track().note (0, 480, 60) }, ppq);
    // One byte above the limit, padded with zeros. Extra bytes after the tracks would otherwise
    // read as not being MIDI, so the expected text shows that the size is checked before the
    // content.
    big.resize ((size_t) maxClipFileBytes + 1, 0);

    // A division with its top bit set, such as 0xe728, counts SMPTE frames instead of ticks per
    // beat. A division of 0 would allow no conversion to beats and gets the same text.
    struct Case { juce::String file; Bytes bytes; bool write; juce::String text; };
    const Case cases[] = {
        { "missing.mid", {}, false, "CLIP  |  missing.mid  |  CAN'T OPEN THE FILE" },
        { "words.mid", { 'j', 'u', 's', 't', ' ', 't', 'e', 'x', 't' }, true, "CLIP  |  words.mid  |  NOT A MIDI FILE" },
        { "smpte.mid", miditest::file ({ Track().note (0, 40, 60) }, 0xe728), true, "CLIP  |  smpte.mid  |  SMPTE TIME IS NOT READ YET" },
        { "zero division.mid", miditest::file ({ Track().note (0, 40, 60) }, 0), true, "CLIP  |  zero division.mid  |  SMPTE TIME IS NOT READ YET" },
        { "cc.mid", miditest::file ({ controllers }, ppq), true, "CLIP  |  cc.mid  |  NO NOTES IN THE CLIP" },
        { "silent.mid", miditest::file ({ zeroVelocity }, ppq), true, "CLIP  |  silent.mid  |  NO NOTES IN THE CLIP" },
        { "huge.mid", big, true, "CLIP  |  huge.mid  |  THE FILE IS TOO LARGE" },
    };

    const auto heldBefore = p.held;
    float valuesBefore[kTowerParamCount];
    p.currentTowerValues (valuesBefore);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.file);
        const auto f = c.write ? save (c.file, c.bytes) : home.dir().getChildFile (c.file);
        // Each use has to refuse the file with the same text, before it touches its own part of
        // the material.
        for (auto use : { TalvOskaProcessor::ClipUse::town, TalvOskaProcessor::ClipUse::bells,
                          TalvOskaProcessor::ClipUse::card, TalvOskaProcessor::ClipUse::ringer })
            EXPECT_EQ (p.importClip (f, use, 1), c.text);
    }

    // A folder named like a clip fails the same way.
    const auto folder = home.dir().getChildFile ("folder.mid");
    folder.createDirectory();
    EXPECT_EQ (p.importClip (folder, TalvOskaProcessor::ClipUse::town, 0), "CLIP  |  folder.mid  |  CAN'T OPEN THE FILE");

    EXPECT_TRUE (p.held == heldBefore);
    for (int i = 0; i < kTowerParamCount; ++i)
        EXPECT_EQ (tower (i), valuesBefore[i]) << i;
    // A refused import must not leave an empty step for the user to undo.
    EXPECT_FALSE (p.undoManager.canUndo());
}

TEST_F (ClipImport, TownIsOneUndoStepWithChordsKeyAndStatus)
{
    // Bar 5 holds the first note: Am for a bar, an empty bar, then C major.
    Track t;
    for (int note : { 57, 60, 64 })
        t.note (4 * bar, bar, note);
    for (int note : { 60, 64, 67 })
        t.note (6 * bar, bar, note);
    const auto f = save ("My Song.mid", miditest::file ({ t }, ppq));

    const auto before = p.held;
    float values[kTowerParamCount];
    p.currentTowerValues (values);

    const auto status = p.importClip (f, TalvOskaProcessor::ClipUse::town, 0);
    // The town starts at the bar of the first note, so the four empty bars before it are dropped.
    // The empty bar in the middle repeats the chord before it, which makes three bars.
    const std::vector<std::vector<int>> chords { { 57, 60, 64 }, { 57, 60, 64 }, { 60, 64, 67 } };
    EXPECT_EQ (p.held.material.town, chords);
    EXPECT_TRUE (p.held.townFromClip);
    EXPECT_EQ (p.held.clip, "My Song");

    // The expected key comes from clipKey() on the same bytes, so this checks that the import
    // passes the key on, not which key it is.
    const auto key = clipKey (readBytes (miditest::file ({ t }, ppq)).notes);
    EXPECT_EQ (tower (TowerIndex::key), (float) key.tonic);
    EXPECT_EQ (tower (TowerIndex::scale), key.minor ? 1.0f : 0.0f);
    EXPECT_EQ (tower (TowerIndex::townOn), 1.0f);

    const char* const tonics[] = { "C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B" };
    EXPECT_EQ (status, "TOWN  |  My Song  |  3 BARS  |  " + juce::String (tonics[key.tonic])
                       + (key.minor ? " MINOR" : " MAJOR") + "  |  " + chordName (chords[0]) + " "
                       + chordName (chords[1]) + " " + chordName (chords[2]));
    EXPECT_EQ (stepLabel (p.undoManager.getUndoDescription()), "CLIP  My Song AS TOWN");

    // One undo has to bring back both the material and the parameters; were they separate steps,
    // one of the two would still differ.
    p.undoStep();
    EXPECT_TRUE (p.held == before);
    for (int i = 0; i < kTowerParamCount; ++i)
        EXPECT_EQ (tower (i), values[i]) << i;
}

TEST (ClipTown, ChordsFollowHowLongNotesSoundInEachBar)
{
    // A note from beat 3 to beat 6 counts in bars 1 and 2; a bass held for a whole bar keeps
    // only notes sounding at least one beat of it.
    auto clip = clipOf ({ n (0, 4, 48), n (0, 1, 60), n (1, 0.99, 62), n (3, 3, 67) }, 8);
    // A note needs at least one beat inside the bar. 60 sounds for exactly 1 beat and stays, 62
    // for 0.99 and goes. 67 runs from beat 3 to 6, so it has 1 beat in the first bar and 2 in the
    // second and counts in both.
    auto chords = clipTownChords (clip);
    ASSERT_EQ (chords.size(), 2u);
    EXPECT_EQ (chords[0], (std::vector<int> { 48, 60, 67 }));
    EXPECT_EQ (chords[1], (std::vector<int> { 67 }));

    // Ten notes at once keep the eight highest.
    std::vector<ClipNote> cluster;
    // The notes are 50 to 59, so the two lowest, 50 and 52's neighbour 51, fall out.
    for (int i = 0; i < 10; ++i)
        cluster.push_back (n (0, 4, 50 + i));
    EXPECT_EQ (clipTownChords (clipOf (cluster, 4))[0], (std::vector<int> { 52, 53, 54, 55, 56, 57, 58, 59 }));

    // Twenty bars: sixteen chords.
    std::vector<ClipNote> long20;
    for (int b = 0; b < 20; ++b)
        long20.push_back (n (b * 4.0, 4, 60 + b % 5));
    EXPECT_EQ (clipTownChords (clipOf (long20, 80)).size(), 16u);
}

TEST (ClipTown, KeyFromPitchClassDurations)
{
    struct Case { const char* what; std::vector<ClipNote> notes; int tonic; bool minor; };
    std::vector<ClipNote> scale, chromatic;
    for (int note : { 60, 62, 64, 65, 67, 69, 71 })
        scale.push_back (n ((double) scale.size(), 1, note));
    for (int note = 60; note < 72; ++note)
        chromatic.push_back (n (0, 1, note));

    // A lone A gives A major; the C and E beside it are what turn the key to minor. Twelve equal
    // weights favour no key, and the tie goes to C major.
    const Case cases[] = {
        { "C major scale", scale, 0, false },
        { "single A", { n (0, 4, 57) }, 9, false },
        { "A C E together", { n (0, 4, 57), n (0, 4, 60), n (0, 4, 64) }, 9, true },
        { "all twelve equal", chromatic, 0, false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto key = clipKey (c.notes);
        EXPECT_EQ (key.tonic, c.tonic);
        EXPECT_EQ (key.minor, c.minor);
    }
}

TEST_F (ClipImport, TwentyBarsGiveSixteenChordsAndAKeyFromAllOfThem)
{
    Track t;
    for (uint32_t b = 0; b < 16; ++b)
        t.note (b * bar, beat / 4, 60);       // a short C in each of sixteen bars
    // The key is weighed by duration. The short Cs add up to 16 * 0.25 = 4 beats, the F# chords to
    // 4 * 4 * 3 = 48, so the last four bars outweigh the sixteen that become chords.
    for (uint32_t b = 16; b < 20; ++b)
        for (int note : { 54, 58, 61 })
            t.note (b * bar, bar, note);      // F# major in the last four
    const auto f = save ("twenty.mid", miditest::file ({ t }, ppq));

    const auto status = p.importClip (f, TalvOskaProcessor::ClipUse::town, 0);
    EXPECT_EQ (p.held.material.town.size(), 16u);
    EXPECT_TRUE (status.startsWith ("TOWN  |  twenty  |  16 BARS  |  ")) << status;

    const auto key = clipKey (readBytes (miditest::file ({ t }, ppq)).notes);
    std::vector<ClipNote> firstSixteen;
    for (uint32_t b = 0; b < 16; ++b)
        firstSixteen.push_back (n (b * 4.0, 0.25, 60));
    const auto keyOfFirst = clipKey (firstSixteen);
    // Guards the check below: if both keys were equal, it could not tell whether the import had
    // looked past bar 16.
    EXPECT_TRUE (key.tonic != keyOfFirst.tonic || key.minor != keyOfFirst.minor);
    EXPECT_EQ (tower (TowerIndex::key), (float) key.tonic);
}

TEST_F (ClipImport, BellsAreTheEightHeaviestNotes)
{
    Track t;
    const int notes[] = { 50, 52, 53, 55, 57, 59, 60, 62, 64, 65 };
    uint32_t tick = 0;
    for (int i = 0; i < 10; ++i, tick += beat)
        t.note (tick, beat, notes[i]);
    // The tick runs on from the first loop, so the second round follows the first. Eight notes now
    // weigh two beats, while 50 and 52 weigh one and are left out.
    for (int i = 2; i < 10; ++i, tick += beat)
        t.note (tick, beat, notes[i]);      // all but 50 and 52 twice
    const auto f = save ("bells.mid", miditest::file ({ t }, ppq));

    float values[kTowerParamCount];
    p.currentTowerValues (values);
    EXPECT_EQ (p.importClip (f, TalvOskaProcessor::ClipUse::bells, 0),
               "BELLS  |  bells  |  F2 G2 A2 B2 C3 D3 E3 F3");
    EXPECT_EQ (p.held.material.bells, (std::vector<int> { 53, 55, 57, 59, 60, 62, 64, 65 }));
    EXPECT_EQ (stepLabel (p.undoManager.getUndoDescription()), "CLIP  bells AS BELLS");
    // Importing bells changes the material alone, so the parameters must all keep their values.
    for (int i = 0; i < kTowerParamCount; ++i)
        EXPECT_EQ (tower (i), values[i]) << i;
}

TEST (ClipCard, StepsRingsAndAccents)
{
    struct Case { const char* what; ClipReading clip; int length; std::vector<int> steps; };
    std::vector<int> firstAndLast (32, 0);
    // The note at beat 7.75 lands on step 7.75 * 4 = 31, the last one. The note at beat 8 would be
    // step 32 and is outside the card.
    firstAndLast[0] = firstAndLast[31] = 2;
    // Accents depend on the rest of the clip: velocity 100 is a plain ring beside 120 but an
    // accent where it is the loudest, and notes all at 80 get none. When no note falls inside the
    // card, an accent on the first step keeps it from being silent. A start at 0.125 beats is half
    // a step and rounds up to step 1.
    const Case cases[] = {
        { "one bar, accents on the loudest", clipOf ({ n (0, 0.25, 60, 120), n (1, 0.25, 60, 100), n (2.5, 0.25, 60, 80) }, 4),
          16, { 2, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1 } },
        { "all at 80: rings only", clipOf ({ n (0, 0.25, 60, 80), n (0.5, 0.25, 60, 80) }, 4), 16, { 1, 0, 1 } },
        { "three bars: two count", clipOf ({ n (0, 0.25, 60, 100), n (7.75, 0.25, 60, 100), n (8, 0.25, 60, 100) }, 12),
          32, firstAndLast },
        { "only note outside: accent on 1", clipOf ({ n (9, 0.25, 60, 50) }, 12), 32, { 2 } },
        { "a start rounding to the next step", clipOf ({ n (0.125, 0.25, 60, 100) }, 4), 16, { 0, 2 } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto card = clipCard (c.clip);
        EXPECT_EQ (card.length, c.length);
        for (int i = 0; i < 32; ++i)
            EXPECT_EQ ((int) card.step[i], i < (int) c.steps.size() ? c.steps[(size_t) i] : 0) << i;
    }
}

TEST_F (ClipImport, CardAndRingerSetTheRingersParameters)
{
    Track t;
    for (uint32_t i = 0; i < 600; ++i)
        t.note (i * (beat / 8), beat / 8, 60 + (int) i % 12);   // 600 notes over 75 beats
    const auto f = save ("run.mid", miditest::file ({ t }, ppq));

    EXPECT_EQ (p.importClip (f, TalvOskaProcessor::ClipUse::card, 2), "CARD C  |  run  |  32 STEPS");
    EXPECT_EQ (p.held.material.cards[2].length, 32);
    EXPECT_EQ (tower (TowerIndex::ringer (2, TowerIndex::rOn)), 1.0f);
    EXPECT_EQ (tower (TowerIndex::ringer (2, TowerIndex::rCard)), 12.0f);
    EXPECT_EQ (stepLabel (p.undoManager.getUndoDescription()), "CLIP  run AS CARD");

    // The ringer index is held to 0 to 3, so 7 means ringer D here and -3 means ringer A below. Of
    // the 600 notes the first 512 are kept, and at an eighth of a beat each they fill 64 beats, or
    // 16 bars.
    EXPECT_EQ (p.importClip (f, TalvOskaProcessor::ClipUse::ringer, 7),
               "RINGER D  |  run  |  512 NOTES, 16.0 BARS  |  REVERSE AND RE-KEY BEND IT");
    const auto& rc = p.held.material.ringerClips[3];
    ASSERT_EQ (rc.notes.size(), 512u);
    EXPECT_EQ (rc.beats, 64.0);
    EXPECT_EQ (rc.notes[511].start, 511.0 / 8.0);
    EXPECT_EQ (tower (TowerIndex::ringer (3, TowerIndex::rOn)), 1.0f);
    // Method 8 is the one for which the view rules show the clip controls.
    EXPECT_EQ (tower (TowerIndex::ringer (3, TowerIndex::rMethod)), 8.0f);
    EXPECT_EQ (tower (TowerIndex::ringer (3, TowerIndex::rCard)), 0.0f);
    EXPECT_EQ (tower (TowerIndex::ringer (3, TowerIndex::rGate)), 1.0f);

    // A one-bar clip whose end lies on the bar line stays one bar.
    const auto g = save ("one.mid", miditest::file ({ Track().note (0, bar, 60) }, ppq));
    EXPECT_EQ (p.importClip (g, TalvOskaProcessor::ClipUse::ringer, -3),
               "RINGER A  |  one  |  1 NOTES, 1.0 BARS  |  REVERSE AND RE-KEY BEND IT");
    // The note ends exactly at beat 4. Rounding up to whole bars must not add a second bar for an
    // end on the bar line.
    EXPECT_EQ (p.held.material.ringerClips[0].beats, 4.0);
}

// A ringer clip keeps its first 512 notes in time order, also those after its 64 beats; the
// stored state holds exactly what was kept.
TEST_F (ClipImport, ARingerClipKeepsTheFirst512NotesAndRestoresThem)
{
    Track t;
    for (uint32_t i = 0; i < 600; ++i)
        t.note (i * (beat / 4), beat / 4, 48 + (int) (i % 24), 60 + (int) (i % 50));   // 150 beats of sixteenths
    EXPECT_EQ (p.importClip (save ("long.mid", miditest::file ({ t }, ppq)), TalvOskaProcessor::ClipUse::ringer, 1),
               "RINGER B  |  long  |  512 NOTES, 16.0 BARS  |  REVERSE AND RE-KEY BEND IT");
    const auto& kept = p.held.material.ringerClips[1];
    ASSERT_EQ (kept.notes.size(), 512u);
    // The 512 sixteenths reach beat 128, yet the clip's length stays at 64 beats: the note limit
    // and the length limit work separately.
    EXPECT_EQ (kept.beats, 64.0);
    for (size_t i = 0; i < kept.notes.size(); ++i)
        ASSERT_EQ (kept.notes[i], n ((double) i / 4.0, 0.25, 48 + (int) (i % 24), 60 + (int) (i % 50))) << i;

    juce::MemoryBlock state;
    p.getStateInformation (state);
    TalvOskaProcessor q;
    q.setStateInformation (state.getData(), (int) state.getSize());
    EXPECT_TRUE (q.held.material.ringerClips[1] == kept);
    juce::MemoryBlock again;
    q.getStateInformation (again);
    // Saving the restored processor must give the same bytes, so repeated saving and loading
    // cannot slowly change the material.
    EXPECT_EQ (again, state);

    // Times that are no whole ten-thousandth of a beat are kept as the state keeps them.
    Track triplets;
    for (uint32_t i = 0; i < 6; ++i)
        triplets.note (i * (beat / 3), beat / 3, 60 + (int) i);
    p.importClip (save ("triplets.mid", miditest::file ({ triplets }, ppq)), TalvOskaProcessor::ClipUse::ringer, 2);
    const auto& three = p.held.material.ringerClips[2];
    ASSERT_EQ (three.notes.size(), 6u);
    // A third of a beat is stored as 0.3333, with four decimals. The import rounds the held note
    // in the same way; otherwise the clip would differ from its own restored copy.
    EXPECT_EQ (three.notes[1], n (0.3333, 0.3333, 61));
    p.getStateInformation (state);
    q.setStateInformation (state.getData(), (int) state.getSize());
    EXPECT_TRUE (q.held.material.ringerClips[2] == three);
}
