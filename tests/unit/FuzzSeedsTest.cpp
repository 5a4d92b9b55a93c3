// The seed inputs of the fuzz targets come from the writers themselves: a stored state and a MIDI
// map file as the processor writes them, and factory harp specs. This test checks that the
// committed seeds still load the way the fuzz targets expect (so the corpus keeps up with the
// formats), and rewrites them when TALV_OSKA_WRITE_SEEDS names the fuzz/corpus folder.

#include "processor/TalvOskaProcessor.h"
#include "processor/MidiMap.h"
#include "processor/SafeXml.h"
#include "content/HarpPresets.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace
{
    juce::File corpus()
    {
        if (const char* dir = std::getenv ("TALV_OSKA_WRITE_SEEDS"))
            return juce::File (dir);
        return juce::File (__FILE__).getParentDirectory().getParentDirectory().getParentDirectory()
                   .getChildFile ("fuzz").getChildFile ("corpus");
    }

    bool writing() { return std::getenv ("TALV_OSKA_WRITE_SEEDS") != nullptr; }

    // A state with something in every part: material, lanes, MIDI settings and links.
    void fill (TalvOskaProcessor& p)
    {
        p.held.presetName = "SEED";
        p.held.material.town = { { 60, 64, 67 }, { 62, 65, 69, 72 }, {} };
        p.held.material.bells = { 48, 55, 60, 64 };
        p.held.material.cards[0].length = 7;
        p.held.material.cards[0].step[0] = 2;
        p.held.material.cards[0].step[3] = 1;
        p.held.material.ringerClips[2].notes = { { 0.0, 0.5, 60, 100 }, { 1.5, 0.25, 72, 1 } };
        p.held.material.ringerClips[2].beats = 2.0;
        p.held.material.myTouch = "PPBS";
        p.held.lanes.lane[0][3] = 7.0f;
        p.held.lanes.lane[4][1] = 3.0f;
        p.held.harpClip = "clip.mid";
        p.towerParams[TowerIndex::instrument]->setValueNotifyingHost (1.0f);
        p.harpParams[HarpIndex::arcOn]->setValueNotifyingHost (1.0f);
        p.midiMap->link[130].store (18);
        p.midiMap->link[5].store (midiActionBase + 2);
        p.inChannel.store (3);
        p.outChannel.store (9);
    }

    void check (const juce::String& name, const juce::MemoryBlock& fresh, const std::function<void (const juce::MemoryBlock&)>& loads)
    {
        const auto file = corpus().getChildFile (name);
        if (writing())
        {
            file.getParentDirectory().createDirectory();
            ASSERT_TRUE (file.replaceWithData (fresh.getData(), fresh.getSize())) << file.getFullPathName();
        }
        juce::MemoryBlock stored;
        ASSERT_TRUE (file.loadFileAsData (stored)) << "missing seed " << file.getFullPathName();
        loads (stored);
    }
}

TEST (FuzzSeeds, StateSeedsRestore)
{
    TempHome home;
    TalvOskaProcessor fresh, filled;
    fill (filled);
    juce::MemoryBlock a, b;
    fresh.getStateInformation (a);
    filled.getStateInformation (b);

    auto restores = [] (const juce::MemoryBlock& block)
    {
        TalvOskaProcessor p;
        p.setStateInformation (block.getData(), (int) block.getSize());
        juce::MemoryBlock again;
        p.getStateInformation (again);
        EXPECT_EQ (again, block);
    };
    check ("state/init.bin", a, restores);
    check ("state/filled.bin", b, restores);
}

TEST (FuzzSeeds, MidiMapSeedReadsBack)
{
    TempHome home;
    TalvOskaProcessor p;
    fill (p);
    juce::MemoryBlock block;
    {
        juce::MemoryOutputStream out (block, false);
        p.midiMap->writeMidiMap().createXml()->writeTo (out);
    }
    check ("midi_map/map.xml", block, [&] (const juce::MemoryBlock& stored)
    {
        auto xml = parseXmlSafely (stored.toString());
        ASSERT_NE (xml, nullptr);
        TalvOskaProcessor q;
        q.midiMap->readMidiMap (juce::ValueTree::fromXml (*xml), false);
        EXPECT_EQ (q.midiMap->currentLinks().size(), 2u);
    });
}

TEST (FuzzSeeds, HarpSpecSeedsParse)
{
    for (int i : { 0, 7, 30, 64, 108 })
    {
        const juce::String spec (harpPresetSources[i].spec);
        juce::MemoryBlock block (spec.toRawUTF8(), spec.getNumBytesAsUTF8());
        check ("harp_spec/factory-" + juce::String (i) + ".txt", block, [] (const juce::MemoryBlock& stored)
        {
            HarpPreset preset ("SEED", "");
            EXPECT_EQ (applyHarpSpec (preset, stored.toString()), 0);
        });
    }
}
