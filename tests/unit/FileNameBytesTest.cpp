// Names the program makes are cut to what a file name holds, counted in bytes, never inside a
// character; the temporary file a save writes first fits beside a target whose name takes all
// 255 bytes.

#include "content/FileNameBytes.h"
#include "content/XmlWriter.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>

namespace
{
    // A juce::String holding exactly these bytes, as JUCE makes one from a file name.
    juce::String rawText (const std::string& bytes)
    {
        return juce::String (juce::CharPointer_UTF8 (bytes.c_str()), juce::CharPointer_UTF8 (bytes.c_str() + bytes.size()));
    }

    std::string times (const std::string& bytes, int count)
    {
        std::string out;
        for (int i = 0; i < count; ++i)
            out += bytes;
        return out;
    }

    const std::string e = "\xc3\xa9";               // 2 bytes
    const std::string zh = "\xe4\xb8\xad";          // 3 bytes
    const std::string smile = "\xf0\x9f\x98\x80";   // 4 bytes
}

TEST (FileNameBytes, CutsOnlyBetweenCharacters)
{
    struct Case { const char* what; std::string text; size_t maxBytes; const char* drop; std::string kept; };
    const Case cases[] = {
        { "fits", "abc", 3, "", "abc" },
        { "1-byte", "abcdef", 4, "", "abcd" },
        { "2-byte, cut inside", "a" + e + e, 4, "", "a" + e },
        { "2-byte, cut after", "a" + e + e, 5, "", "a" + e + e },
        { "3-byte, one byte short", zh + zh, 5, "", zh },
        { "3-byte, two bytes short", zh + zh, 4, "", zh },
        { "4-byte, three bytes short", smile + smile, 5, "", smile },
        { "4-byte, one byte short", smile + smile, 7, "", smile },
        { "nothing fits", smile, 3, "", "" },
        // Bytes that are no UTF-8 stay as they are: a lone byte is a character of its own, a
        // sequence cut short is one character, and is not split further.
        { "Latin-1 bytes", "ab\xe9\xe9\xe9", 4, "", "ab\xe9\xe9" },
        { "a sequence cut short", "ab\xe4\xb8" "c", 3, "", "ab" },
        { "a sequence cut short, kept", "ab\xe4\xb8" "c", 4, "", "ab\xe4\xb8" },
        { "lone continuation bytes", "\x80\x80\x80", 2, "", "\x80\x80" },
        { "an overlong form", "a\xc0\xaf" "b", 2, "", "a\xc0" },
        { "dots and spaces at the cut", "ab. cd", 4, ". ", "ab" },
        { "nothing dropped when it fits", "ab. ", 4, ". ", "ab. " },
    };
    for (const auto& c : cases)
    {
        const auto kept = leadingBytes (rawText (c.text), c.maxBytes, c.drop);
        EXPECT_EQ (std::string (kept.toRawUTF8()), c.kept) << c.what;
        EXPECT_EQ (bytesOf (kept), c.kept.size()) << c.what;
    }
}

// The temporary file lies in the target's folder (the byte path up to its name), is named as JUCE
// names one (the name without its extension, "_temp", eight hex digits, the extension), with the
// first part cut so the whole fits in 255 bytes, and does not exist. Then a save over each target
// works and leaves only the target.
TEST (FileNameBytes, TheTemporaryFileFitsBesideAnyTarget)
{
    struct Case { const char* what; std::string name; std::string stem; std::string extension; bool writable; };
    const Case cases[] = {
        { "short", "Bells.oska", "Bells", ".oska", true },
        { "1-byte, 255 bytes", times ("a", 250) + ".oska", times ("a", 237), ".oska", true },
        { "2-byte, 255 bytes", times (e, 125) + ".oska", times (e, 118), ".oska", true },
        { "3-byte, 255 bytes", "a" + times (zh, 83) + ".oska", "a" + times (zh, 78), ".oska", true },
        { "4-byte, 255 bytes", "ab" + times (smile, 62) + ".oska", "ab" + times (smile, 58), ".oska", true },
        { "no extension", times ("a", 255), times ("a", 242), "", true },
        { "an extension too long to keep", "x." + times ("e", 253), "x." + times ("e", 240), "", true },
        { "Latin-1 bytes", times ("\xe9", 250) + ".oska", times ("\xe9", 237), ".oska", false },
    };

    TempHome home;
    const auto folder = home.dir().getChildFile ("presets");
    ASSERT_TRUE (folder.createDirectory());
    const std::string folderPath = folder.getFullPathName().toStdString() + "/";

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const juce::File target (rawText (folderPath + c.name));
        const auto temp = temporaryFileBeside (target);
        const std::string path = temp.getFullPathName().toRawUTF8();
        ASSERT_EQ (path.rfind (folderPath, 0), 0u);
        const auto name = path.substr (folderPath.size());
        EXPECT_LE (name.size(), 255u);
        EXPECT_EQ (name.find ('/'), std::string::npos);
        ASSERT_EQ (name.size(), c.stem.size() + 13 + c.extension.size()) << name;
        EXPECT_EQ (name.substr (0, c.stem.size()), c.stem);
        EXPECT_EQ (name.substr (c.stem.size(), 5), "_temp");
        EXPECT_EQ (name.substr (c.stem.size() + 5, 8).find_first_not_of ("0123456789abcdef"), std::string::npos) << name;
        EXPECT_EQ (name.substr (c.stem.size() + 13), c.extension);
        EXPECT_FALSE (temp.exists());

        if (! c.writable)
            continue;
        for (const char* value : { "1", "2" })   // made, then replaced
        {
            juce::XmlElement xml ("A");
            xml.setAttribute ("v", value);
            ASSERT_TRUE (writeXmlFile (target, xml));
            EXPECT_EQ (target.loadFileAsString(), juce::String (xmlText (xml, false)));
            EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 1);   // no temporary left
        }
        ASSERT_TRUE (target.deleteFile());
    }
}
