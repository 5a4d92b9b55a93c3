// Inputs that the fuzz targets found crashing or breaking an invariant, each kept as a case here
// once the fault was mended.

#include "content/HarpPresets.h"
#include "content/TakeFile.h"
#include "content/StateText.h"
#include "processor/MidiMap.h"
#include "processor/TalvOskaProcessor.h"
#include "support/ProcessorProbe.h"
#include "support/TempHome.h"
#include "support/StateOf.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace
{
    juce::String bytes (std::initializer_list<unsigned char> b)
    {
        std::string s (b.begin(), b.end());
        return juce::String::fromUTF8 (s.data(), (int) s.size());
    }
}

// A truncated UTF-8 sequence at the end of a spec (or of a ":"-separated value) made the token
// scanner step past the terminator. Such text now reads as failed tokens, nothing more.
TEST (FuzzRegression, HarpSpecWithTruncatedUtf8)
{
    const juce::String cases[] = {
        bytes ({ 0xdb }),
        bytes ({ 'o', '=', '2', ' ', 0xf0 }),
        bytes ({ 'a', 'r', 'c', '=', '2', ':', 0xe2 }),
        bytes ({ 'h', 'a', 'n', 'd', 's', '=', 0xc3 }),
        bytes ({ 'N', '=', 'm', 'b', 0xdf }),
    };
    for (const auto& spec : cases)
    {
        HarpPreset preset ("T", "");
        juce::StringArray failed;
        const int count = applyHarpSpec (preset, spec, &failed);
        EXPECT_EQ (count, failed.size());
        EXPECT_GE (count, 1);
        const auto& hs = harpSpecs();
        for (int i = 0; i < kHarpParamCount; ++i)
            EXPECT_TRUE (std::isfinite (preset.values[i]) && preset.values[i] >= hs[(size_t) i].min
                         && preset.values[i] <= hs[(size_t) i].max) << i;
    }

    // A valid token before the damaged end still applies.
    HarpPreset preset ("T", "");
    EXPECT_EQ (applyHarpSpec (preset, bytes ({ 'o', '=', '3', ' ', 0xf0 })), 1);
    EXPECT_EQ (preset.values[HarpIndex::octaves], 3.0f);
}

// Damaged UTF-8 inside a token went on into JUCE's substring, which also steps by lead bytes.
TEST (FuzzRegression, HarpSpecWithDamagedUtf8InsideTokens)
{
    const juce::String cases[] = {
        bytes ({ 0x0a, '-', 0xfe, '=' }),
        bytes ({ 'o', 0xfe, '=', '2' }),
        bytes ({ 'm', '=', 0xc3, 0x28, ' ', 'g', '=', '0', '.', '5' }),
        bytes ({ 0xed, 0xa0, 0x80, '=', 'x' }),
    };
    for (const auto& spec : cases)
    {
        HarpPreset preset ("T", "");
        juce::StringArray failed;
        const int count = applyHarpSpec (preset, spec, &failed);   // before reading the list
        EXPECT_EQ (count, failed.size());
        EXPECT_GE (failed.size(), 1);
    }

    // The good token after a damaged one still applies.
    HarpPreset preset ("T", "");
    EXPECT_EQ (applyHarpSpec (preset, bytes ({ 'm', '=', 0xc3, 0x28, ' ', 'o', '=', '4' })), 1);
    EXPECT_EQ (preset.values[HarpIndex::octaves], 4.0f);
}

namespace
{
    juce::MemoryBlock stateBlock (const juce::String& xml)
    {
        juce::MemoryBlock block;
        const auto n = (juce::uint32) xml.getNumBytesAsUTF8();
        block.append ("VC2!", 4);
        block.append (&n, 4);
        block.append (xml.toRawUTF8(), n);
        block.append ("", 1);
        return block;
    }

    float plainValue (juce::RangedAudioParameter* p) { return p->convertFrom0to1 (p->getValue()); }
}

// A stored state whose PARAM has no value set the parameter to 0 (the framework gives the default),
// one with a parameter missing saved a PARAM without a value, and a child of another type with a
// parameter's id reached the parameter unchecked.
TEST (FuzzRegression, StateWithIncompleteOrForeignParamChildren)
{
    TempHome home;
    TalvOskaProcessor p;
    const int lane6On = HarpIndex::laneOnBase + 6;
    p.harpParams[lane6On]->setValueNotifyingHost (0.0f);
    p.towerParams[TowerIndex::bells]->setValueNotifyingHost (p.towerParams[TowerIndex::bells]->convertTo0to1 (3.0f));

    const auto block = stateBlock ("<TALV_OSKA><PARAM id=\"harp_lane6On\"/><PARAM id=\"tempo\" value=\"90\"/>"
                                   "<FOO id=\"colour\" value=\"nan\"/><BAR id=\"swing\" value=\"7\"/></TALV_OSKA>");
    p.setStateInformation (block.getData(), (int) block.getSize());
    EXPECT_EQ (plainValue (p.harpParams[lane6On]), harpSpecs()[(size_t) lane6On].defaultValue);
    EXPECT_EQ (plainValue (p.towerParams[TowerIndex::bells]), 3.0f);   // absent: kept
    EXPECT_NEAR (plainValue (p.towerParams[TowerIndex::tempo]), 90.0f, 0.01f);
    EXPECT_EQ (plainValue (p.towerParams[TowerIndex::colour]), towerSpecs()[TowerIndex::colour].defaultValue);
    EXPECT_LE (plainValue (p.towerParams[TowerIndex::swing]), towerSpecs()[TowerIndex::swing].max);

    // Saved, every parameter has its value, and the state restores the same into a fresh instance.
    juce::MemoryBlock first, second;
    p.getStateInformation (first);
    auto xml = juce::AudioProcessor::getXmlFromBinary (first.getData(), (int) first.getSize());
    ASSERT_NE (xml, nullptr);
    for (auto* c : xml->getChildWithTagNameIterator ("PARAM"))
        EXPECT_TRUE (c->hasAttribute ("value")) << c->getStringAttribute ("id");
    TalvOskaProcessor q;
    q.setStateInformation (first.getData(), (int) first.getSize());
    q.getStateInformation (second);
    EXPECT_EQ (first, second);
}

// Lane values and ringer clip times are saved with four decimals but were read at full precision,
// and card steps past the card's length were read though never saved: a restored state saved and
// restored again came back different.
TEST (FuzzRegression, RestoredStateRestoresToItself)
{
    TempHome home;
    TalvOskaProcessor p;
    const auto block = stateBlock ("<TALV_OSKA><MATERIAL cardA=\"2001000\" cardLengthA=\"3\""
                                   " ringerClipB=\"0.00004:0.12345:60:100 1.99996:0.00004:62:90\" ringerClipBeatsB=\"2\"/>"
                                   "<HARP lane2=\"0.75075 0.33333\" lane0=\"7.00005\"/></TALV_OSKA>");
    p.setStateInformation (block.getData(), (int) block.getSize());

    EXPECT_EQ (p.held.material.cards[0].step[3], 0);
    const auto& notes = p.held.material.ringerClips[1].notes;
    ASSERT_EQ (notes.size(), 2u);
    EXPECT_EQ (notes[0].start, 0.0);
    EXPECT_EQ (notes[0].length, 0.1235);   // rounded half away from zero, as written
    EXPECT_EQ (notes[1].start, 2.0);
    EXPECT_EQ (notes[1].length, 0.25);     // rounds to nothing: the default length
    EXPECT_FLOAT_EQ (p.held.lanes.lane[2][0], 0.7508f);

    juce::MemoryBlock first, second;
    p.getStateInformation (first);
    TalvOskaProcessor q;
    q.setStateInformation (first.getData(), (int) first.getSize());
    q.getStateInformation (second);
    EXPECT_EQ (first, second);
    EXPECT_TRUE (q.held == p.held);
}

// A stored state with damaged UTF-8 (a lead byte without its continuation bytes) reached JUCE's
// tokeniser, which stepped past the end of the text. Such a block is not ours: it changes nothing.
TEST (FuzzRegression, StateWithDamagedUtf8ChangesNothing)
{
    TempHome home;
    TalvOskaProcessor p;
    p.towerParams[TowerIndex::tempo]->setValueNotifyingHost (p.towerParams[TowerIndex::tempo]->convertTo0to1 (97.0f));
    const auto before = p.held;

    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?> <TALV_OSKA><PARAM id=\"tempo\" value=\"60\"/>"
                      "<HARP lane2=\"0.5 0.5\xe8" "0.5 0.5\"/></TALV_OSKA>";
    juce::MemoryBlock block;
    const auto n = (juce::uint32) xml.size();
    block.append ("VC2!", 4);
    block.append (&n, 4);
    block.append (xml.data(), xml.size());
    block.append ("", 1);
    p.setStateInformation (block.getData(), (int) block.getSize());

    EXPECT_NEAR (plainValue (p.towerParams[TowerIndex::tempo]), 97.0f, 0.01f);
    EXPECT_TRUE (p.held == before);
}

// A state with a second MIDI_MAP (or MATERIAL, HARP, MIDI_SETTINGS) kept the second one in the
// parameter state, which then saved it beside the fresh one: restored again, the state changed.
TEST (FuzzRegression, RepeatedChildrenAreReadOnceAndNotKept)
{
    TempHome home;
    TalvOskaProcessor p;
    const auto block = stateBlock ("<TALV_OSKA><PARAM id=\"tempo\" value=\"90\"/>"
                                   "<MIDI_MAP><LINK channel=\"1\" cc=\"5\" action=\"1\"/></MIDI_MAP>"
                                   "<MIDI_MAP><LINK channel=\"2\" cc=\"6\" action=\"2\"/></MIDI_MAP>"
                                   "<HARP lane2=\"0.25\"/><HARP lane2=\"0.5\"/><MATERIAL bells=\"60\"/><MATERIAL bells=\"61\"/>"
                                   "<MIDI_SETTINGS outChannel=\"3\"/><MIDI_SETTINGS outChannel=\"4\"/></TALV_OSKA>");
    p.setStateInformation (block.getData(), (int) block.getSize());
    EXPECT_EQ (p.held.lanes.lane[2][0], 0.25f);
    EXPECT_EQ (p.held.material.bells, std::vector<int> { 60 });
    EXPECT_EQ (ProcessorProbe::outChannel (p).load(), 3);

    juce::MemoryBlock first, second;
    p.getStateInformation (first);
    auto xml = juce::AudioProcessor::getXmlFromBinary (first.getData(), (int) first.getSize());
    ASSERT_NE (xml, nullptr);
    for (const char* type : { "MIDI_MAP", "HARP", "MATERIAL", "MIDI_SETTINGS" })
    {
        int count = 0;
        for (auto* c : xml->getChildWithTagNameIterator (type))
            count += c != nullptr ? 1 : 0;
        EXPECT_EQ (count, 1) << type;
    }
    TalvOskaProcessor q;
    q.setStateInformation (first.getData(), (int) first.getSize());
    q.getStateInformation (second);
    EXPECT_EQ (first, second);
}

namespace
{
    TakeEvent takeNote (double time, int note, bool on, int velocity = 100, int channel = 1)
    {
        TakeEvent e;
        e.time = time;
        e.note = note;
        e.noteOn = on;
        e.velocity = velocity;
        e.channel = channel;
        return e;
    }

    struct TakeNotes
    {
        bool read = false;
        int ons = 0;
        int matched = 0;         // note-ons whose note-off JUCE finds after them, at a later tick
        double lastTick = 0.0;
    };

    // The take file as JUCE reads it (which puts note-offs first among events of one tick).
    TakeNotes readTake (const juce::MemoryBlock& smf)
    {
        TakeNotes out;
        juce::MidiFile file;
        juce::MemoryInputStream in (smf, false);
        int type = -1;
        out.read = file.readFrom (in, false, &type) && type == 1 && file.getNumTracks() == 1
                   && file.getTimeFormat() == takeTicksPerBeat;
        if (! out.read)
            return out;
        juce::MidiMessageSequence track (*file.getTrack (0));
        track.updateMatchedPairs();
        for (int i = 0; i < track.getNumEvents(); ++i)
        {
            const auto& m = track.getEventPointer (i)->message;
            out.lastTick = std::max (out.lastTick, m.getTimeStamp());
            if (! m.isNoteOn())
                continue;
            ++out.ons;
            const int off = track.getIndexOfMatchingKeyUp (i);
            if (off > i && track.getEventPointer (off)->message.isNoteOff()
                && track.getEventTime (off) > m.getTimeStamp())
                ++out.matched;
        }
        return out;
    }
}

// A note that ended on the tick it started on (also a note-on of velocity 0, which sounds at 1)
// was written with its note-off on that tick: JUCE, like other readers, puts note-offs first
// among events of one tick and so left the note without its end. A note-off now comes a tick
// after its note-on; a key struck again on the same tick adds nothing; a note-off moved past the
// last bar line makes the take a bar longer.
TEST (FuzzRegression, TakeNotesNeverEndOnTheTickTheyStart)
{
    struct Case
    {
        const char* what;
        std::vector<TakeEvent> events;
        int ons, bars;
    };
    const Case cases[] = {
        { "on and off at one time", { takeNote (0.0, 0, true, 0), takeNote (0.0, 0, false) }, 1, 1 },
        { "on, off and on again at one time",
          { takeNote (576.015625, 0, true, 0), takeNote (576.015625, 0, false), takeNote (576.015625, 0, true, 0) }, 1, 1 },
        { "a note on the last bar line ended at once",
          { takeNote (0.0, 0, false, 0, 10), takeNote (4.0, 0, true, 0), takeNote (4.0, 0, false) }, 1, 2 },
        { "two keys rounding to one tick", { takeNote (1.0, 60, true), takeNote (1.0002, 60, false),
                                             takeNote (1.0002, 62, true), takeNote (1.0003, 62, false) }, 2, 1 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        double tempo = 120.0;
        const auto take = buildTake (c.events, tempo);
        ASSERT_TRUE (take.hasNotes);
        EXPECT_EQ (take.bars, c.bars);
        const auto notes = readTake (take.smf);
        ASSERT_TRUE (notes.read);
        EXPECT_EQ (notes.ons, c.ons);
        EXPECT_EQ (notes.matched, c.ons);
        EXPECT_LE (notes.lastTick, take.bars * 4.0 * takeTicksPerBeat);
    }
}

// A record far after the take's start gave a delta time longer than the 28 bits a MIDI file
// allows (JUCE stopped reading the track there), and with only note-offs left near the start a
// take was reported with notes but written without any.
TEST (FuzzRegression, TakeRecordsFarAfterTheStartAreDropped)
{
    double tempo = 120.0;
    const auto take = buildTake ({ takeNote (0.0, 60, true), takeNote (1.0, 60, false),
                                   takeNote (1.0e9, 64, true), takeNote (2.0e9, 64, false), takeNote (1.0e300, 65, true) }, tempo);
    ASSERT_TRUE (take.hasNotes);
    EXPECT_EQ (take.bars, 1);
    const auto notes = readTake (take.smf);
    ASSERT_TRUE (notes.read);
    EXPECT_EQ (notes.ons, 1);
    EXPECT_EQ (notes.matched, 1);

    // A take that starts where the notes lie but ends just inside the longest span keeps them.
    const double last = (maxTakeBars - 1) * 4.0 + 2.0;
    const auto longest = buildTake ({ takeNote (0.0, 60, true), takeNote (last, 62, true) }, tempo);
    ASSERT_TRUE (longest.hasNotes);
    EXPECT_EQ (longest.bars, maxTakeBars);
    const auto both = readTake (longest.smf);
    ASSERT_TRUE (both.read);
    EXPECT_EQ (both.ons, 2);
    EXPECT_EQ (both.matched, 2);

    // The only note-on lies beyond the span from a note-off long before: nothing was played.
    const auto none = buildTake ({ takeNote (-2.0625, 127, true, 96, 11), takeNote (-1.8347988927920572e106, 0, false, 0, 0) }, tempo);
    EXPECT_FALSE (none.hasNotes);
}

// A clip with a note far past the first bars (deltas of 2^28 ticks) gave a ringer clip holding a
// note that never plays and that a stored state cannot hold (starts beyond 4096 beats are
// clamped there), so the sound changed on the way through the host's state. A ringer clip now
// keeps only notes that start inside its beats, none longer than the clip.
TEST (FuzzRegression, RingerClipKeepsOnlyNotesInsideItsBeats)
{
    TempHome home;
    const unsigned char clip[] = {
        0x4d, 0x54, 0x68, 0x64, 0x00, 0x00, 0x00, 0x06, 0x00, 0x00, 0x00, 0x01, 0x01, 0xe0, 0x4d, 0x54,
        0x72, 0x6b, 0x00, 0x00, 0x00, 0x36, 0x00, 0x90, 0x3c, 0x5a, 0x00, 0x90, 0x40, 0x00, 0x00, 0x00,
        0x4c, 0x5a, 0x8e, 0x08, 0x80, 0xce, 0xff, 0xff, 0x7f, 0xbf, 0xff, 0xff, 0x7f, 0x43, 0x00, 0x78,
        0x90, 0x3e, 0x6e, 0x00, 0x90, 0x42, 0x6e, 0x00, 0x90, 0x45, 0x6e, 0x8e, 0xfd, 0x7f, 0xc1, 0xff,
        0xff, 0x7f, 0xbd, 0xff, 0x00, 0x80, 0x45, 0x00, 0x00, 0xff, 0x2f, 0x00,
    };
    const auto file = home.dir().getChildFile ("far.mid");
    ASSERT_TRUE (file.replaceWithData (clip, sizeof clip));

    TalvOskaProcessor p;
    EXPECT_TRUE (p.importClip (file, TalvOskaProcessor::ClipUse::ringer, 2).startsWith ("RINGER C  |  far  |  "));
    const auto& kept = p.held.material.ringerClips[2];
    ASSERT_FALSE (kept.notes.empty());
    EXPECT_EQ (kept.beats, 64.0);
    for (const auto& n : kept.notes)
    {
        EXPECT_TRUE (n.start >= 0.0 && n.start < kept.beats) << n.start;
        EXPECT_TRUE (n.length > 0.0 && n.length <= kept.beats) << n.length;
    }

    juce::MemoryBlock state;
    p.getStateInformation (state);
    TalvOskaProcessor q;
    q.setStateInformation (state.getData(), (int) state.getSize());
    EXPECT_TRUE (q.held.material.ringerClips[2] == kept);
}

namespace
{
    juce::String textOf (const juce::MemoryBlock& block)
    {
        return juce::String::fromUTF8 (static_cast<const char*> (block.getData()) + 8, (int) block.getSize() - 9);
    }

    std::string many (const std::string& piece, int count)
    {
        std::string s;
        for (int i = 0; i < count; ++i)
            s += piece;
        return s;
    }
}

// A state the reader accepted was written back in a form it refused (a root with 4094 attributes
// gained the three the writer adds; a PARAM with 4095 others and no value gained its value), so the
// saved session reopened as INIT; and everything unknown it was given was kept and written back.
// Now only what the program knows is kept, within bounds, and what it writes it reads back the same.
TEST (FuzzRegression, EveryStateReadIsWrittenInAFormItReadsBack)
{
    TempHome home;
    std::string manyAttributes, paramAttributes;
    for (int i = 0; i < 4094; ++i)
        manyAttributes += " x" + std::to_string (i) + "=\"1\"";
    for (int i = 0; i < 4095; ++i)
        paramAttributes += " y" + std::to_string (i) + "=\"2\"";

    const std::pair<const char*, std::string> cases[] {
        { "a root with 4094 other attributes", "<TALV_OSKA" + manyAttributes + "/>" },
        { "a PARAM with 4095 other attributes and no value", "<TALV_OSKA><PARAM id=\"tempo\"" + paramAttributes + "/></TALV_OSKA>" },
        { "unknown elements, attributes and text",
          "<TALV_OSKA junk=\"1\">" + many ("<JUNK a=\"1\"><MORE/></JUNK>text", 3000)
          + "<PARAM id=\"nothing\" value=\"1\"/><MATERIAL bells=\"60\" junk=\"2\"><X/></MATERIAL></TALV_OSKA>" },
        { "one PARAM repeated with other values",
          "<TALV_OSKA>" + many ("<PARAM id=\"tempo\" value=\"90\"/><PARAM id=\"tempo\" value=\"100\"/>", 3000) + "</TALV_OSKA>" },
        { "names and texts longer than the program writes",
          "<TALV_OSKA presetName=\"" + many ("&#9;", 200000) + "\"><MATERIAL clip=\"" + many ("\xf0\x9f\x94\x94", 50000)
          + "\" town=\"" + many ("60 64|", 60000) + "\" bells=\"" + many ("60 ", 60000) + "\" myTouch=\"" + many ("pbs", 60000)
          + "\" ringerClipA=\"" + many ("1:1:60:100 ", 20000) + "\"/><HARP clip=\"" + many ("&#1;", 50000) + "\"/></TALV_OSKA>" },
    };

    for (const auto& [what, text] : cases)
    {
        SCOPED_TRACE (what);
        TalvOskaProcessor p;
        p.stopTimer();
        const auto block = stateBlock (juce::String::fromUTF8 (text.data(), (int) text.size()));
        p.setStateInformation (block.getData(), (int) block.getSize());

        const auto first = stateOf (p);
        EXPECT_LE (first.getSize(), (size_t) maxStateBytes);
        const auto xml = juce::AudioProcessor::getXmlFromBinary (first.getData(), (int) first.getSize());
        ASSERT_NE (xml, nullptr);
        EXPECT_EQ (xml->getNumAttributes(), 3);
        EXPECT_EQ (xml->getNumChildElements(), kParamCount + 4);
        EXPECT_FALSE (textOf (first).containsIgnoreCase ("junk"));

        TalvOskaProcessor q;
        q.stopTimer();
        q.setStateInformation (first.getData(), (int) first.getSize());
        EXPECT_EQ (stateOf (q), first);
        EXPECT_TRUE (q.held == p.held);
    }
}

// The fullest state the program can write, every field at what the reader keeps at most, is well
// inside the size and the counts the reader takes, and reads back the same.
TEST (FuzzRegression, TheFullestStateReadsBack)
{
    TempHome home;
    TalvOskaProcessor p;
    p.stopTimer();
    const auto longName = juce::String::repeatedString (juce::String::fromUTF8 ("\xf0\x9f\x94\x94"), maxStoredNameLength);
    p.held.presetName = longName;
    p.held.clip = longName;
    p.held.harpClip = longName;
    auto& m = p.held.material;
    m.town.assign ((size_t) maxStoredTownChords, std::vector<int> ((size_t) maxStoredChordNotes, 127));
    m.bells.assign ((size_t) maxStoredBells, 127);
    m.myTouch.assign ((size_t) maxStoredTouchLetters, 'P');
    for (auto& clip : m.ringerClips)
    {
        clip.beats = 4096.0;
        clip.notes.assign (512, ClipNote { 4095.9999, 4096.0, 127, 127 });
    }
    for (int i = 0; i < MidiMap::numSlots; ++i)
        p.midiMap->link[i].store (i % 2 == 0 ? kParamCount : midiActionBase + 4 + 1);

    const auto first = stateOf (p);
    EXPECT_LT (first.getSize(), (size_t) maxStateBytes / 2);

    TalvOskaProcessor q;
    q.stopTimer();
    q.setStateInformation (first.getData(), (int) first.getSize());
    EXPECT_TRUE (q.held == p.held);
    EXPECT_EQ (q.midiMap->currentLinks().size(), (size_t) MidiMap::numSlots);
    EXPECT_EQ (stateOf (q), first);
}
