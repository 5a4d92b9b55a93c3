#include "content/SafeXml.h"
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
                              "<root a=\"&lt;b&gt; <b><b> '\" b='> \"x\" <y>'>"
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
