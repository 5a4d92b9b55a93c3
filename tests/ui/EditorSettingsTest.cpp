#include "ui/EditorRig.h"

namespace
{
    struct EditorSettingsTest : ::testing::Test, EditorRig {};
}

TEST_F (EditorSettingsTest, FirstStartIsSpaceAtFullSizeAndWritesNothing)
{
    talv::oska::setCurrentSkin (0);
    auto& e = open();
    EXPECT_EQ (talv::oska::currentSkin(), 1);
    EXPECT_EQ (e.getWidth(), 1000);
    EXPECT_EQ (e.getHeight(), 640);
    EXPECT_EQ (e.harpPage->getPage(), 0);
    EXPECT_FALSE (e.harpView);
    EXPECT_FALSE (settingsFile().exists());
    EXPECT_EQ (settingsFile().getFileName(), "TALV OSKA.settings");
    EXPECT_EQ (settingsFile().getParentDirectory().getFileName(), "Quenlaw");
}

#if JUCE_LINUX
// On Linux the file lies in the user's configuration folder: $XDG_CONFIG_HOME when it names an
// absolute path, else ~/.config.
TEST_F (EditorSettingsTest, TheFileLiesInTheConfigurationFolder)
{
    const auto config = home.dir().getChildFile (".config/Quenlaw/TALV OSKA.settings");
    EXPECT_EQ (settingsFile(), config);

    const auto elsewhere = home.dir().getChildFile ("xdg");
    const std::pair<juce::String, juce::File> cases[] {
        { elsewhere.getFullPathName(), elsewhere.getChildFile ("Quenlaw/TALV OSKA.settings") },
        { "relative/config", config },
        { "", config },
    };
    for (const auto& [value, file] : cases)
    {
        ::setenv ("XDG_CONFIG_HOME", value.toRawUTF8(), 1);
        EXPECT_EQ (settingsFile(), file) << value;
    }

    // The editor writes its values there.
    ::setenv ("XDG_CONFIG_HOME", elsewhere.getFullPathName().toRawUTF8(), 1);
    open().handleViewMenuResult (16);   // 175 %
    editor.reset();
    ::unsetenv ("XDG_CONFIG_HOME");
    EXPECT_TRUE (elsewhere.getChildFile ("Quenlaw/TALV OSKA.settings").existsAsFile());
    EXPECT_FALSE (config.exists());
}

// A file left in ~/Quenlaw by an earlier version is read while the configuration folder has
// none, and left where it is; the next write goes to the configuration folder.
TEST_F (EditorSettingsTest, AFileInTheEarlierPlaceIsReadAndKept)
{
    const auto earlier = home.dir().getChildFile ("Quenlaw/TALV OSKA.settings");
    EXPECT_EQ (EditorSettings::earlierSettingsFile(), earlier);
    writeSettings ({ { "scale", "1.15" }, { "skin", "0" } });
    ASSERT_TRUE (earlier.getParentDirectory().createDirectory());
    ASSERT_TRUE (settingsFile().moveFileTo (earlier));
    const auto before = earlier.loadFileAsString();

    auto& e = open();
    EXPECT_EQ (e.getWidth(), 1150);
    EXPECT_EQ (talv::oska::currentSkin(), 0);
    EXPECT_FALSE (settingsFile().exists());

    e.harpPage->setPage (3);
    EXPECT_EQ (storedSettings()["harpPage"], "3");
    EXPECT_EQ (storedSettings()["scale"], "1.15");
    EXPECT_EQ (earlier.loadFileAsString(), before);

    // Once the configuration folder has a file, the earlier one is no longer read.
    writeSettings ({ { "scale", "0.85" } });
    editor.reset();
    EXPECT_EQ (open().getWidth(), 850);
}
#endif

// The file is written byte for byte as juce::PropertiesFile wrote it, so files from earlier
// versions and from this one read the same either way.
TEST_F (EditorSettingsTest, TheFileIsWrittenAsPropertiesFileWroteIt)
{
    {
        EditorSettings settings;
        settings.setSkin (0);
        settings.setScale (0.85);
        settings.setHarpView (true);
        settings.setHarpPage (2);
        settings.setText ("random", "BELLS,ROPE|0.5 <&> \"x\"");
    }

    juce::PropertiesFile::Options o;
    o.applicationName = "TALV OSKA";
    o.filenameSuffix = "settings";
    o.millisecondsBeforeSaving = -1;
    const auto other = home.dir().getChildFile ("juce.settings");
    {
        juce::PropertiesFile juceFile (other, o);
        juceFile.setValue ("skin", juce::var (0));
        juceFile.setValue ("scale", 0.85);
        juceFile.setValue ("harpView", true);
        juceFile.setValue ("harpPage", 2);
        juceFile.setValue ("random", "BELLS,ROPE|0.5 <&> \"x\"");
        ASSERT_TRUE (juceFile.save());
    }
    EXPECT_EQ (settingsFile().loadFileAsString(), other.loadFileAsString());

    // And what juce::PropertiesFile wrote reads back with every value.
    ASSERT_TRUE (other.copyFileTo (settingsFile()));
    EditorSettings again;
    EXPECT_EQ (again.skin(), 0);
    EXPECT_FLOAT_EQ (again.scale(), 0.85f);
    EXPECT_TRUE (again.harpView());
    EXPECT_EQ (again.harpPage(), 2);
    EXPECT_EQ (again.text ("random"), "BELLS,ROPE|0.5 <&> \"x\"");
}

// The editor reads no value held as elements: a text that is XML is written as text (where
// juce::PropertiesFile would have written it as elements) and reads back the same; elements a
// VALUE holds are dropped, and so are keys the editor does not know, which the next write leaves out.
TEST_F (EditorSettingsTest, ValuesAreTextAndUnknownKeysAreDropped)
{
    {
        EditorSettings settings;
        settings.setText ("reset", "<keep a=\"1\"><x/></keep>");
    }
    EXPECT_TRUE (settingsFile().loadFileAsString().contains ("val=\"&lt;keep a=&quot;1&quot;&gt;&lt;x/&gt;&lt;/keep&gt;\""));
    EXPECT_EQ (EditorSettings().text ("reset"), "<keep a=\"1\"><x/></keep>");

    ASSERT_TRUE (settingsFile().replaceWithText ("<PROPERTIES><VALUE name=\"random\">text<B><C/></B></VALUE>"
                                                 "<VALUE name=\"other\" val=\"1\"/><VALUE name=\"skin\" val=\"0\"/></PROPERTIES>"));
    {
        EditorSettings settings;
        EXPECT_EQ (settings.text ("random"), "");
        EXPECT_EQ (settings.skin(), 0);
        settings.setHarpPage (1);
    }
    const auto written = settingsFile().loadFileAsString();
    EXPECT_FALSE (written.contains ("other"));
    EXPECT_TRUE (written.contains ("name=\"skin\" val=\"0\""));
}

TEST_F (EditorSettingsTest, TheHarpInstrumentStoresTheHarpViewAtOpening)
{
    setTower (TowerIndex::instrument, 1);
    open();
    EXPECT_EQ (storedSettings()["harpView"], "1");
}

// What the constructor makes of stored values: the window size, the skin and the sub-page.
TEST_F (EditorSettingsTest, StoredValuesAreClampedAndOddOnesReadAsDefaults)
{
    struct Case { const char* scale; int width, height; };
    const Case scales[] {
        { "0.5", 700, 448 }, { "3", 1750, 1120 }, { "1.15", 1150, 736 }, { "1.0", 1000, 640 },
        { "0.85", 850, 544 }, { "nan", 1000, 640 }, { "inf", 1000, 640 }, { "-inf", 1000, 640 },
        { "1e999", 1000, 640 }, { "large", 1000, 640 }, { "", 1000, 640 }, { "1.3.3", 1000, 640 },
    };
    for (const auto& c : scales)
    {
        editor.reset();
        writeSettings ({ { "scale", c.scale } });
        auto& e = open();
        EXPECT_EQ (e.getWidth(), c.width) << c.scale;
        EXPECT_EQ (e.getHeight(), c.height) << c.scale;
    }

    const std::pair<const char*, int> skins[] { { "0", 0 }, { "1", 1 }, { "7", 1 }, { "-1", 1 }, { "zero", 1 }, { " 0 ", 0 } };
    for (const auto& [text, skin] : skins)
    {
        editor.reset();
        writeSettings ({ { "skin", text } });
        open();
        EXPECT_EQ (talv::oska::currentSkin(), skin) << text;
    }

    const std::pair<const char*, int> pages[] { { "-2", 0 }, { "9", 3 }, { "2", 2 }, { "two", 0 }, { "99999999999999999999", 0 } };
    for (const auto& [text, page] : pages)
    {
        editor.reset();
        writeSettings ({ { "harpPage", text } });
        auto& e = open();
        EXPECT_EQ (e.harpPage->getPage(), page) << text;
        EXPECT_EQ (storedSettings()["harpPage"], text) << "opening rewrote the sub-page";
    }
}

// A settings file from outside that is damaged, huge, binary or of another shape gives the
// defaults at once, and the next change writes a good file.
TEST_F (EditorSettingsTest, UnreadableFilesGiveTheDefaults)
{
    juce::MemoryBlock binary;
    {
        juce::MemoryOutputStream out (binary, false);
        out.writeInt ((int) juce::ByteOrder::makeInt ('P', 'R', 'O', 'P'));
        out.writeInt (std::numeric_limits<int>::max());   // a count that would read for ever
    }
    juce::String huge ("<?xml version=\"1.0\"?><PROPERTIES><VALUE name=\"scale\" val=\"0.7\"/>");
    huge << juce::String::repeatedString ("<!-- padding -->", 10000) << "</PROPERTIES>";

    const juce::String texts[] {
        "<PROPERTIES><VALUE name=\"scale\" val=\"0.7\"",                          // cut short
        "<PROPERTIES><VALUE name=\"scale\" val=\"0.7\"/></PROPERTIES",
        "<!DOCTYPE a [<!ENTITY e \"&e;&e;\">]><PROPERTIES><VALUE name=\"scale\" val=\"&e;\"/></PROPERTIES>",
        "<OTHER><VALUE name=\"scale\" val=\"0.7\"/></OTHER>",
        juce::String::repeatedString ("<a>", 5000),
        huge,
        "\xff\xfe garbage",
    };

    // The unreadable file is left as it was until the next write replaces it.
    auto check = [this] (const juce::String& what)
    {
        juce::MemoryBlock before;
        ASSERT_TRUE (settingsFile().loadFileAsData (before)) << what;
        talv::oska::setCurrentSkin (0);
        auto& e = open();
        EXPECT_EQ (e.getWidth(), 1000) << what;
        EXPECT_EQ (talv::oska::currentSkin(), 1) << what;
        juce::MemoryBlock after;
        EXPECT_TRUE (settingsFile().loadFileAsData (after) && after == before) << what << ": the file was not kept";
        e.handleViewMenuResult (12);   // 100 %
        EXPECT_EQ (storedSettings()["scale"], "1.0") << what;
        editor.reset();
    };

    for (const auto& text : texts)
    {
        settingsFile().getParentDirectory().createDirectory();
        ASSERT_TRUE (settingsFile().replaceWithText (text));
        check (text.substring (0, 40));
    }

    ASSERT_TRUE (settingsFile().replaceWithData (binary.getData(), binary.getSize()));
    check ("binary");
}

// Two editors open at once share one settings object: what each writes stays in the file.
TEST_F (EditorSettingsTest, TwoEditorsDoNotDropEachOthersValues)
{
    TalvOskaProcessor second;
    second.stopTimer();
    auto& first = open();
    auto other = std::make_unique<TalvOskaEditor> (second);
    other->stopTimer();

    first.handleViewMenuResult (16);    // 175 %
    other->applySkin (talv::oska::Skin::talv);
    first.harpPage->setPage (2);
    other->handleViewMenuResult (11);   // 85 %

    auto stored = storedSettings();
    EXPECT_EQ (stored["skin"], "0");
    EXPECT_EQ (stored["scale"].getDoubleValue(), (double) 0.85f);
    EXPECT_EQ (stored["harpPage"], "2");

    other.reset();
    editor.reset();
    auto& reopened = open();
    EXPECT_EQ (reopened.getWidth(), 850);
    EXPECT_EQ (reopened.harpPage->getPage(), 2);
    EXPECT_EQ (talv::oska::currentSkin(), 0);
}

// Resizing by the corner or the host stores nothing; only the SIZE items do.
TEST_F (EditorSettingsTest, OnlyTheSizeItemsStoreTheScale)
{
    auto& e = open();
    e.setSize (1500, 960);
    EXPECT_EQ (storedSettings().count ("scale"), 0u);
    editor.reset();
    EXPECT_EQ (open().getWidth(), 1000);
}

TEST (EditorSettingsText, ReadersOfStoredTexts)
{
    EXPECT_EQ (EditorSettings::skinFromText ("", false), 1);
    EXPECT_EQ (EditorSettings::skinFromText ("0", true), 0);
    EXPECT_EQ (EditorSettings::skinFromText ("0.0", true), 1);
    EXPECT_FLOAT_EQ (EditorSettings::scaleFromText ("", false), 1.0f);
    EXPECT_FLOAT_EQ (EditorSettings::scaleFromText ("0", true), 0.7f);
    EXPECT_FLOAT_EQ (EditorSettings::scaleFromText ("1.5", true), 1.5f);
    EXPECT_FLOAT_EQ (EditorSettings::scaleFromText ("NaN", true), 1.0f);
    EXPECT_FLOAT_EQ (EditorSettings::scaleFromText ("1e308", true), 1.75f);
    EXPECT_EQ (EditorSettings::harpPageFromText ("3", true), 3);
    EXPECT_TRUE (EditorSettings::harpViewFromText ("1", true));
    EXPECT_TRUE (EditorSettings::harpViewFromText ("true", true));
    EXPECT_FALSE (EditorSettings::harpViewFromText ("0", true));
    EXPECT_FALSE (EditorSettings::harpViewFromText ("yes", true));
    EXPECT_FALSE (EditorSettings::harpViewFromText ("", false));
}

// The settings fuzz target's seeds read as the target expects.
TEST (EditorSettingsSeeds, SeedsReadInsideTheirRanges)
{
    TempHome home;
    const auto seeds = juce::File (TALV_OSKA_SOURCE_DIR).getChildFile ("fuzz/corpus/settings");
    const auto files = seeds.findChildFiles (juce::File::findFiles, false);
    ASSERT_GE (files.size(), 3);
    for (const auto& seed : files)
    {
        SCOPED_TRACE (seed.getFileName());
        EditorSettings::settingsFile().getParentDirectory().createDirectory();
        ASSERT_TRUE (seed.copyFileTo (EditorSettings::settingsFile()));
        EditorSettings settings;
        EXPECT_TRUE (settings.skin() == 0 || settings.skin() == 1);
        EXPECT_GE (settings.scale(), 0.7f);
        EXPECT_LE (settings.scale(), 1.75f);
        if (seed.getFileName() == "typical.xml")
        {
            EXPECT_EQ (settings.skin(), 0);
            EXPECT_FLOAT_EQ (settings.scale(), 1.15f);
            EXPECT_TRUE (settings.harpView());
            EXPECT_EQ (settings.harpPage(), 2);
            EXPECT_EQ (settings.text ("random"), "BELLS,ROPE|0.5");
        }
        else
        {
            EXPECT_EQ (settings.skin(), 1);
            EXPECT_FLOAT_EQ (settings.scale(), 1.0f);
            EXPECT_EQ (settings.harpPage(), 0);
        }
    }
}
