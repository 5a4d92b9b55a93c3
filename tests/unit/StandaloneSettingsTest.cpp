// The standalone program's own settings file (devices, the instance's state): read safely, written
// as juce::PropertiesFile wrote it, and a device setup handed to JUCE's window only in the form
// JUCE's own writer gives it.

#include "editor/StandaloneSettings.h"
#include "support/DamagedXml.h"
#include "support/HangWatch.h"
#include "support/TempHome.h"

#include <juce_data_structures/juce_data_structures.h>

#include <gtest/gtest.h>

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
        s.setValue ("filterState", "VkMyIQ==");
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
    EXPECT_EQ (again.getValue ("filterState"), "VkMyIQ==");
}

// A damaged file gives no values at once and stays as it was; a device setup with a name that is
// not plain is dropped, the other values kept.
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

    const char* odd[] = { "<DEVICESETUP \xc3\xa9=\"1\"/>", "<D\xc3\xa9VICE/>", "<DEVICESETUP><X \xd7\x90=\"\"/></DEVICESETUP>" };
    for (const auto* setup : odd)
    {
        const auto text = "<PROPERTIES><VALUE name=\"audioSetup\">" + juce::String::fromUTF8 (setup)
                        + "</VALUE><VALUE name=\"filterState\" val=\"QUJD\"/></PROPERTIES>";
        ASSERT_TRUE (file.replaceWithText (text));
        StandaloneSettings settings;
        EXPECT_FALSE (settings.containsKey ("audioSetup")) << setup;
        EXPECT_EQ (settings.getValue ("filterState"), "QUJD") << setup;
    }
}
