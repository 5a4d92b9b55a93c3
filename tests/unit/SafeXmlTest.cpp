#include "content/SafeXml.h"
#include "content/XmlWriter.h"
#include "processor/TalvOskaProcessor.h"
#include "processor/PresetLoading.h"
#include "processor/MidiMap.h"
#include "processor/StateSchema.h"
#include "editor/EditorSettings.h"
#include "editor/StandaloneSettings.h"
#include "support/DamagedXml.h"
#include "support/HangWatch.h"
#include "support/TempHome.h"

#include <juce_data_structures/juce_data_structures.h>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <optional>

#if ! JUCE_WINDOWS
 #include <sys/stat.h>
#endif

namespace
{
    // A small format: root "r" (attributes a, b) holding "e" (attribute a) and any other element
    // that carries "id", kept as "x" (attributes id, v); or a root of any other tag, kept as "other".
    const XmlSchema& testSchema (XmlSchema::Limits limits = { 1 << 20, 4096, 4096 })
    {
        static std::map<std::tuple<juce::int64, int, int>, std::unique_ptr<XmlSchema>> made;
        auto& s = made[{ limits.maxBytes, limits.maxElements, limits.maxAttributes }];
        if (s == nullptr)
        {
            s = std::make_unique<XmlSchema> (limits);
            const auto e = s->element ("e", { "a" });
            const auto x = s->anyElement ("x", { "id", "v" }, "id");
            s->accept (s->element ("r", { "a", "b" }, { e, x }));
        }
        return *s;
    }

    const XmlSchema& anyRootSchema()
    {
        static const XmlSchema s = []
        {
            XmlSchema x ({ 1 << 20, 1 << 20, 1 << 20 });
            x.accept (x.anyElement ("any", { "a" }));
            return x;
        }();
        return s;
    }

    juce::String nestedText (int depth)
    {
        return juce::String::repeatedString ("<e>", depth) + juce::String::repeatedString ("</e>", depth);
    }

    juce::String repeated (const char* piece, int count, const char* root = "r")
    {
        return juce::String ("<") + root + ">" + juce::String::repeatedString (piece, count) + "</" + root + ">";
    }

    juce::String manyAttributes (int count)
    {
        juce::String text ("<r");
        for (int i = 0; i < count; ++i)
            text << " a" << i << "=\"1\"";
        return text + "/>";
    }

    std::string kept (const juce::XmlElement& e) { return xmlText (e, true, false); }
}

TEST (SafeXml, RefusesDeclarationsNestingAndWhatExceedsItsCaps)
{
    struct Case
    {
        const char* what;
        juce::String text;
    };
    const Case cases[] = {
        { "internal entities",
          R"(<!DOCTYPE r [<!ENTITY a "aaaaaaaaaa"><!ENTITY b "&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;">]><r a="&b;"/>)" },
        { "an entity that names itself", R"(<!DOCTYPE r [<!ENTITY a "x&a;">]><r a="&a;"/>)" },
        { "external document type", R"(<?xml version="1.0"?><!DOCTYPE r SYSTEM "/etc/passwd"><r/>)" },
        { "lower case", R"(<!doctype r><r/>)" },
        { "entity without document type", R"(<r><!ENTITY a "b"></r>)" },
        { "nesting past the limit, in elements that are not kept", "<r>" + nestedText (maxXmlDepth) + "</r>" },
        { "very deep nesting", juce::String::repeatedString ("<e>", 300000) },
        { "unquoted value hiding nesting", "<r a=b \"" + juce::String::repeatedString ("<e>", maxXmlDepth + 5) },
        { "instruction inside an element followed by text", "<r><?x y?>\x11</r>" },
        { "instruction inside an element that is not kept", "<r><q><?x y?></q></r>" },
        { "a bare ampersand reading across markup", "<r>a & b</r><x/><?y z?>;" },
        { "a bare ampersand in a value", "<r a=\"x & y\"/>" },
        { "an unterminated reference", "<r>&amp</r>" },
        { "one attribute named twice", R"(<r><e a="1" b="2"a="3"/></r>)" },
        { "an unknown attribute twice", "<r q='1' b='2' q='1'></r>" },
        { "an unknown document element", "<s a='1'/>" },
        { "unterminated comment", "<r><!-- </r>" },
        { "unterminated close tag", "<r><e/></r" },
        { "not xml", "hello" },
        { "empty", "" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (parseXmlSafely (c.text, testSchema()), nullptr) << c.what;
    EXPECT_NE (parseXmlSafely ("<r>" + nestedText (maxXmlDepth - 1) + "</r>", testSchema()), nullptr);

    // Elements, attributes and bytes up to the format's caps, counted whether kept or not; one more refused.
    const XmlSchema::Limits small { 1 << 20, 64, 64 };
    const std::pair<juce::String, juce::String> atAndPast[] {
        { repeated ("<q/>", 63), repeated ("<q/>", 64) },
        { repeated ("<e a='1'/>", 63), repeated ("<e a='1'/>", 64) },
        { manyAttributes (64), manyAttributes (65) },
        { repeated ("<q a='1' b='2'/>", 32), "<r a='1'>" + juce::String::repeatedString ("<q a='1' b='2'/>", 32) + "</r>" },
    };
    for (const auto& [at, past] : atAndPast)
    {
        EXPECT_NE (parseXmlSafely (at, testSchema (small)), nullptr) << at;
        EXPECT_EQ (parseXmlSafely (past, testSchema (small)), nullptr) << past;
    }
    const auto big = repeated ("<!-- comment -->", 100);
    EXPECT_NE (parseXmlSafely (big, testSchema()), nullptr);
    EXPECT_EQ (parseXmlSafely (big, testSchema ({ (juce::int64) big.getNumBytesAsUTF8() - 1, 64, 64 })), nullptr);
}

// The text that made JUCE's parser loop for ever, and its variants: refused at once, even by a
// format that keeps any document element.
TEST (SafeXml, RefusesDamagedMarkupPromptly)
{
    for (const auto& c : damagedXml ("r"))
    {
        HangWatch watch ("parseXmlSafely: " + c.what.toStdString());
        EXPECT_EQ (parseXmlSafely (c.text, anyRootSchema()), nullptr) << c.what;
    }
}

// What the schema does not name is dropped, what it names is kept under its own name, with the
// values decoded as juce::XmlDocument decoded them.
TEST (SafeXml, KeepsOnlyWhatTheSchemaNames)
{
    struct Case
    {
        const char* what;
        const char* text;
        const char* kept;
    };
    const Case cases[] = {
        { "known attributes in file order", R"(<r b="2" a="1"/>)", R"(<r b="2" a="1"/>)" },
        { "unknown attributes dropped", R"(<r z="0" a="1" y="9"><e a="2" b="3"/></r>)", R"(<r a="1"><e a="2"/></r>)" },
        { "unknown elements dropped with what they hold",
          R"(<r><q a="1"><e a="inside"/></q><e a="2"/><q/></r>)", R"(<r><e a="2"/></r>)" },
        { "any other tag kept under its rule's name when it has the attribute",
          R"(<r><FOO id="a" v="1" w="2"/><BAR v="no id"/><e id="e" a="3"/></r>)", R"(<r><x id="a" v="1"/><e a="3"/></r>)" },
        { "text, CDATA, comments and white space dropped",
          "<r>text<!-- c --><![CDATA[<e/>]]>\n  <e a=\"1\">more</e>tail</r>", R"(<r><e a="1"/></r>)" },
        { "the declaration, comments and instructions outside the document passed over",
          "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<!-- c --><?pi x?>\n<r a=\"1\"/>\n<!-- after -->", R"(<r a="1"/>)" },
        { "references decoded", R"(<r a="&quot;&#65;&#x42;&#233;&lt;&amp;&gt;" b='it&apos;s'/>)",
          "<r a=\"&quot;AB&#233;&lt;&amp;&gt;\" b=\"it's\"/>" },
        { "control characters as JUCE writes them", "<r a=\"&#1;&#8;&#11;&#31;&#xFFFE;&#65535;&#9;&#10;\"/>",
          "<r a=\"&#1;&#8;&#11;&#31;&#65534;&#65535;&#9;&#10;\"/>" },
        { "markup inside values is no markup", R"(<r a="&lt;e&gt; &lt;e> &lt;?x?> &lt;!--" b='> "x" &lt;y>'/>)",
          "<r a=\"&lt;e&gt; &lt;e&gt; &lt;?x?&gt; &lt;!--\" b=\"&gt; &quot;x&quot; &lt;y&gt;\"/>" },
        { "non-ASCII names and text outside what is kept",
          "<r a=\"\xc3\xa9t\xc3\xa9 \xf0\x9f\x94\x94\"><\xc3\xa9 \xd7\x90=\"1\"/>\xc3\xa9t\xc3\xa9</r>",
          "<r a=\"&#233;t&#233; &#128276;\"/>" },
    };

    for (const auto& c : cases)
    {
        const auto xml = parseXmlSafely (juce::String::fromUTF8 (c.text), testSchema());
        ASSERT_NE (xml, nullptr) << c.what;
        EXPECT_EQ (kept (*xml), c.kept) << c.what;
    }

    // A second accepted rule for the document element, of any tag.
    XmlSchema either ({ 1024, 8, 8 });
    either.accept (either.element ("r", { "a" }));
    either.accept (either.anyElement ("other", { "b" }));
    EXPECT_EQ (kept (*parseXmlSafely ("<r a='1' b='2'/>", either)), "<r a=\"1\"/>");
    EXPECT_EQ (kept (*parseXmlSafely ("<s a='1' b='2'/>", either)), "<other b=\"2\"/>");
}

namespace
{
    // The document element of a file as the safe reader with the format's schema and as
    // juce::XmlDocument read it: the schema names everything the program writes.
    void expectReadsAsJuceDid (const juce::String& what, const juce::MemoryBlock& bytes, const XmlSchema& schema)
    {
        SCOPED_TRACE (what);
        const auto text = juce::String::fromUTF8 (static_cast<const char*> (bytes.getData()), (int) bytes.getSize());
        const auto before = juce::XmlDocument (text).getDocumentElement();
        ASSERT_NE (before, nullptr);
        const auto now = parseXmlSafely (static_cast<const char*> (bytes.getData()), bytes.getSize(), schema);
        ASSERT_NE (now, nullptr);
        EXPECT_TRUE (now->isEquivalentTo (before.get(), false));
        EXPECT_EQ (now->toString(), before->toString());
    }

    juce::MemoryBlock fileBytes (const juce::File& file)
    {
        juce::MemoryBlock block;
        EXPECT_TRUE (file.loadFileAsData (block)) << file.getFullPathName();
        return block;
    }
}

// Everything the program writes (the state a host stores, a user preset, the MIDI map file, the
// editor settings file, the standalone program's settings file) reads with the safe reader and
// the format's schema exactly as juce::XmlDocument read it, names with control characters,
// quotes, markup and non-ASCII letters included.
TEST (SafeXml, ReadsWhatTheProgramWritesAsJuceDid)
{
    TempHome home;
    const auto oddName = juce::String::fromUTF8 ("Gl\xc3\xb6" "ck \x01\x1f\t\"<&>' \xe2\x82\xac\xef\xbf\xbf \r\nend");

    TalvOskaProcessor p;
    p.stopTimer();
    p.held.presetName = oddName;
    p.held.material.town = { { 60, 64, 67 }, { 62, 65, 69, 72 }, {} };
    p.held.material.ringerClips[2].notes = { { 0.0, 0.5, 60, 100 }, { 1.5, 0.25, 72, 1 } };
    p.held.material.ringerClips[2].beats = 2.0;
    p.held.lanes.lane[0][3] = 7.0f;
    p.held.harpClip = oddName + ".mid";
    p.midiMap->link[130].store (18);
    p.midiMap->link[5].store (midiActionBase + 2);

    // The state: its text, after the magic and the length, up to the terminating zero.
    juce::MemoryBlock state;
    p.getStateInformation (state);
    ASSERT_GT (state.getSize(), 9u);
    const auto* bytes = static_cast<const char*> (state.getData());
    expectReadsAsJuceDid ("state", juce::MemoryBlock (bytes + 8, strnlen (bytes + 8, state.getSize() - 8)), stateSchema());

    // A user preset as SAVE writes it.
    const auto preset = home.dir().getChildFile ("mine.oska");
    ASSERT_TRUE (saveUserPreset (p, preset).startsWith ("SAVED"));
    expectReadsAsJuceDid ("user preset", fileBytes (preset), stateSchema());

    // The MIDI map file.
    p.midiMap->saveMidiMap();
    expectReadsAsJuceDid ("MIDI map file", fileBytes (p.midiMap->midiMapFile()), MidiMap::fileSchema());

    // The editor settings file, with a text value that holds markup and one that looks like XML.
    {
        EditorSettings settings;
        settings.setSkin (0);
        settings.setScale (1.15);
        settings.setHarpView (true);
        settings.setHarpPage (2);
        settings.setText ("random", oddName);
        settings.setText ("reset", "<keep a=\"1\"><x/></keep>");
    }
    expectReadsAsJuceDid ("settings file", fileBytes (EditorSettings::settingsFile()), EditorSettings::schema());

    // The standalone program's settings file, with a device setup as JUCE's device manager makes one.
    {
        StandaloneSettings settings (home.dir().getChildFile ("standalone.settings"));
        juce::XmlElement setup ("DEVICESETUP");
        setup.setAttribute ("deviceType", "ALSA");
        setup.setAttribute ("audioOutputDeviceName", oddName);
        setup.setAttribute ("audioDeviceRate", 48000.0);
        setup.setAttribute ("audioDeviceOutChans", "11");
        setup.createNewChildElement ("MIDIINPUT")->setAttribute ("name", oddName);
        settings.setValue ("audioSetup", &setup);
        settings.setValue ("filterState", state.toBase64Encoding());
        settings.setValue ("lastStateFile", oddName);
    }
    expectReadsAsJuceDid ("standalone settings file", fileBytes (home.dir().getChildFile ("standalone.settings")),
                          StandaloneSettings::fileSchema());
}

TEST (SafeXml, ReadsOnlySmallRegularUtf8Files)
{
    TempHome home;
    const auto file = home.dir().getChildFile ("a.xml");
    const auto doc = juce::String::fromUTF8 ("<r a=\"\xc3\xa9\"/>");   // an é
    const auto size = (juce::int64) doc.getNumBytesAsUTF8();

    ASSERT_TRUE (file.replaceWithText (doc));
    auto xml = readXmlFileSafely (file, testSchema ({ size, 64, 64 }));
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getStringAttribute ("a"), juce::String::fromUTF8 ("\xc3\xa9"));
    EXPECT_EQ (readXmlFileSafely (file, testSchema ({ size - 1, 64, 64 })), nullptr);

    // A byte order mark is allowed.
    juce::MemoryOutputStream withMark;
    withMark.write ("\xef\xbb\xbf", 3);
    withMark << doc;
    ASSERT_TRUE (file.replaceWithData (withMark.getData(), withMark.getDataSize()));
    EXPECT_NE (readXmlFileSafely (file, testSchema()), nullptr);

    // Bytes that are not UTF-8.
    const char latin1[] = "<r a=\"\xe9\"/>";
    ASSERT_TRUE (file.replaceWithData (latin1, sizeof (latin1) - 1));
    EXPECT_EQ (readXmlFileSafely (file, testSchema()), nullptr);

    // Missing, a folder, and a pipe (opening one for reading would wait for a writer).
    EXPECT_EQ (readXmlFileSafely (home.dir().getChildFile ("none.xml"), testSchema()), nullptr);
    EXPECT_EQ (readXmlFileSafely (home.dir(), testSchema()), nullptr);
   #if ! JUCE_WINDOWS
    const auto pipe = home.dir().getChildFile ("pipe.xml");
    ASSERT_EQ (::mkfifo (pipe.getFullPathName().toRawUTF8(), 0600), 0);
    EXPECT_EQ (readXmlFileSafely (pipe, testSchema()), nullptr);
   #endif
}

// XML allows a character reference any number of leading zeros. Every reader of outside XML reads
// a long reference as it reads a short one: as the character it names, and one to no character
// (U+0000, a surrogate, past U+10FFFF) as U+FFFD; no file is refused for one.
TEST (SafeXml, ReferencesOfAnyLengthReadInEveryReader)
{
    const std::string fffd = "\xef\xbf\xbd";
    const std::string zeros (100, '0');
    const std::pair<std::string, std::string> references[] = {
        { "&#0000000065;", "A" },
        { "&#x00000000041;", "A" },
        { "&#" + zeros + "233;", "\xc3\xa9" },
        { "&#x" + zeros + "1f514;", "\xf0\x9f\x94\x94" },
        { "&#000000000001;", "\x01" },
        { "&#000000000;", fffd },
        { "&#" + zeros + ";", fffd },
        { "&#x00000000d800;", fffd },
        { "&#11141120000;", fffd },
        { "&#" + std::string (100, '9') + ";", fffd },
    };

    TempHome home;
    const std::string declaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    auto write = [] (const juce::File& file, const std::string& text)
    {
        return file.getParentDirectory().createDirectory().wasOk() && file.replaceWithData (text.data(), text.size());
    };

    // Each reader given a value holding the reference: the text it read (the MIDI map keeps none),
    // nothing when it refused the file.
    struct Reader
    {
        const char* what;
        bool keepsText;
        std::function<std::optional<std::string> (const std::string&)> read;
    };
    const Reader readers[] = {
        { "the editor settings", true, [&] (const std::string& value) -> std::optional<std::string>
          {
              if (! write (EditorSettings::settingsFile(), declaration + "<PROPERTIES><VALUE name=\"skin\" val=\"0\"/>"
                                                           "<VALUE name=\"reset\" val=\"" + value + "\"/></PROPERTIES>"))
                  return std::nullopt;
              EditorSettings settings;
              if (settings.skin() != 0)
                  return std::nullopt;
              return settings.text ("reset").toStdString();
          } },
        { "the standalone settings", true, [&] (const std::string& value) -> std::optional<std::string>
          {
              if (! write (StandaloneSettings::defaultFile(), declaration + "<PROPERTIES><VALUE name=\"windowX\" val=\"7\"/>"
                                                               "<VALUE name=\"lastStateFile\" val=\"" + value + "\"/></PROPERTIES>"))
                  return std::nullopt;
              StandaloneSettings settings;
              if (! settings.containsKey ("windowX"))
                  return std::nullopt;
              return settings.getValue ("lastStateFile").toStdString();
          } },
        { "a host's state", true, [&] (const std::string& value) -> std::optional<std::string>
          {
              const auto text = declaration + "<TALV_OSKA presetName=\"" + value + "\"><PARAM id=\"tempo\" value=\"97\"/></TALV_OSKA>";
              juce::MemoryBlock block;
              {
                  juce::MemoryOutputStream out (block, false);
                  out.writeInt (0x21324356);
                  out.writeInt ((int) text.size() + 1);
                  out.write (text.c_str(), text.size() + 1);
              }
              TalvOskaProcessor p;
              p.stopTimer();
              p.setStateInformation (block.getData(), (int) block.getSize());
              if (std::abs (p.towerRaw[TowerIndex::tempo]->load() - 97.0f) > 0.01f)
                  return std::nullopt;
              return p.held.presetName.toStdString();
          } },
        { "a user preset", true, [&] (const std::string& value) -> std::optional<std::string>
          {
              const auto file = home.dir().getChildFile ("preset.oska");
              if (! write (file, declaration + "<TALV_OSKA><PARAM id=\"tempo\" value=\"97\"/><MATERIAL clip=\"" + value
                                     + "\"/></TALV_OSKA>"))
                  return std::nullopt;
              TalvOskaProcessor p;
              p.stopTimer();
              if (! loadUserPreset (p, file))
                  return std::nullopt;
              return p.held.clip.toStdString();
          } },
        { "the MIDI map file", false, [&] (const std::string& value) -> std::optional<std::string>
          {
              const auto file = MidiMap ({}, "TALV OSKA").midiMapFile();
              if (! write (file, declaration + "<MIDI_MAP><LINK channel=\"1\" cc=\"7\" param=\"tempo\"/>"
                                     "<LINK channel=\"2\" cc=\"8\" param=\"" + value + "\"/></MIDI_MAP>"))
                  return std::nullopt;
              TalvOskaProcessor p;
              p.stopTimer();
              if (p.midiMap->currentLinks().empty())
                  return std::nullopt;
              return std::string();   // the map keeps no text
          } },
    };

    for (const auto& reader : readers)
    {
        for (const auto& [reference, character] : references)
        {
            const auto got = reader.read ("x" + reference + "y");
            ASSERT_TRUE (got.has_value()) << reader.what << " refused the file for " << reference;
            if (reader.keepsText)
            {
                EXPECT_EQ (*got, "x" + character + "y") << reader.what << ", " << reference;
            }
        }
    }
}
