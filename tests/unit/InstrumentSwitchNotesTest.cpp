// Notes that are already out when INSTRUMENT changes must still end: leaving THE TOWER for TOWER
// INTO HARP would otherwise send the tower's note-offs into the harp, which takes them as string
// releases, and a prepare between the blocks must not make the switch forget what was playing.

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

TEST (InstrumentSwitchNotes, TowerNotesEndWhereverTheSwitchSendsItsOutput)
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
