// Damaged XML through every entry point that reads XML from outside: the MIDI map file read at
// construction, the editor settings file, a user preset, a sibling (MORVATEK) preset and the
// stored state a host hands back. Each returns at once (a hang ends the test program with a
// failure) and changes nothing: the defaults stay, the file stays as it was, no preset loads.

#include "processor/TalvOskaProcessor.h"
#include "processor/PresetLoading.h"
#include "processor/MidiMap.h"
#include "editor/EditorSettings.h"
#include "editor/StandaloneSettings.h"
#include "content/PresetFiles.h"
#include "support/DamagedXml.h"
#include "support/HeavyXml.h"
#include "support/HangWatch.h"
#include "support/TempHome.h"
#include "support/StateOf.h"

#include <gtest/gtest.h>

#include <map>

namespace
{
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

// Heavy but well-formed XML (tests/support/HeavyXml.h) at every entry point, each as large as
// the entry point reads: each returns promptly, leaves the user's file as it was, keeps what it
// read sane, and a good file read after it is read whole. (How long each reader takes at its cap
// is measured in the benchmarks.)
namespace
{
    std::string heavyLabel (const char* entry, const HeavyXml& c)
    {
        return std::string (entry) + ", " + c.what;
    }

    bool writeBytes (const juce::File& file, const std::string& text)
    {
        return file.getParentDirectory().createDirectory().wasOk() && file.replaceWithData (text.data(), text.size());
    }
}

TEST (HeavyXml, MidiMapFileAtConstruction)
{
    TempHome home;
    const auto file = MidiMap (std::vector<juce::RangedAudioParameter*> {}, "TALV OSKA").midiMapFile();

    for (const auto& c : heavyXml ("MIDI_MAP", "<LINK channel=\"2\" cc=\"%\" param=\"tempo\"/>", (size_t) MidiMap::maxFileBytes))
    {
        ASSERT_TRUE (writeBytes (file, c.text));
        std::unique_ptr<TalvOskaProcessor> p;
        {
            HangWatch watch ("constructing with a heavy MIDI map file: " + heavyLabel ("map", c));
            p = std::make_unique<TalvOskaProcessor>();
        }
        p->stopTimer();
        // Each is over a cap or holds no link, but for the one link whose controller number is
        // control characters: read as controller 0, as any number that is no number.
        const auto links = p->midiMap->currentLinks();
        if (c.what == "control-character references in a value")
        {
            ASSERT_EQ (links.size(), 1u);
            EXPECT_EQ (links[0].channel, 2);
            EXPECT_EQ (links[0].cc, 0);
        }
        else
        {
            EXPECT_TRUE (links.empty()) << c.what;
        }
        EXPECT_EQ (file.loadFileAsString().toStdString(), c.text) << c.what << ": the map file was changed";
    }

    ASSERT_TRUE (writeBytes (file, "<MIDI_MAP><LINK channel=\"2\" cc=\"7\" param=\"tempo\"/><LINK cc=\"1\" action=\"0\"/></MIDI_MAP>"));
    TalvOskaProcessor good;
    good.stopTimer();
    EXPECT_EQ (good.midiMap->currentLinks().size(), 2u);
}

TEST (HeavyXml, SettingsFiles)
{
    TempHome home;
    const auto editorFile = EditorSettings::settingsFile();
    const auto standaloneFile = StandaloneSettings::defaultFile();
    const std::string entry = "<VALUE name=\"random\" val=\"%\"/>";

    for (const auto& c : heavyXml ("PROPERTIES", entry, (size_t) EditorSettings::maxFileBytes))
    {
        ASSERT_TRUE (writeBytes (editorFile, c.text));
        {
            HangWatch watch ("reading a heavy editor settings file: " + heavyLabel ("editor settings", c));
            // Each is over a cap, or its value of "random" is too large to be written back.
            EditorSettings settings;
            EXPECT_EQ (settings.text ("random"), juce::String()) << c.what;
            EXPECT_EQ (settings.skin(), 1) << c.what;
            EXPECT_EQ (settings.harpPage(), 0) << c.what;
        }
        EXPECT_EQ (editorFile.loadFileAsString().toStdString(), c.text) << c.what << ": the settings file was changed";
    }

    for (const auto& c : heavyXml ("PROPERTIES", entry, (size_t) StandaloneSettings::maxFileBytes))
    {
        ASSERT_TRUE (writeBytes (standaloneFile, c.text));
        {
            HangWatch watch ("reading a heavy standalone settings file: " + heavyLabel ("standalone settings", c));
            // "random" is no key of this file, and nothing else is in it.
            StandaloneSettings settings;
            EXPECT_EQ (settings.getAllProperties().size(), 0) << c.what;
        }
        EXPECT_EQ (standaloneFile.loadFileAsString().toStdString(), c.text) << c.what << ": the settings file was changed";
    }

    ASSERT_TRUE (writeBytes (editorFile, "<PROPERTIES><VALUE name=\"skin\" val=\"0\"/><VALUE name=\"harpPage\" val=\"2\"/></PROPERTIES>"));
    EditorSettings editor;
    EXPECT_EQ (editor.skin(), 0);
    EXPECT_EQ (editor.harpPage(), 2);
    ASSERT_TRUE (writeBytes (standaloneFile, "<PROPERTIES><VALUE name=\"windowX\" val=\"12\"/>"
                                             "<VALUE name=\"audioSetup\"><DEVICESETUP deviceType=\"ALSA\"/></VALUE></PROPERTIES>"));
    StandaloneSettings standalone;
    EXPECT_EQ (standalone.getIntValue ("windowX"), 12);
    EXPECT_NE (standalone.getXmlValue ("audioSetup"), nullptr);
}

// Each heavy preset is refused whole (over a cap of elements or attributes, counted whether kept
// or not), or read with the values it holds: the tempo or rate it names (its value of control
// characters reads as 0, raised to the lowest value), the defaults for the rest.
TEST (HeavyXml, UserAndSiblingPresets)
{
    TempHome home;
    TalvOskaProcessor p;
    p.stopTimer();
    const auto userFile = home.dir().getChildFile ("heavy.oska");
    const auto siblingFile = home.dir().getChildFile ("heavy.morvatek");

    // Whether each input is read, and whether it names the value.
    const std::map<std::string, std::pair<bool, bool>> outcome {
        { "control-character references in a value", { true, true } },
        { "control-character references in text", { true, false } },
        { "distinct tag and attribute names", { false, false } },
        { "empty elements", { false, false } },
        { "elements with 4096 attributes", { false, false } },
        { "one entry repeated", { false, false } },
        { "elements inside a VALUE", { false, false } },
    };

    float towerDefault[kTowerParamCount];
    towerDefaults (towerDefault);
    for (const auto& c : heavyXml ("TALV_OSKA", "<PARAM id=\"tempo\" value=\"%\"/>", (size_t) maxUserPresetBytes))
    {
        ASSERT_EQ (outcome.count (c.what), 1u) << c.what;
        const auto [read, named] = outcome.at (c.what);
        p.loadFactoryPreset (7);
        const auto before = stateOf (p);
        ASSERT_TRUE (writeBytes (userFile, c.text));
        {
            HangWatch watch ("loading a heavy user preset: " + heavyLabel ("user preset", c));
            EXPECT_EQ (loadUserPreset (p, userFile), read) << c.what;
        }
        EXPECT_EQ (userFile.loadFileAsString().toStdString(), c.text) << c.what;
        if (! read)
        {
            EXPECT_EQ (stateOf (p), before) << c.what;
            continue;
        }
        EXPECT_EQ (p.held.presetName, "heavy") << c.what;
        for (int i = 0; i < kTowerParamCount; ++i)
        {
            const auto expected = i == TowerIndex::tempo && named ? towerSpecs()[(size_t) i].min : towerDefault[i];
            EXPECT_NEAR (p.towerRaw[i]->load(), expected, 1.0e-4f * juce::jmax (1.0f, std::abs (expected)))
                << c.what << ", " << towerSpecs()[(size_t) i].id;
        }
    }

    const auto rateSpec = harpSpecs()[(size_t) HarpIndex::rate];
    for (const auto& c : heavyXml ("TALV_MORVATEK", "<PARAM id=\"rate\" value=\"%\"/>", (size_t) maxMorvatekPresetBytes))
    {
        ASSERT_EQ (outcome.count (c.what), 1u) << c.what;
        const auto [read, named] = outcome.at (c.what);
        p.loadFactoryPreset (7);
        const auto before = stateOf (p);
        ASSERT_TRUE (writeBytes (siblingFile, c.text));
        {
            HangWatch watch ("importing a heavy sibling preset: " + heavyLabel ("sibling preset", c));
            EXPECT_EQ (p.importMorvatekPreset (siblingFile), read) << c.what;
        }
        EXPECT_EQ (siblingFile.loadFileAsString().toStdString(), c.text) << c.what;
        if (! read)
        {
            EXPECT_EQ (stateOf (p), before) << c.what;
            continue;
        }
        EXPECT_EQ (p.held.presetName, "heavy") << c.what;
        EXPECT_EQ (p.harpRaw[HarpIndex::rate]->load(), named ? rateSpec.min : rateSpec.defaultValue) << c.what;
    }

    // Good files after the heavy ones are read whole.
    ASSERT_TRUE (writeBytes (userFile, "<TALV_OSKA presetName=\"x\"><PARAM id=\"tempo\" value=\"90\"/>"
                                       "<MATERIAL bells=\"60 62\"/><HARP lane2=\"0.25\"/></TALV_OSKA>"));
    ASSERT_TRUE (loadUserPreset (p, userFile));
    EXPECT_NEAR (p.towerRaw[TowerIndex::tempo]->load(), 90.0f, 0.01f);
    EXPECT_EQ (p.held.material.bells, (std::vector<int> { 60, 62 }));
    ASSERT_TRUE (writeBytes (siblingFile, "<TALV_MORVATEK><PARAM id=\"rate\" value=\"3\"/></TALV_MORVATEK>"));
    ASSERT_TRUE (p.importMorvatekPreset (siblingFile));
    EXPECT_EQ (p.harpRaw[HarpIndex::rate]->load(), 3.0f);
}

TEST (HeavyXml, StoredState)
{
    TempHome home;
    TalvOskaProcessor p;
    p.stopTimer();
    p.loadFactoryPreset (7);
    const auto good = stateOf (p);

    for (const auto& c : heavyXml ("TALV_OSKA", "<PARAM id=\"tempo\" value=\"%\"/>", (size_t) maxStateBytes))
    {
        juce::MemoryBlock block;
        {
            juce::MemoryOutputStream out (block, false);
            out.writeInt (0x21324356);
            out.writeInt ((int) c.text.size() + 1);
            out.write (c.text.data(), c.text.size() + 1);
        }
        {
            HangWatch watch ("setStateInformation: " + heavyLabel ("state", c));
            p.setStateInformation (block.getData(), (int) block.getSize());
        }
        // What was read is written in a form that reads back the same.
        const auto first = stateOf (p);
        TalvOskaProcessor q;
        q.stopTimer();
        q.setStateInformation (first.getData(), (int) first.getSize());
        EXPECT_EQ (stateOf (q), first) << c.what;

        p.setStateInformation (good.getData(), (int) good.getSize());
        EXPECT_EQ (stateOf (p), good) << c.what;
    }
}
