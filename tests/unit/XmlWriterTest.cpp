// The project's own XML writer gives what JUCE's writer gives, byte for byte, on one line and in
// the default layout, and writes on one line the shape that makes JUCE 7.0.5's writer crash.

#include "content/XmlWriter.h"
#include "content/SafeXml.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>

namespace
{
    std::unique_ptr<juce::XmlElement> tree (const char* text)
    {
        return juce::XmlDocument (juce::String::fromUTF8 (text)).getDocumentElement();
    }

    std::string juceText (const juce::XmlElement& e, bool oneLine, bool declaration)
    {
        auto format = oneLine ? juce::XmlElement::TextFormat().singleLine() : juce::XmlElement::TextFormat();
        if (! declaration)
            format = format.withoutHeader();
        return e.toString (format).toStdString();
    }
}

TEST (XmlWriter, WritesAsJuceDoes)
{
    const char* trees[] = {
        "<A/>",
        "<A x=\"1\"/>",
        // Long attribute lists wrap once a line passes 60 characters, indented under the tag.
        "<PROPERTIES><VALUE name=\"audioSetup\"><DEVICESETUP deviceType=\"ALSA\" audioOutputDeviceName=\"default\""
        " audioInputDeviceName=\"\" audioDeviceRate=\"48000.0\" audioDeviceBufferSize=\"512\"><MIDIINPUT name=\"Keys\""
        " identifier=\"hw:1,0,0\"/></DEVICESETUP></VALUE><VALUE name=\"k\" val=\"v\"/></PROPERTIES>",
        // Every kind of character: plain, escaped by name, line ends, control and non-ASCII.
        "<A v=\"a-z A-Z 0-9 .,;:-()_+=?!$#@[]/|*%~{}'\\ &amp;&quot;&gt;&lt; &#9;&#10;&#13; &#1; \xc3\xa9 \xe2\x82\xac \xf0\x9f\x94\x94\"/>",
        "<A><B><C d=\"1\"/></B><B/></A>",
        // Text, as JUCE writes it where its writer works.
        "<A>text &amp; more\nline<B/>tail</A>",
        "<A><B>inner</B></A>",
    };

    for (const auto* t : trees)
    {
        const auto e = tree (t);
        ASSERT_NE (e, nullptr) << t;
        for (const bool oneLine : { true, false })
            for (const bool declaration : { true, false })
                EXPECT_EQ (xmlText (*e, oneLine, declaration), juceText (*e, oneLine, declaration))
                    << t << (oneLine ? " on one line" : " in the default layout") << (declaration ? " with" : " without") << " the declaration";
    }
}

// Text followed by an element that holds a child: JUCE 7.0.5 passes a null line end to strlen
// when it writes that on one line. Ours writes it and the text reads back the same.
TEST (XmlWriter, WritesTextBeforeANestedElementOnOneLine)
{
    const auto e = tree ("<VALUE name=\"k\">text<B><C/></B></VALUE>");
    ASSERT_NE (e, nullptr);
    const auto text = xmlText (*e, true, false);
    EXPECT_EQ (text, "<VALUE name=\"k\">text<B><C/></B></VALUE>");
    const auto again = tree (text.c_str());
    ASSERT_NE (again, nullptr);
    EXPECT_TRUE (again->isEquivalentTo (e.get(), false));
}

TEST (XmlWriter, ReplacesAFileWhole)
{
    TempHome home;
    const auto file = home.dir().getChildFile ("sub/x.xml");
    juce::XmlElement e ("A");
    e.setAttribute ("v", "1");
    ASSERT_TRUE (writeXmlFile (file, e));
    EXPECT_EQ (file.loadFileAsString(), juce::String (juceText (e, false, true)));
    EXPECT_EQ (file.getParentDirectory().getNumberOfChildFiles (juce::File::findFiles), 1);   // no temporary left

    EXPECT_FALSE (writeXmlFile (juce::File(), e));
}

// A character is looked up in JUCE's plain set by its whole value: one whose low byte is a plain
// punctuation byte or zero (U+4E2D and '-', U+4E00 and NUL) is written as a reference like any
// other, in attribute values and in text, and reads back the same.
TEST (XmlWriter, CarriesCharactersWhoseLowByteIsPlainOrZero)
{
    const std::string lowBytes = std::string (1, '\0') + " .,;:-()_+=?!$#@[]/|*%~{}'\\aZ0";
    const juce::juce_wchar planes[] = { 0x100, 0x2000, 0x4e00, 0x7500, 0xe000, 0xff00, 0x1f600, 0x10000, 0x10fe00 };

    XmlSchema schema ({ 1 << 20, 16, 16 });
    schema.accept (schema.element ("A", { "v" }));

    for (const auto plane : planes)
    {
        juce::String text;
        for (const char low : lowBytes)
            text += juce::String::charToString (plane | (juce::juce_wchar) (unsigned char) low);

        juce::XmlElement e ("A");
        e.setAttribute ("v", text);
        e.addTextElement (text);
        for (const bool oneLine : { true, false })
        {
            const auto written = xmlText (e, oneLine);
            EXPECT_EQ (written, juceText (e, oneLine, true)) << std::hex << plane;
            for (const char byte : written)
                ASSERT_TRUE (byte > 0 && (unsigned char) byte < 128) << std::hex << plane << ": wrote byte " << (int) byte;

            const auto read = parseXmlSafely (written.data(), written.size(), schema);
            ASSERT_NE (read, nullptr) << std::hex << plane;
            EXPECT_EQ (read->getStringAttribute ("v"), text) << std::hex << plane;

            // The program's own reader keeps no text: JUCE's reads it back from what we wrote.
            const auto withText = tree (written.c_str());
            ASSERT_NE (withText, nullptr) << std::hex << plane;
            EXPECT_EQ (withText->getAllSubText(), text) << std::hex << plane;
        }
    }
}

// The size of a text as written is counted without writing it, as an attribute's value and as an
// element's text alike: escapes by name, line ends (escaped only in attributes), references of
// every length, and bytes that are no UTF-8, which are written as U+FFFD.
TEST (XmlWriter, CountsWhatItWrites)
{
    const std::string illFormed = "a\xe9 \x80\xed\xa0\x80\xf0\x9f\xc0z";
    const juce::String texts[] = {
        "",
        "a-z A-Z 0-9 .,;:-()_+=?!$#@[]/|*%~{}'\\",
        "&\"<>`^",
        "\n\r\t\x01\x1f\x7f",
        juce::String::fromUTF8 ("\xc2\x80 \xc3\xa9 \xe4\xb8\xad \xef\xbf\xbd \xf0\x9f\x98\x80 \xf4\x8f\xbf\xbf"),
        juce::String (juce::CharPointer_UTF8 (illFormed.data()), juce::CharPointer_UTF8 (illFormed.data() + illFormed.size())),
        juce::String::charToString (0xd800) + juce::String::charToString (0x10ff00),
    };
    for (const auto& text : texts)
    {
        juce::XmlElement attribute ("A");
        attribute.setAttribute ("v", text);
        EXPECT_EQ (xmlText (attribute, true, false).size(), std::string ("<A v=\"\"/>").size() + xmlEscapedSize (text, true))
            << text;

        juce::XmlElement element ("A");
        element.addTextElement (text);
        element.createNewChildElement ("B");
        EXPECT_EQ (xmlText (element, true, false).size(), std::string ("<A><B/></A>").size() + xmlEscapedSize (text, false))
            << text;
    }
}
