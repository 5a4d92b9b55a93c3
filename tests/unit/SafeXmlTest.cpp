#include "content/SafeXml.h"
#include "processor/TalvOskaProcessor.h"
#include "processor/PresetLoading.h"
#include "processor/MidiMap.h"
#include "editor/EditorSettings.h"
#include "support/DamagedXml.h"
#include "support/HangWatch.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>

#if ! JUCE_WINDOWS
 #include <sys/stat.h>
#endif

static juce::String nestedText (int depth)
{
    return juce::String::repeatedString ("<e>", depth) + juce::String::repeatedString ("</e>", depth);
}

static juce::String manyAttributes (int count)
{
    juce::String text ("<r");
    for (int i = 0; i < count; ++i)
        text << " a" << i << "=\"1\"";
    return text + "/>";
}

TEST (SafeXml, RefusesDeclarationsAndDeepNesting)
{
    struct Case
    {
        const char* what;
        juce::String text;
    };
    const Case cases[] = {
        { "internal entities",
          R"(<!DOCTYPE r [<!ENTITY a "aaaaaaaaaa"><!ENTITY b "&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;">]><r v="&b;"/>)" },
        { "an entity that names itself", R"(<!DOCTYPE r [<!ENTITY a "x&a;">]><r v="&a;"/>)" },
        { "external document type", R"(<?xml version="1.0"?><!DOCTYPE r SYSTEM "/etc/passwd"><r/>)" },
        { "lower case", R"(<!doctype r><r/>)" },
        { "entity without document type", R"(<r><!ENTITY a "b"></r>)" },
        { "nesting past the limit", nestedText (maxXmlDepth + 1) },
        { "very deep nesting", juce::String::repeatedString ("<e>", 300000) },
        { "unquoted value hiding nesting", "<r a=b \"" + juce::String::repeatedString ("<e>", maxXmlDepth + 5) },
        { "instruction inside an element followed by text", "<r><?x y?>\x11</r>" },
        { "instruction inside an element", "<r><a/><?x y?></r>" },
        { "a bare ampersand reading across markup", "<r>a & b</r><x/><?y z?>;" },
        { "a bare ampersand in a value", "<r a=\"x & y\"/>" },
        { "an unterminated reference", "<r>&amp</r>" },
        { "one attribute named twice", R"(<r><PARAM id="a" value="1"id="b"/></r>)" },
        { "an attribute twice on the document element", "<r a='1' b='2' a='1'></r>" },
        { "attributes past the limit", manyAttributes (maxXmlAttributes + 1) },
        { "unterminated comment", "<r><!-- </r>" },
        { "unterminated close tag", "<r><x/></r" },
        { "not xml", "hello" },
        { "empty", "" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (parseXmlSafely (c.text), nullptr) << c.what;
}

// The text that made JUCE's parser loop for ever, and its variants: refused at once.
TEST (SafeXml, RefusesDamagedMarkupPromptly)
{
    for (const auto& c : damagedXml ("r"))
    {
        HangWatch watch ("parseXmlSafely: " + c.what.toStdString());
        EXPECT_EQ (parseXmlSafely (c.text), nullptr) << c.what;
    }
}

// Well-formed text reads as juce::XmlDocument read it: white space around and between elements
// dropped, text kept with its own white space (a comment inside it does not split it), CDATA as
// a text element of its own, references decoded, line ends as one '\n', the XML declaration and
// comments and instructions outside the document element passed over, non-ASCII text kept.
TEST (SafeXml, ReadsWellFormedTextAsJuceDid)
{
    const char* texts[] = {
        "<r/>",
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<!-- c -->\n<?pi x?>\n<r a=\"1\"/>\n",
        "<r>\n  <e a=\"x\" b=\"y\"/>\n  <e/>\n</r>",
        "<r>  some text\r\n with &amp; &lt;refs&gt; &quot;&apos; &#65;&#x42;&#233;  </r>",
        "<r>a<!-- between -->b<e/>  c  <e/>\t\n</r>",
        "<r><![CDATA[ <x> & ]]><![CDATA[]]><![CDATA[   ]]>tail</r>",
        "<r>  <![CDATA[x]]>  </r>",
        "<r a=\"&#9;&#10;&#13;&#32;\" b=\"&lt;&amp;&gt;\" c=\'it&apos;s\'/>",
        "<r><e>&#x20;&#10;</e><e>&#x41;</e></r>",
        "<r a=\"\xc3\xa9t\xc3\xa9 \xe2\x82\xac \xf0\x9f\x94\x94\">\xc3\xa9t\xc3\xa9</r>",
        "<r a=\"&#1;&#8;&#11;&#31;&#xFFFE;&#65535;\">&#2;x&#x1f;</r>",
    };

    for (const auto* t : texts)
    {
        const auto text = juce::String::fromUTF8 (t);
        const auto before = juce::XmlDocument (text).getDocumentElement();
        ASSERT_NE (before, nullptr) << t;
        const auto now = parseXmlSafely (text);
        ASSERT_NE (now, nullptr) << t;
        EXPECT_TRUE (now->isEquivalentTo (before.get(), false)) << t;
        EXPECT_EQ (now->toString(), before->toString()) << t;
    }
}

namespace
{
    // The document element of a file as the safe reader and as juce::XmlDocument read it.
    void expectReadsAsJuceDid (const juce::String& what, const juce::MemoryBlock& bytes)
    {
        SCOPED_TRACE (what);
        const auto text = juce::String::fromUTF8 (static_cast<const char*> (bytes.getData()), (int) bytes.getSize());
        const auto before = juce::XmlDocument (text).getDocumentElement();
        ASSERT_NE (before, nullptr);
        const auto now = parseXmlSafely (static_cast<const char*> (bytes.getData()), bytes.getSize());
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
// editor settings file) reads with the safe reader exactly as juce::XmlDocument read it, names
// with control characters, quotes, markup and non-ASCII letters included.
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
    expectReadsAsJuceDid ("state", juce::MemoryBlock (bytes + 8, strnlen (bytes + 8, state.getSize() - 8)));

    // A user preset as SAVE writes it.
    const auto preset = home.dir().getChildFile ("mine.oska");
    ASSERT_TRUE (saveUserPreset (p, preset).startsWith ("SAVED"));
    expectReadsAsJuceDid ("user preset", fileBytes (preset));

    // The MIDI map file.
    p.midiMap->saveMidiMap();
    expectReadsAsJuceDid ("MIDI map file", fileBytes (p.midiMap->midiMapFile()));

    // The editor settings file, with a text value that holds markup and one that is XML.
    {
        EditorSettings settings;
        settings.setSkin (0);
        settings.setScale (1.15);
        settings.setHarpView (true);
        settings.setHarpPage (2);
        settings.setText ("random", oddName);
        settings.setText ("reset", "<keep a=\"1\"><x/></keep>");
    }
    expectReadsAsJuceDid ("settings file", fileBytes (EditorSettings::settingsFile()));

    // A document with text elements, as JUCE writes one.
    juce::XmlElement doc ("DOC");
    doc.addTextElement ("  leading and trailing  ");
    doc.createNewChildElement ("E")->addTextElement (oddName);
    doc.createNewChildElement ("F")->addTextElement (" \n\t ");
    doc.addTextElement ("tail\n");
    juce::MemoryOutputStream written;
    doc.writeTo (written);
    expectReadsAsJuceDid ("text elements", written.getMemoryBlock());
}

TEST (SafeXml, ParsesOrdinaryDocuments)
{
    EXPECT_NE (parseXmlSafely (nestedText (maxXmlDepth)), nullptr);
    EXPECT_NE (parseXmlSafely (manyAttributes (maxXmlAttributes)), nullptr);
    EXPECT_NE (parseXmlSafely ("<r a='1' ab='2'><e a='3' b='4'/><e a='5'/></r>"), nullptr);
    auto references = parseXmlSafely ("<r a=\"&quot;&#65;&#x42;\">&lt;&amp;&gt;&apos;</r>");
    ASSERT_NE (references, nullptr);
    EXPECT_EQ (references->getStringAttribute ("a"), "\"AB");
    EXPECT_EQ (references->getAllSubText(), "<&>'");

    // Markup inside values, comments, CDATA and instructions is not nesting.
    const juce::String text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<!-- <c><c> -->\n<?pi <d> ?>"
                              "<root a=\"&lt;b&gt; &lt;b>&lt;b> '\" b='> \"x\" &lt;y>'>"
                              "<!-- <c> --><![CDATA[<e><e>]]><leaf x=\"1\"/>text &amp; more"
                              "<inner><leaf/></inner></root>\n<!-- trailing -->";
    auto xml = parseXmlSafely (text);
    ASSERT_NE (xml, nullptr);
    EXPECT_TRUE (xml->hasTagName ("root"));
    EXPECT_EQ (xml->getStringAttribute ("a"), "<b> <b><b> '");
    EXPECT_EQ (xml->getStringAttribute ("b"), "> \"x\" <y>");
    EXPECT_NE (xml->getChildByName ("inner"), nullptr);
}

TEST (SafeXml, ReadsOnlySmallRegularUtf8Files)
{
    TempHome home;
    const auto file = home.dir().getChildFile ("a.xml");
    const auto doc = juce::String::fromUTF8 ("<r v=\"\xc3\xa9\"/>");   // an é
    const auto size = (juce::int64) doc.getNumBytesAsUTF8();

    ASSERT_TRUE (file.replaceWithText (doc));
    auto xml = readXmlFileSafely (file, size);
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getStringAttribute ("v"), juce::String::fromUTF8 ("\xc3\xa9"));
    EXPECT_EQ (readXmlFileSafely (file, size - 1), nullptr);

    // A byte order mark is allowed.
    juce::MemoryOutputStream withMark;
    withMark.write ("\xef\xbb\xbf", 3);
    withMark << doc;
    ASSERT_TRUE (file.replaceWithData (withMark.getData(), withMark.getDataSize()));
    EXPECT_NE (readXmlFileSafely (file, 1024), nullptr);

    // Bytes that are not UTF-8.
    const char latin1[] = "<r v=\"\xe9\"/>";
    ASSERT_TRUE (file.replaceWithData (latin1, sizeof (latin1) - 1));
    EXPECT_EQ (readXmlFileSafely (file, 1024), nullptr);

    // Missing, a folder, and a pipe (opening one for reading would wait for a writer).
    EXPECT_EQ (readXmlFileSafely (home.dir().getChildFile ("none.xml"), 1024), nullptr);
    EXPECT_EQ (readXmlFileSafely (home.dir(), 1024), nullptr);
   #if ! JUCE_WINDOWS
    const auto pipe = home.dir().getChildFile ("pipe.xml");
    ASSERT_EQ (::mkfifo (pipe.getFullPathName().toRawUTF8(), 0600), 0);
    EXPECT_EQ (readXmlFileSafely (pipe, 1024), nullptr);
   #endif
}
