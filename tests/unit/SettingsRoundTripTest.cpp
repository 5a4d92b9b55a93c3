// Both settings files read back what the program wrote into them: text in any script (a path or a
// device name with CJK, Latvian or emoji characters), and every file the reader accepted, after
// the program changed one value in it and wrote it again.

#include "editor/EditorSettings.h"
#include "editor/StandaloneSettings.h"
#include "content/XmlText.h"
#include "support/TempHome.h"
#include "support/StoredState.h"

#include <juce_data_structures/juce_data_structures.h>

#include <gtest/gtest.h>

#include <limits>
#include <map>

namespace
{

    bool writeBytes (const juce::File& file, const std::string& text)
    {
        return file.getParentDirectory().createDirectory().wasOk() && file.replaceWithData (text.data(), text.size());
    }

    std::string bytesOf (const juce::File& file)
    {
        juce::MemoryBlock data;
        file.loadFileAsData (data);
        return std::string (static_cast<const char*> (data.getData()), data.getSize());
    }

    const auto cjkPath = juce::String::fromUTF8 ("/home/u/\xe4\xb8\x80.state");                       // 一
    const auto cjkDevice = juce::String::fromUTF8 ("USB Audio \xe4\xb8\xad\xe6\x96\x87 (hw:1,0)");    // 中文
    const auto spacedDevice = juce::String::fromUTF8 ("USB \xe4\xb8\x80 Audio");                        // 一
    const auto mixed = juce::String::fromUTF8 ("\xc4\x80 \xe7\x94\xa8 \xe2\x80\xa0 \xe2\x80\xa9 \xf0\x9f\x98\x80 \xe4\xb8\x80");   // Ā 用 † U+2029 😀 一
}

TEST (SettingsRoundTrip, TextInAnyScriptReadsBackInBothFiles)
{
    TempHome home;

    {
        EditorSettings settings;
        settings.setText ("random", mixed);
        settings.setText ("reset", cjkPath);
    }
    EXPECT_EQ (bytesOf (EditorSettings::settingsFile()).find ('\0'), std::string::npos);
    {
        EditorSettings again;
        EXPECT_EQ (again.text ("random"), mixed);
        EXPECT_EQ (again.text ("reset"), cjkPath);
    }

    // The standalone program's file: a saved sound, the path of the last state file and a device
    // setup naming devices in other scripts, then written again at quit and read at the next start.
    const auto file = StandaloneSettings::defaultFile();
    const auto sound = storedState (300);
    juce::XmlElement setup ("DEVICESETUP");
    setup.setAttribute ("deviceType", "ALSA");
    setup.setAttribute ("audioOutputDeviceName", cjkDevice);
    setup.createNewChildElement ("MIDIINPUT")->setAttribute ("name", spacedDevice);
    setup.getChildElement (0)->setAttribute ("identifier", mixed);
    {
        StandaloneSettings settings (file);
        settings.setValue ("filterState", sound);
        settings.setValue ("lastStateFile", cjkPath);
        settings.setValue ("audioSetup", &setup);
    }
    for (int start = 0; start < 2; ++start)
    {
        EXPECT_EQ (bytesOf (file).find ('\0'), std::string::npos);
        StandaloneSettings settings (file);
        EXPECT_EQ (settings.getValue ("filterState"), sound);
        EXPECT_EQ (settings.getValue ("lastStateFile"), cjkPath);
        const auto read = settings.getXmlValue ("audioSetup");
        ASSERT_NE (read, nullptr);
        EXPECT_TRUE (read->isEquivalentTo (&setup, false)) << settings.getValue ("audioSetup");
        settings.setValue ("windowX", 10 + start);   // the quit writes the file again
    }
}

// Text the files cannot carry (a surrogate or bytes that are no UTF-8 in a path) is written as
// U+FFFD: the file stays readable and every other value stays.
TEST (SettingsRoundTrip, TextTheFilesCannotCarryLeavesTheFileReadable)
{
    TempHome home;
    const auto file = StandaloneSettings::defaultFile();
    const std::string rawPath = "/home/u/\xed\xa0\x80/\x80x.state";
    const auto path = juce::String (juce::CharPointer_UTF8 (rawPath.data()), juce::CharPointer_UTF8 (rawPath.data() + rawPath.size()));
    const auto sound = storedState (64);
    {
        StandaloneSettings settings (file);
        settings.setValue ("filterState", sound);
        settings.setValue ("lastStateFile", path);
    }
    StandaloneSettings again (file);
    EXPECT_EQ (again.getValue ("filterState"), sound);
    EXPECT_EQ (again.getValue ("lastStateFile"),
               juce::String::fromUTF8 ("/home/u/\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd/\xef\xbf\xbdx.state"));

    {
        EditorSettings settings;
        settings.setText ("random", path);
        settings.setHarpPage (3);
    }
    EditorSettings editor;
    EXPECT_EQ (editor.harpPage(), 3);
    EXPECT_TRUE (editor.text ("random").startsWith ("/home/u/"));
}

// The path of the last state file as the system hands it over: the longest path Linux takes
// (4095 bytes and the terminating zero) of any bytes, escaped or not, or no UTF-8 at all, is kept
// beside a saved sound, reads back as written, and stays after one more setter.
TEST (SettingsRoundTrip, TheLongestPathOfAnyBytesIsKept)
{
    TempHome home;
    const auto file = StandaloneSettings::defaultFile();
    const auto sound = storedState (2000);
    const auto longest = (size_t) StandaloneSettings::maxPathBytes - 1;

    // "/" and the piece repeated while the path stays within the longest.
    auto pathOf = [&] (const std::string& piece)
    {
        std::string path = "/";
        while (path.size() + piece.size() <= longest)
            path += piece;
        return path;
    };
    const std::pair<const char*, std::string> paths[] = {
        { "plain letters", pathOf ("a") },
        { "quotes", pathOf ("\"") },
        { "control characters", pathOf ("\x7f") },
        { "2-byte characters", pathOf ("\xc3\xa9") },                 // é
        { "3-byte characters", pathOf ("\xe4\xb8\xad") },            // 中
        { "4-byte characters", pathOf ("\xf0\x9f\x98\x80") },       // 😀
        { "Latin-1 letters, no UTF-8", pathOf ("\xe9") },
        { "lone continuation bytes", pathOf ("\x80") },
        { "encoded surrogates", pathOf ("\xed\xa0\x80") },
    };
    for (const auto& [what, bytes] : paths)
    {
        SCOPED_TRACE (what);
        const auto path = juce::String (juce::CharPointer_UTF8 (bytes.data()), juce::CharPointer_UTF8 (bytes.data() + bytes.size()));
        ASSERT_EQ (std::string (path.toRawUTF8()), bytes);
        const auto carried = xmlCarriedText (path);
        {
            StandaloneSettings settings (file);
            settings.setValue ("filterState", sound);
            settings.setValue ("lastStateFile", path);
        }
        EXPECT_LE (file.getSize(), StandaloneSettings::maxFileBytes);
        for (int start = 0; start < 2; ++start)
        {
            StandaloneSettings settings (file);
            EXPECT_EQ (settings.getValue ("lastStateFile"), carried) << "start " << start;
            EXPECT_EQ (settings.getValue ("filterState"), sound) << "start " << start;
            settings.setValue ("windowX", 10 + start);
        }
        ASSERT_TRUE (file.deleteFile());
    }
}

// Files the reader accepts, each read, changed by one setter and read again: the file written is
// accepted and holds every value the first read kept. Escaping, indentation and line ends make a
// written file larger than the one read; a value that would take the file past its cap is not
// kept from the first read (only that value).
TEST (SettingsRoundTrip, EveryAcceptedFileReadsBackAfterOneSetter)
{
    TempHome home;
    const std::string head = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<PROPERTIES>";
    const std::string tail = "</PROPERTIES>";

    auto padTo = [&] (std::string body, size_t size)
    {
        // A comment fills the file to exactly `size` bytes.
        const auto bare = head.size() + body.size() + tail.size() + 7;
        return head + body + "<!--" + std::string (size - bare, 'x') + "-->" + tail;
    };

    struct Case { const char* what; std::string text; const char* alsoKept = nullptr; };
    const std::string editorValues = "<VALUE name=\"skin\" val=\"0\"/><VALUE name=\"scale\" val=\"1.25\"/>"
                                     "<VALUE name=\"harpView\" val=\"true\"/>";
    const Case editorCases[] = {
        { "exactly at the cap", padTo (editorValues + "<VALUE name=\"random\" val=\"" + std::string (7000, 'a') + "\"/>",
                                       (size_t) EditorSettings::maxFileBytes) },
        { "12,000 quotes", head + editorValues + "<VALUE name=\"random\" val='" + std::string (12000, '"') + "'/>" + tail },
        { "quotes under the budget", head + "<VALUE name=\"random\" val='" + std::string (1300, '"') + "'/>" + tail },
        { "every key near its budget", [&] {
              std::string body;
              for (const auto* key : { "skin", "scale", "harpView", "harpPage", "random", "reset" })
                  body += std::string ("<VALUE name=\"") + key + "\" val='" + std::string (1330, '"') + "'/>";
              return head + body + tail;
          }() },
        { "control characters", head + "<VALUE name=\"reset\" val=\"" + [] { std::string s; for (int i = 0; i < 1500; ++i) s += "&#1;"; return s; }()
                                    + "\"/>" + tail },
        { "characters from other scripts", head + "<VALUE name=\"random\" val=\"" + std::string (2000, 'b') + "\xe4\xb8\x80\"/>" + tail },
    };

    const auto editorFile = EditorSettings::settingsFile();
    for (const auto& c : editorCases)
    {
        ASSERT_TRUE (writeBytes (editorFile, c.text));
        ASSERT_LE ((juce::int64) c.text.size(), EditorSettings::maxFileBytes) << c.what;
        std::map<juce::String, juce::String> kept;
        {
            EditorSettings settings;
            for (const auto* key : { "random", "reset" })
                kept[key] = settings.text (key);
            kept["skin"] = juce::String (settings.skin());
            kept["scale"] = juce::String (settings.scale());
            kept["harpView"] = juce::String ((int) settings.harpView());
            settings.setHarpPage (2);
        }
        EXPECT_LE (editorFile.getSize(), EditorSettings::maxFileBytes) << c.what;
        EditorSettings again;
        EXPECT_EQ (again.harpPage(), 2) << c.what << ": the written file was refused";
        for (const auto* key : { "random", "reset" })
            EXPECT_EQ (again.text (key), kept[key]) << c.what << ", " << key;
        EXPECT_EQ (juce::String (again.skin()), kept["skin"]) << c.what;
        EXPECT_EQ (juce::String (again.scale()), kept["scale"]) << c.what;
        EXPECT_EQ (juce::String ((int) again.harpView()), kept["harpView"]) << c.what;
    }

    // The standalone program's file: the fullest state JUCE's form allows beside a device setup
    // and a path, and a device name of 400,000 '>' (1.6 MB once written) beside a saved sound.
    const auto sound = storedState (2000);
    const auto fullest = storedState ((size_t) maxStateBytes + 9);
    auto standalone = [&] (const juce::String& state, const std::string& deviceName, const std::string& path)
    {
        return head + "<VALUE name=\"filterState\" val=\"" + state.toStdString() + "\"/>"
               + "<VALUE name=\"audioSetup\"><DEVICESETUP deviceType=\"ALSA\" audioOutputDeviceName='" + deviceName
               + "'><MIDIINPUT name=\"Keys\" identifier=\"hw:1\"/></DEVICESETUP></VALUE>"
               + "<VALUE name=\"lastStateFile\" val='" + path + "'/><VALUE name=\"shouldMuteInput\" val=\"1\"/>"
               + "<VALUE name=\"windowY\" val=\"20\"/>" + tail;
    };
    const Case standaloneCases[] = {
        { "400,000 '>' in a device name", standalone (sound, std::string (400000, '>'), "/home/u/a.state") },
        { "the fullest state, a long device name and path", standalone (fullest, std::string (9000, '>'), std::string (5000, '"')) },
        { "a path of 40,000 quotes", standalone (sound, "default", std::string (40000, '"')) },
        { "the longest path of bytes that are no UTF-8, as written", [&] {
              std::string path;
              for (int i = 0; i < StandaloneSettings::maxPathBytes - 1; ++i)
                  path += "&#65533;";
              return standalone (fullest, std::string (9000, '>'), path);
          }(), "lastStateFile" },
    };
    const auto standaloneFile = StandaloneSettings::defaultFile();
    for (const auto& c : standaloneCases)
    {
        ASSERT_TRUE (writeBytes (standaloneFile, c.text));
        ASSERT_LE ((juce::int64) c.text.size(), StandaloneSettings::maxFileBytes) << c.what;
        juce::StringPairArray kept;
        {
            StandaloneSettings settings (standaloneFile);
            kept = settings.getAllProperties();
            EXPECT_TRUE (kept.containsKey ("filterState")) << c.what;
            if (c.alsoKept != nullptr)
            {
                EXPECT_TRUE (kept.containsKey (c.alsoKept)) << c.what;
            }
            settings.setValue ("windowX", 42);
        }
        EXPECT_LE (standaloneFile.getSize(), StandaloneSettings::maxFileBytes) << c.what;
        StandaloneSettings again (standaloneFile);
        EXPECT_EQ (again.getIntValue ("windowX"), 42) << c.what << ": the written file was refused";
        for (const auto& key : kept.getAllKeys())
            EXPECT_EQ (again.getValue (key), kept[key]) << c.what << ", " << key;
        EXPECT_EQ (again.getAllProperties().size(), kept.size() + 1) << c.what;
    }
}

// A value's share is measured without writing it, and is exactly the size of the file that holds
// it alone: as text (escaped, bytes that are no UTF-8 as U+FFFD) and as a device setup's elements.
TEST (SettingsRoundTrip, EachValuesShareIsWhatTheWriterWrites)
{
    TempHome home;
    const auto file = home.dir().getChildFile ("alone.settings");
    const std::string illFormed = "/a\xe9\x80\xed\xa0\x80\xf0\x9f/\xc0";
    const juce::String values[] = {
        "",
        "plain text",
        "<a href=\"x\">&amp; 'q' </a>",
        "line\nend\r\ttab \x01\x1f\x7f",
        juce::String::fromUTF8 ("\xc3\xa9 \xe4\xb8\xad \xf0\x9f\x98\x80 \xef\xbf\xbd \xef\xbf\xbf"),
        juce::String (juce::CharPointer_UTF8 (illFormed.data()), juce::CharPointer_UTF8 (illFormed.data() + illFormed.size())),
        storedState (3000),
        "<DEVICESETUP deviceType=\"ALSA\" audioOutputDeviceName=\"USB &amp; &#233; out\" audioInputDeviceName=\"in\" "
        "audioDeviceRate=\"48000.0\"><MIDIINPUT name=\"Keys\" identifier=\"hw:1\"/></DEVICESETUP>",
    };
    for (const auto& key : StandaloneSettings::keys())
    {
        for (const auto& value : values)
        {
            juce::StringPairArray alone;
            alone.set (key.name, value);
            ASSERT_TRUE (writePropertiesXml (file, alone, { { key.name, std::numeric_limits<juce::int64>::max(), key.elements } }));
            EXPECT_EQ (writtenPropertyBytes (key, value), file.getSize()) << key.name << ": " << value;
        }
    }
}

// Each format's budgets fit its cap, and the largest state JUCE's form allows fits its own.
TEST (SettingsRoundTrip, BudgetsFitTheCaps)
{
    juce::int64 editor = 0, standalone = 0;
    for (const auto& k : EditorSettings::keys())
        editor += k.maxBytes;
    for (const auto& k : StandaloneSettings::keys())
        standalone += k.maxBytes;
    EXPECT_LE (editor, EditorSettings::maxFileBytes);
    EXPECT_LE (standalone, StandaloneSettings::maxFileBytes);

    const auto fullest = storedState ((size_t) maxStateBytes + 9);
    ASSERT_TRUE (StandaloneSettings::isStoredState (fullest));
    EXPECT_TRUE (propertyFits (StandaloneSettings::keys(), "filterState", fullest));
}
