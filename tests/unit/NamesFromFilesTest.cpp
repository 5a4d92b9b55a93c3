// Preset and clip names come from file names, whose bytes can be anything but '/' and NUL: the
// name kept is what the state writes and reads back, and a state holding it restores whole.

#include "processor/TalvOskaProcessor.h"
#include "processor/PresetLoading.h"
#include "content/PresetFiles.h"
#include "content/SafeXml.h"
#include "content/XmlText.h"
#include "support/MidiTestWriter.h"
#include "support/TempHome.h"
#include "support/StateOf.h"
#include "support/RawText.h"

#include <gtest/gtest.h>

#include <fstream>

namespace
{
    const std::string fffd = "\xef\xbf\xbd";

    struct Name { const char* what; std::string bytes; std::string kept; };
    const Name names[] = {
        { "plain", "ab cd", "ab cd" },
        { "well-formed non-ASCII", "\xe4\xb8\x80 \xc4\x80 \xf0\x9f\x94\x94", "\xe4\xb8\x80 \xc4\x80 \xf0\x9f\x94\x94" },
        { "a surrogate", "ab\xed\xa0\x80" "cd", "ab" + fffd + fffd + fffd + "cd" },
        { "past U+10FFFF", "ab\xf4\x90\x80\x80" "cd", "ab" + fffd + fffd + fffd + fffd + "cd" },
        // Overlong forms of 'A' (JUCE reads them as 'A': one that reads as '/' names no file here).
        { "overlong forms", "ab\xc1\x81\xe0\x81\x81" "cd", "ab" + fffd + fffd + fffd + fffd + fffd + "cd" },
        { "lone continuation bytes", "ab\x81\xbf" "cd", "ab" + fffd + fffd + "cd" },
        { "Latin-1 bytes", "caf\xe9 na\xefve", "caf" + fffd + " na" + fffd + "ve" },
        { "control characters", "a\x01\x09\x0a\x0d\x1f\x7f" "b", "a\x01\x09\x0a\x0d\x1f\x7f" "b" },
        { "the reader's stand-ins", "a\xf4\x8f\xbc\x85" "b", "a" + fffd + "b" },
    };

    // A small preset of each kind and a clip, written as the program and its sibling write them.
    const char* const userPreset = "<TALV_OSKA presetName=\"x\"><PARAM id=\"tempo\" value=\"93\"/></TALV_OSKA>";
    const char* const siblingPreset = "<TALV_MORVATEK><PARAM id=\"rate\" value=\"3\"/></TALV_MORVATEK>";

    miditest::Bytes clip()
    {
        miditest::Track t;
        for (int note : { 57, 60, 64 })
            t.note (0, 1920, note);
        for (int note : { 60, 64, 67 })
            t.note (1920, 1920, note);
        return miditest::file ({ t }, 480);
    }

    // The one file of the folder with this extension, as the preset menu lists it.
    juce::File listed (const juce::File& folder, const char* extension)
    {
        const auto files = listPresetFiles (folder, extension);
        return files.size() == 1 ? files[0] : juce::File();
    }
}

TEST (NamesFromFiles, AnyBytesInAFileNameReadBackFromTheState)
{
    for (const auto& n : names)
    {
        TempHome home;
        TalvOskaProcessor p;
        p.stopTimer();
        const auto stem = rawText (n.bytes);

        // A user preset and a sibling preset found in their folders, as the preset menu finds them.
        ASSERT_TRUE (userPresetFolder().createDirectory());
        ASSERT_TRUE (morvatekPresetFolder().createDirectory());
        ASSERT_TRUE (juce::File (userPresetFolder().getFullPathName() + "/" + stem + ".oska").replaceWithText (userPreset)) << n.what;
        ASSERT_TRUE (juce::File (morvatekPresetFolder().getFullPathName() + "/" + stem + ".morvatek").replaceWithText (siblingPreset)) << n.what;
        const auto user = listed (userPresetFolder(), ".oska");
        const auto sibling = listed (morvatekPresetFolder(), ".morvatek");
        ASSERT_NE (user, juce::File()) << n.what;
        ASSERT_NE (sibling, juce::File()) << n.what;

        // The clips as a drop or the file chooser hands them over.
        const auto clipFile = juce::File (home.dir().getFullPathName() + "/" + stem + ".mid");
        const auto bytes = clip();
        ASSERT_TRUE (clipFile.replaceWithData (bytes.data(), bytes.size())) << n.what;

        ASSERT_TRUE (p.importMorvatekPreset (sibling)) << n.what;
        EXPECT_EQ (rawBytes (p.held.presetName), n.kept) << n.what;
        ASSERT_TRUE (loadUserPreset (p, user)) << n.what;
        EXPECT_EQ (rawBytes (p.held.presetName), n.kept) << n.what;
        EXPECT_NEAR (p.towerRaw[TowerIndex::tempo]->load(), 93.0f, 0.01f) << n.what;
        p.importClip (clipFile, TalvOskaProcessor::ClipUse::town, 0);
        EXPECT_EQ (rawBytes (p.held.clip), n.kept) << n.what;
        p.importClipToHarp (clipFile);
        EXPECT_EQ (rawBytes (p.held.harpClip), n.kept) << n.what;

        // The state written (a host's save, the standalone's quit) restores whole into a fresh
        // instance and is written back byte for byte.
        const auto saved = stateOf (p);
        TalvOskaProcessor q;
        q.stopTimer();
        q.setStateInformation (saved.getData(), (int) saved.getSize());
        EXPECT_TRUE (q.held == p.held) << n.what << ": the state was refused";
        EXPECT_EQ (stateOf (q), saved) << n.what;

        // Saved as a user preset under its own name, and loaded again.
        const auto status = saveUserPreset (p, user);
        EXPECT_TRUE (status.startsWith ("SAVED")) << n.what << ": " << status;
        TalvOskaProcessor r;
        r.stopTimer();
        ASSERT_TRUE (loadUserPreset (r, user)) << n.what;
        EXPECT_EQ (rawBytes (r.held.presetName), n.kept) << n.what;
        EXPECT_EQ (r.held.clip, p.held.clip) << n.what;
    }
}

// A state an earlier version wrote with JUCE's writer for such a name holds a reference to no
// character (&#55296;, &#1114112;): it restores, the name with U+FFFD in its place.
TEST (NamesFromFiles, AStateWrittenWithAReferenceToNoCharacterRestores)
{
    TempHome home;
    for (const auto* reference : { "&#55296;", "&#1114112;", "&#0;", "&#xdfff;", "&#57343;" })
    {
        const auto text = juce::String ("<?xml version=\"1.0\" encoding=\"UTF-8\"?> <TALV_OSKA presetName=\"ab") + reference
                          + "cd\"><PARAM id=\"tempo\" value=\"97\"/><MATERIAL clip=\"x" + reference + "\"/></TALV_OSKA>";
        juce::MemoryBlock block;
        {
            juce::MemoryOutputStream out (block, false);
            out.writeInt (0x21324356);
            out.writeInt ((int) text.getNumBytesAsUTF8() + 1);
            out.write (text.toRawUTF8(), text.getNumBytesAsUTF8() + 1);
        }
        TalvOskaProcessor p;
        p.stopTimer();
        p.setStateInformation (block.getData(), (int) block.getSize());
        EXPECT_EQ (rawBytes (p.held.presetName), "ab" + fffd + "cd") << reference;
        EXPECT_NEAR (p.towerRaw[TowerIndex::tempo]->load(), 97.0f, 0.01f) << reference;
        EXPECT_EQ (rawBytes (p.held.clip), "x" + fffd) << reference;
    }
}

// Names whose bytes JUCE 7.0.5's own string functions read as a terminating zero or as fewer
// bytes than they take (a lone 0x80, 0xC0 before a plain byte, overlong forms) are kept whole when
// JUCE makes a string of them, and a folder holding such files is listed without harm. The names
// are long enough that unpatched JUCE (cmake/patches) writes past the string's block, its rounding
// and spare bytes included, so that the sanitizer build reports it.
TEST (NamesFromFiles, NamesJuceReadsAsFewerBytesAreKeptWhole)
{
    const std::string more = "-and-twenty-four-bytes--";
    const std::string overlongs = "\xc1\x81\xc1\x81\xc1\x81\xc1\x81\xc1\x81\xc1\x81\xc1\x81\xc1\x81\xc1\x81\xc1\x81\xc1\x81\xc1\x81";
    const std::string names[] = { "a\x80" + more + "b", "\xc0" "a" + more, "\xc0\x80" + more + "z", "\xe0\x80\x80" + more + "b",
                                  overlongs + more + "long", more + "x\xe4" };
    for (const auto& n : names)
    {
        const juce::String s { juce::CharPointer_UTF8 (n.c_str()) };
        EXPECT_EQ (std::string (s.toRawUTF8()), n);
        const juce::String viaRef { juce::StringRef (s) };
        EXPECT_EQ (std::string (viaRef.toRawUTF8()), n);
    }

    TempHome home;
    ASSERT_TRUE (userPresetFolder().createDirectory());
    // Made by the C library: JUCE's own file functions cannot make some of these names.
    for (const auto& n : names)
    {
        std::ofstream out (userPresetFolder().getFullPathName().toStdString() + "/" + n + ".oska", std::ios::binary);
        out << userPreset;
        ASSERT_TRUE (out.good());
    }
    const auto files = listPresetFiles (userPresetFolder(), ".oska");
    EXPECT_EQ (files.size(), (int) std::size (names));
    for (const auto& file : files)
    {
        TalvOskaProcessor p;
        p.stopTimer();
        ASSERT_TRUE (loadUserPreset (p, file)) << file.getFullPathName();
        EXPECT_EQ (p.held.presetName, xmlCarriedText (p.held.presetName));
        EXPECT_TRUE (p.held.presetName.isNotEmpty());
    }
}
