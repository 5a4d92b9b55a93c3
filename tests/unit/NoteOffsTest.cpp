// Every note the processor sends ends downstream. Notes that are already out when INSTRUMENT
// changes (leaving THE TOWER for TOWER INTO HARP would otherwise send the tower's note-offs into
// the harp, which takes them as string releases; a prepare between the blocks must not make the
// switch forget what was playing), keys passed on with THRU, and the same note made out of time
// order by two ringers.

#include "support/EngineHarness.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>

#include <map>

namespace
{
    namespace T = TowerIndex;

    // Note-ons (channel, note) still waiting for their note-off at the end of the output.
    std::map<std::pair<int, int>, int> openNotes (const std::vector<TimedEvent>& output)
    {
        std::map<std::pair<int, int>, int> open;
        for (const auto& e : output)
        {
            const auto key = std::make_pair (e.message.getChannel(), e.message.getNoteNumber());
            if (e.message.isNoteOn())
                ++open[key];
            else if (e.message.isNoteOff() && open[key] > 0)
                --open[key];
        }
        for (auto it = open.begin(); it != open.end();)
            it = it->second == 0 ? open.erase (it) : std::next (it);
        return open;
    }
}

TEST (NoteOffs, TowerNotesEndWhereverTheSwitchSendsItsOutput)
{
    struct Case
    {
        const char* name;
        float instrument;
        bool prepare;
    };
    const Case cases[] = {
        { "to TOWER INTO HARP", 2.0f, false },
        { "to TOWER INTO HARP across a prepare", 2.0f, true },
        { "to THE HARP across a prepare", 1.0f, true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        TempHome home;
        EngineHarness h (48000.0, 512);
        h.setTower (T::ringer (0, T::rGate), 2.0f);   // long notes: they sound across the switch
        h.setTower (T::human, 0.0f);
        h.setHarp (HarpIndex::channelOut, 5.0f);
        h.playHead.playing = true;
        h.addInput (0, juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100));
        h.addInput (0, juce::MidiMessage::noteOn (1, 64, (juce::uint8) 100));
        h.run (2048);
        ASSERT_GT (h.processor.tower.soundingCount, 0);

        if (c.prepare)
            h.processor.prepareToPlay (48000.0, 512);
        h.setTower (T::instrument, c.instrument);
        h.run (4096);

        h.addInput (h.position, juce::MidiMessage::noteOff (1, 60));
        h.addInput (h.position, juce::MidiMessage::noteOff (1, 64));
        h.run (48000);
        h.playHead.playing = false;
        h.run (48000);

        for (const auto& [key, count] : openNotes (h.output))
            ADD_FAILURE() << "channel " << key.first << " note " << key.second << ": " << count << " note-ons unmatched";
    }
}

// A key the tower passed on with THRU sounds downstream until its note-off passes too, whatever
// happens between: THRU turned off, CALL KEYS turned on, or the switch to an instrument whose
// harp would take the note-off as a string release.
TEST (NoteOffs, KeysPassedWithThruGetTheirNoteOffs)
{
    struct Case
    {
        const char* name;
        int index;        // the tower parameter moved while the key is down
        float value;
    };
    const Case cases[] = {
        { "THRU off", T::thru, 0.0f },
        { "CALL KEYS on", T::callKeys, 1.0f },
        { "to THE HARP", T::instrument, 1.0f },
        { "to TOWER INTO HARP", T::instrument, 2.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        TempHome home;
        EngineHarness h (48000.0, 512);
        h.setTower (T::thru, 1.0f);
        h.setTower (T::callKeys, 0.0f);
        h.setHarp (HarpIndex::channelOut, 5.0f);
        h.addInput (10, juce::MidiMessage::noteOn (1, 30, (juce::uint8) 100));
        h.run (1024);
        ASSERT_EQ (openNotes (h.output).count ({ 1, 30 }), 1u);

        h.setTower (c.index, c.value);
        h.run (1024);
        h.addInput (h.position + 7, juce::MidiMessage::noteOff (1, 30));
        h.run (48000);

        for (const auto& [key, count] : openNotes (h.output))
            ADD_FAILURE() << "channel " << key.first << " note " << key.second << ": " << count << " note-ons unmatched";
    }
}

// A key struck again before its release passes on once per strike, and so does its note-off: a
// receiver that counts its note-ons must get as many note-offs.
TEST (NoteOffs, KeyStruckAgainBeforeItsReleaseGetsANoteOffPerStrike)
{
    struct Case
    {
        const char* name;
        float instrument;
        int harpIndex;    // a harp setting that makes the harp pass the key on, or -1
        float value;
    };
    const Case cases[] = {
        { "tower THRU", 0.0f, -1, 0.0f },
        { "harp key below its range", 1.0f, HarpIndex::lowKey, 40.0f },
        { "harp key on another channel", 1.0f, HarpIndex::channelIn, 2.0f },
        { "harp THRU", 1.0f, HarpIndex::thru, 1.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        TempHome home;
        EngineHarness h (48000.0, 512);
        h.setTower (T::instrument, c.instrument);
        h.setTower (T::thru, 1.0f);
        h.setTower (T::callKeys, 0.0f);
        h.setHarp (HarpIndex::channelOut, 5.0f);   // the harp's own notes elsewhere
        if (c.harpIndex >= 0)
            h.setHarp (c.harpIndex, c.value);
        for (int i = 0; i < 3; ++i)
            h.addInput (10 + i, juce::MidiMessage::noteOn (1, 30, (juce::uint8) 100));
        h.run (1024);
        for (int i = 0; i < 3; ++i)
            h.addInput (h.position + 7 + i, juce::MidiMessage::noteOff (1, 30));
        h.run (48000);

        int ons = 0, offs = 0;
        for (const auto& e : h.output)
            if (e.message.getChannel() == 1 && e.message.getNoteNumber() == 30)
            {
                ons += e.message.isNoteOn() ? 1 : 0;
                offs += e.message.isNoteOff() ? 1 : 0;
            }
        EXPECT_EQ (ons, 3);
        EXPECT_EQ (offs, 3);
    }
}

// Ringers make their notes one after another, not in time order: with HUMAN, ringer B's note on
// a beat can fall before ringer A's on the same beat. When both are the same note on the same
// channel (here every note clamps to 127), B's note must not end A's before A's note-on.
TEST (NoteOffs, SameNoteMadeEarlierInTimeByALaterRinger)
{
    TempHome home;
    EngineHarness h (48000.0, 24000);   // one beat a block at 120 BPM: every step at sample 0
    h.setTower (T::human, 1.0f);
    for (int r = 0; r < 2; ++r)
    {
        h.setTower (T::ringer (r, T::rOn), 1.0f);
        h.setTower (T::ringer (r, T::rMethod), 0.0f);   // ROUNDS
        h.setTower (T::ringer (r, T::rCard), 0.0f);     // PLAIN
        h.setTower (T::ringer (r, T::rRate), 2.0f);     // 1/4
        h.setTower (T::ringer (r, T::rOctave), 3.0f);
        h.setTower (T::ringer (r, T::rGate), 0.5f);
        h.setTower (T::ringer (r, T::rChannel), 1.0f);
    }
    h.playHead.playing = true;
    h.addInput (0, juce::MidiMessage::noteOn (1, 110, (juce::uint8) 100));
    h.addInput (24000 * 16, juce::MidiMessage::noteOff (1, 110));
    h.run (24000 * 20);

    std::map<int, int> notes;
    for (const auto& e : h.notesOn())
        ++notes[e.message.getNoteNumber()];
    ASSERT_GE (notes[127], 16);
    for (const auto& [key, count] : openNotes (h.output))
        ADD_FAILURE() << "channel " << key.first << " note " << key.second << ": " << count << " note-ons unmatched";
}
