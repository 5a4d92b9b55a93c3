// TOWER INTO HARP end to end: the tower's bells become the harp's strings; of the tower's notes
// only those the harp does not take leave beside the harp's own, all of them with the harp's THRU.

#include "support/EngineHarness.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>

#include <map>

namespace
{
    constexpr int towerChannel = 1;
    constexpr int harpChannel = 5;

    struct TowerIntoHarp : ::testing::Test
    {
        TempHome home;
        std::unique_ptr<EngineHarness> h = std::make_unique<EngineHarness> (48000.0, 512);

        void SetUp() override
        {
            h->setTower (TowerIndex::instrument, 2.0f);
            h->setTower (TowerIndex::human, 0.0f);
            h->setHarp (HarpIndex::channelOut, (float) harpChannel);
            h->playHead.playing = true;
            h->playHead.bpm = 120.0;
            h->addInput (100, juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100));
        }

        // Note-ons per channel, and whether every note-on has a later note-off on its channel.
        std::map<int, int> noteOnsByChannel() const
        {
            std::map<int, int> count;
            for (const auto& e : h->output)
                if (e.message.isNoteOn())
                    ++count[e.message.getChannel()];
            return count;
        }

        bool everyNoteEnds() const
        {
            std::map<std::pair<int, int>, int> open;
            for (const auto& e : h->output)
            {
                const auto key = std::make_pair (e.message.getChannel(), e.message.getNoteNumber());
                if (e.message.isNoteOn())
                    ++open[key];
                else if (e.message.isNoteOff() && open[key] > 0)
                    --open[key];
            }
            for (const auto& [key, n] : open)
                if (n != 0)
                    return false;
            return true;
        }

        void finish()
        {
            h->addInput (h->position + 10, juce::MidiMessage::noteOff (1, 60));
            h->run (48000);
            h->playHead.playing = false;
            h->run (48000);
        }
    };
}

TEST_F (TowerIntoHarp, TheTowersNotesBecomeTheStrings)
{
    h->run (4 * 48000);
    const auto ons = noteOnsByChannel();
    EXPECT_GT (ons.count (harpChannel) ? ons.at (harpChannel) : 0, 8);
    EXPECT_EQ (ons.count (towerChannel), 0u) << "a tower note left beside the harp";
    EXPECT_GT (h->processor.harp.harpDisplay.stringCount, 0);
    finish();
    EXPECT_TRUE (everyNoteEnds());
    EXPECT_EQ (h->allocations, 0u);
}

TEST_F (TowerIntoHarp, NotesOutsideTheHarpsRangePassWithTheirNoteOffs)
{
    h->setHarp (HarpIndex::lowKey, 127.0f);   // the tower's bells all lie below: the harp takes none
    h->run (4 * 48000);
    const auto ons = noteOnsByChannel();
    EXPECT_GT (ons.count (towerChannel) ? ons.at (towerChannel) : 0, 8);
    EXPECT_EQ (ons.count (harpChannel), 0u);
    finish();
    EXPECT_TRUE (everyNoteEnds());
}

TEST_F (TowerIntoHarp, ThruLetsEveryTowerNoteLeaveBesideTheHarp)
{
    h->setHarp (HarpIndex::thru, 1.0f);
    h->run (4 * 48000);
    const auto ons = noteOnsByChannel();
    EXPECT_GT (ons.count (towerChannel) ? ons.at (towerChannel) : 0, 8);
    EXPECT_GT (ons.count (harpChannel) ? ons.at (harpChannel) : 0, 8);
    finish();
    EXPECT_TRUE (everyNoteEnds());
}
