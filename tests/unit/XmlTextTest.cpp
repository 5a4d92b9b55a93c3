// What the program's XML files carry: text from outside (file names, paths, device names) made
// safe to write, byte sequences that are no UTF-8 included.

#include "content/XmlText.h"
#include "content/XmlWriter.h"
#include "content/SafeXml.h"
#include "support/RawText.h"

#include <gtest/gtest.h>

namespace
{
    // The UTF-8 bytes of U+FFFD, the replacement character; the expected outputs below repeat it
    // once for each replacement made.
    const std::string fffd = "\xef\xbf\xbd";

    // <A v="..."/>
    const XmlSchema& valueSchema()
    {
        // Built once by the lambda and kept for the whole run, so the returned reference stays
        // valid.
        static const XmlSchema s = []
        {
            XmlSchema x ({ 1 << 16, 16, 16 });
            x.accept (x.element ("A", { "v" }));
            return x;
        }();
        return s;
    }
}

TEST (XmlText, ReplacesWhatTheFilesCannotCarry)
{
    struct Case { const char* what; std::string in; std::string out; };
    const Case cases[] = {
        { "plain ASCII", "ab cd", "ab cd" },
        { "control characters are carried", "a\x01\x1f\x7f" "b", "a\x01\x1f\x7f" "b" },
        { "well-formed non-ASCII", "\xc4\x80 \xe4\xb8\x80 \xf0\x9f\x98\x80 \xef\xbf\xbe", "\xc4\x80 \xe4\xb8\x80 \xf0\x9f\x98\x80 \xef\xbf\xbe" },
        { "a surrogate", "ab\xed\xa0\x80" "cd", "ab" + fffd + fffd + fffd + "cd" },
        { "the last surrogate", "\xed\xbf\xbf", fffd + fffd + fffd },
        { "past U+10FFFF", "ab\xf4\x90\x80\x80" "cd", "ab" + fffd + fffd + fffd + fffd + "cd" },
        { "a five-byte lead", "\xf8\x88\x80\x80\x80", fffd + fffd + fffd + fffd + fffd },
        { "an overlong slash", "a\xc0\xaf" "b", "a" + fffd + fffd + "b" },
        { "an overlong three-byte form", "\xe0\x80\xaf", fffd + fffd + fffd },
        { "lone continuation bytes", "a\x80\xbf" "b", "a" + fffd + fffd + "b" },
        { "a sequence cut short", "a\xe4\xb8", "a" + fffd },
        { "a sequence cut short by ASCII", "\xe4\xb8" "a", fffd + "a" },
        { "the reader's own stand-ins", "\xf4\x8f\xbc\x80\xf4\x8f\xbc\xa1\xf4\x8f\xbc\xa2", fffd + fffd + "\xf4\x8f\xbc\xa2" },
        { "the largest character", "\xf4\x8f\xbf\xbf", "\xf4\x8f\xbf\xbf" },
    };
    for (const auto& c : cases)
    {
        const auto carried = xmlCarriedText (rawText (c.in));
        EXPECT_EQ (rawBytes (carried), c.out) << c.what;
        EXPECT_EQ (xmlCarriedText (carried), carried) << c.what << ": carried text is kept as it is";

        // Written and read back, the carried text is the same.
        juce::XmlElement e ("A");
        // The attribute gets the raw text, not the carried one, so the writer has to make the same
        // replacements itself.
        e.setAttribute ("v", rawText (c.in));
        const auto text = xmlText (e, true);
        const auto read = parseXmlSafely (text.data(), text.size(), valueSchema());
        ASSERT_NE (read, nullptr) << c.what;
        EXPECT_EQ (rawBytes (read->getStringAttribute ("v")), c.out) << c.what;
    }
}

TEST (XmlText, NameOfAFileIsItsCarriedStem)
{
    // The ill-formed bytes sit in the stem: the extension is dropped and the three surrogate bytes
    // become three U+FFFD. Nothing is created on disk.
    const auto file = juce::File ("/tmp").getChildFile (rawText ("ab\xed\xa0\x80" "cd.oska"));
    EXPECT_EQ (rawBytes (nameOfFile (file)), "ab" + fffd + fffd + fffd + "cd");
    EXPECT_EQ (nameOfFile (juce::File ("/tmp/My Town.oska")), "My Town");
}
