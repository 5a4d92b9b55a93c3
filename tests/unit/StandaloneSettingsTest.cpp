// The standalone program's own settings file (devices, the instance's state): read safely, written
// as juce::PropertiesFile wrote it, and the device setup and the state handed to JUCE's window
// only in forms JUCE's readers take safely.

#include "editor/StandaloneSettings.h"
#include "support/DamagedXml.h"
#include "support/HangWatch.h"
#include "support/TempHome.h"

#include <juce_data_structures/juce_data_structures.h>

#include <gtest/gtest.h>

namespace
{
    // A state in the form JUCE's standalone window stores it.
    juce::String state (size_t bytes = 40)
    {
        juce::MemoryBlock block (bytes);
        for (size_t i = 0; i < bytes; ++i)
            block[i] = (char) (i * 7);
        return block.toBase64Encoding();
    }

    juce::String settingsText (const juce::String& values)
    {
        return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<PROPERTIES>" + values + "</PROPERTIES>";
    }
}

TEST (StandaloneSettings, LiesWhereJucesStandaloneKeepsIt)
{
    TempHome home;
   #if JUCE_LINUX
    EXPECT_EQ (StandaloneSettings::defaultFile(), home.dir().getChildFile (".config/TALV OSKA.settings"));
   #endif
    EXPECT_EQ (StandaloneSettings::defaultFile().getFileName(), "TALV OSKA.settings");
}

TEST (StandaloneSettings, WritesAndReadsAsPropertiesFileDid)
{
    TempHome home;
    const auto file = home.dir().getChildFile ("ours.settings");
    juce::XmlElement setup ("DEVICESETUP");
    setup.setAttribute ("deviceType", "ALSA");
    setup.setAttribute ("audioOutputDeviceName", juce::String::fromUTF8 ("Gl\xc3\xb6" "ckchen <&> \"out\""));
    setup.createNewChildElement ("MIDIINPUT")->setAttribute ("name", "Keys");

    auto setAll = [&setup] (juce::PropertySet& s)
    {
        s.setValue ("audioSetup", &setup);
        s.setValue ("shouldMuteInput", true);
        s.setValue ("filterState", state());
    };
    {
        StandaloneSettings ours (file);
        setAll (ours);
    }

    juce::PropertiesFile::Options o;
    o.applicationName = "TALV OSKA";
    o.millisecondsBeforeSaving = -1;
    const auto theirs = home.dir().getChildFile ("juce.settings");
    {
        juce::PropertiesFile juceFile (theirs, o);
        setAll (juceFile);
        ASSERT_TRUE (juceFile.save());
    }
    EXPECT_EQ (file.loadFileAsString(), theirs.loadFileAsString());

    StandaloneSettings again (theirs);
    const auto read = again.getXmlValue ("audioSetup");
    ASSERT_NE (read, nullptr);
    EXPECT_TRUE (read->isEquivalentTo (&setup, false));
    EXPECT_TRUE (again.getBoolValue ("shouldMuteInput", false));
    EXPECT_EQ (again.getValue ("filterState"), state());
}

// A damaged file gives no values at once and stays as it was; a device setup keeps only what the
// device manager reads, the other values are kept.
TEST (StandaloneSettings, DamagedFilesGiveNothingAndStay)
{
    TempHome home;
    const auto file = StandaloneSettings::defaultFile();
    ASSERT_TRUE (file.getParentDirectory().createDirectory());

    for (const auto& c : damagedXml ("PROPERTIES"))
    {
        ASSERT_TRUE (file.replaceWithData (c.text.toRawUTF8(), c.text.getNumBytesAsUTF8()));
        std::unique_ptr<StandaloneSettings> settings;
        {
            HangWatch watch ("reading the standalone settings file: " + c.what.toStdString());
            settings = std::make_unique<StandaloneSettings>();
        }
        EXPECT_EQ (settings->getAllProperties().size(), 0) << c.what;
        EXPECT_EQ (file.loadFileAsString(), c.text) << c.what;
    }

    // Names the device manager does not read are dropped from the setup; what is left is written
    // on one line and reads with JUCE's own parser as the device manager's setup.
    const std::pair<const char*, const char*> setups[] {
        { "<DEVICESETUP \xc3\xa9=\"1\" deviceType=\"ALSA\"/>", "<DEVICESETUP deviceType=\"ALSA\"/>" },
        { "<DEVICESETUP><X \xd7\x90=\"\"/><MIDIINPUT name=\"k\" z=\"1\"/></DEVICESETUP>", "<DEVICESETUP><MIDIINPUT name=\"k\"/></DEVICESETUP>" },
        // Text, then an element that holds a child: JUCE 7.0.5's writer crashes on that shape.
        { "<DEVICESETUP deviceType=\"ALSA\">text<MIDIINPUT name=\"k\"><X/></MIDIINPUT></DEVICESETUP>",
          "<DEVICESETUP deviceType=\"ALSA\"><MIDIINPUT name=\"k\"/></DEVICESETUP>" },
        { "text<DEVICESETUP deviceType=\"ALSA\"><MIDIINPUT name=\"k\"/></DEVICESETUP>", "<DEVICESETUP deviceType=\"ALSA\"><MIDIINPUT name=\"k\"/></DEVICESETUP>" },
        // Channel masks only as short binary strings.
        { "<DEVICESETUP audioDeviceInChans=\"101\" audioDeviceOutChans=\"12\"/>", "<DEVICESETUP audioDeviceInChans=\"101\"/>" },
        { "<D\xc3\xa9VICE/>", nullptr },
        { "<OTHER a=\"1\"/>", nullptr },
    };
    for (const auto& [stored, kept] : setups)
    {
        ASSERT_TRUE (file.replaceWithText (settingsText ("<VALUE name=\"audioSetup\">" + juce::String::fromUTF8 (stored)
                                                         + "</VALUE><VALUE name=\"filterState\" val=\"" + state() + "\"/>")));
        StandaloneSettings settings;
        EXPECT_EQ (settings.getValue ("filterState"), state()) << stored;
        if (kept == nullptr)
        {
            EXPECT_FALSE (settings.containsKey ("audioSetup")) << stored;
            continue;
        }
        EXPECT_EQ (settings.getValue ("audioSetup"), kept) << stored;
        const auto xml = settings.getXmlValue ("audioSetup");
        ASSERT_NE (xml, nullptr) << stored;
        EXPECT_TRUE (xml->hasTagName ("DEVICESETUP"));
    }
}

// JUCE decodes the stored state with MemoryBlock::fromBase64Encoding, which sizes the block from
// the number before the '.': only a state in exactly the form JUCE writes, of a size the processor
// reads, is kept. Other keys JUCE's window does not use are dropped; a later key wins.
TEST (StandaloneSettings, KeepsTheStateOnlyInJucesOwnForm)
{
    EXPECT_TRUE (StandaloneSettings::isStoredState (state()));
    EXPECT_TRUE (StandaloneSettings::isStoredState (state (0)));
    EXPECT_TRUE (StandaloneSettings::isStoredState (state (maxStateBytes + 9)));

    const juce::String refused[] = {
        "2147483647." + state (1).fromFirstOccurrenceOf (".", false, false),
        "-1.AA",
        "1048586.",                                              // too large for a state, and no characters
        "4.AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA",                    // more characters than the size needs
        "40." + state().fromFirstOccurrenceOf (".", false, false).dropLastCharacters (1),
        "3.A=A=",                                               // not JUCE's alphabet
        "VkMyIQ==", "", ".", "x.AA", " 4.AAAAAA",
    };
    for (const auto& value : refused)
        EXPECT_FALSE (StandaloneSettings::isStoredState (value)) << value;

    TempHome home;
    const auto file = StandaloneSettings::defaultFile();
    ASSERT_TRUE (file.getParentDirectory().createDirectory());
    ASSERT_TRUE (file.replaceWithText (settingsText ("<VALUE name=\"filterState\" val=\"2147483647.AAAA\"/>"
                                                     "<VALUE name=\"windowX\" val=\"10\"/><VALUE name=\"junk\" val=\"1\"/>"
                                                     "<VALUE name=\"windowX\" val=\"20\"/>")));
    StandaloneSettings settings;
    EXPECT_FALSE (settings.containsKey ("filterState"));
    EXPECT_FALSE (settings.containsKey ("junk"));
    EXPECT_EQ (settings.getIntValue ("windowX"), 20);
    EXPECT_EQ (settings.getAllProperties().size(), 1);
}
