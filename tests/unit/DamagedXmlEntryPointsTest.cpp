// Damaged XML through every entry point that reads XML from outside: the MIDI map file read at
// construction, the editor settings file, a user preset, a sibling (MORVATEK) preset and the
// stored state a host hands back. Each returns at once (a hang ends the test program with a
// failure) and changes nothing: the defaults stay, the file stays as it was, no preset loads.

#include "processor/TalvOskaProcessor.h"
#include "processor/PresetLoading.h"
#include "processor/MidiMap.h"
#include "editor/EditorSettings.h"
#include "support/DamagedXml.h"
#include "support/HangWatch.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>

namespace
{
    juce::MemoryBlock stateOf (TalvOskaProcessor& p)
    {
        juce::MemoryBlock block;
        p.getStateInformation (block);
        return block;
    }

    std::string label (const juce::String& entry, const DamagedXml& c)
    {
        return (entry + ", " + c.what).toStdString();
    }

    bool writeText (const juce::File& file, const juce::String& text)
    {
        return file.getParentDirectory().createDirectory().wasOk()
               && file.replaceWithData (text.toRawUTF8(), text.getNumBytesAsUTF8());
    }
}

TEST (DamagedXml, MidiMapFileAtConstruction)
{
    TempHome home;
    TalvOskaProcessor reference;
    const auto file = reference.midiMap->midiMapFile();
    const auto defaults = stateOf (reference);

    for (const auto& c : damagedXml ("MIDI_MAP"))
    {
        ASSERT_TRUE (writeText (file, c.text));
        std::unique_ptr<TalvOskaProcessor> p;
        {
            HangWatch watch ("constructing with the MIDI map file: " + label ("map", c));
            p = std::make_unique<TalvOskaProcessor>();
        }
        p->stopTimer();
        EXPECT_TRUE (p->midiMap->currentLinks().empty()) << c.what;
        EXPECT_EQ (stateOf (*p), defaults) << c.what;
        EXPECT_EQ (file.loadFileAsString(), c.text) << c.what << ": the map file was changed";
    }
}

TEST (DamagedXml, EditorSettingsFile)
{
    TempHome home;
    const auto file = EditorSettings::settingsFile();

    for (const auto& c : damagedXml ("PROPERTIES"))
    {
        ASSERT_TRUE (writeText (file, c.text));
        std::unique_ptr<EditorSettings> settings;
        {
            HangWatch watch ("reading the settings file: " + label ("settings", c));
            settings = std::make_unique<EditorSettings>();
        }
        EXPECT_EQ (settings->skin(), 1) << c.what;
        EXPECT_FLOAT_EQ (settings->scale(), 1.0f) << c.what;
        EXPECT_FALSE (settings->harpView()) << c.what;
        EXPECT_EQ (settings->harpPage(), 0) << c.what;
        EXPECT_EQ (settings->text ("random"), juce::String()) << c.what;
        settings.reset();
        EXPECT_EQ (file.loadFileAsString(), c.text) << c.what << ": the settings file was changed";
    }
}

TEST (DamagedXml, UserAndSiblingPresets)
{
    TempHome home;
    TalvOskaProcessor p;
    p.stopTimer();
    const auto before = stateOf (p);
    const auto userFile = home.dir().getChildFile ("damaged.oska");
    const auto siblingFile = home.dir().getChildFile ("damaged.morvatek");

    for (const auto& c : damagedXml (p.parameters.state.getType().toString()))
    {
        ASSERT_TRUE (writeText (userFile, c.text));
        {
            HangWatch watch ("loading a user preset: " + label ("user preset", c));
            EXPECT_FALSE (loadUserPreset (p, userFile)) << c.what;
        }
        EXPECT_EQ (stateOf (p), before) << c.what;
    }

    for (const auto& c : damagedXml ("TALV_MORVATEK"))
    {
        ASSERT_TRUE (writeText (siblingFile, c.text));
        {
            HangWatch watch ("importing a sibling preset: " + label ("sibling preset", c));
            EXPECT_FALSE (p.importMorvatekPreset (siblingFile)) << c.what;
        }
        EXPECT_EQ (stateOf (p), before) << c.what;
    }
    EXPECT_FALSE (p.undoManager.canUndo());
}

// The state as the processor stores it (magic, length, UTF-8 text) with damaged text inside.
TEST (DamagedXml, StoredState)
{
    TempHome home;
    TalvOskaProcessor p;
    p.stopTimer();
    const auto before = stateOf (p);

    for (const auto& c : damagedXml (p.parameters.state.getType().toString()))
    {
        juce::MemoryBlock block;
        {
            juce::MemoryOutputStream out (block, false);
            out.writeInt (0x21324356);
            out.writeInt ((int) c.text.getNumBytesAsUTF8() + 1);
            out.write (c.text.toRawUTF8(), c.text.getNumBytesAsUTF8() + 1);
        }
        {
            HangWatch watch ("setStateInformation: " + label ("state", c));
            p.setStateInformation (block.getData(), (int) block.getSize());
        }
        EXPECT_EQ (stateOf (p), before) << c.what;
    }
}
