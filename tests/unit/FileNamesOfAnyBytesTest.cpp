// File names are bytes: a Latin-1 name, a cut-short sequence or a lone continuation byte is as
// likely in a folder as UTF-8. JUCE's string and file functions read such a name one way
// throughout (the patched juce_core, cmake/patches): listed by JUCE's chooser classes, compared,
// cut into folders, saved over. Run under the sanitizers too, where a read past a name's block or
// a step past its end is reported.

#include "processor/TalvOskaProcessor.h"
#include "processor/PresetLoading.h"
#include "content/PresetFiles.h"
#include "content/XmlText.h"
#include "editor/EditorSettings.h"
#include "editor/StandaloneSettings.h"
#include "support/RawText.h"
#include "support/TempHome.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <set>
#include <vector>

namespace
{
    // Names no UTF-8 reader takes whole, as a folder can hold them.
    const std::string illFormed[] = {
        "Caf\xe9", "B\xe4r", "No\xebl", "abc\xe4", "x\xe4", "ab\xf0",                         // Latin-1, a sequence cut by the end
        "ab\x80" "cd", "Voil\xe0", "ab\xc0" "Acd", "ab\xf0" "cd", "L\xc0",                     // lead bytes before plain ones, a lone 0x80
        "\xc0\xaf" "x", "a\xed\xb2\x80" "b", "\xf4\x90\x80\x80", "\xff\xfe", "\xe4\xb8",       // overlong '/', surrogate, past U+10FFFF
        "\xe4\xb8\xad\xe6\x96\x87", "Ab\xc3\xa9\xa9",                                          // well-formed, one extra continuation byte
    };

    bool writeFile (const juce::File& folder, const std::string& name, const char* text)
    {
        // The C library's own call: the name's bytes as they are.
        std::ofstream out (folder.getFullPathName().toStdString() + "/" + name, std::ios::binary);
        out << text;
        return out.good();
    }

    // The files JUCE's own file chooser lists in the folder with the filter the program gives it
    // (a FileBrowserComponent scans with a DirectoryContentsList on a thread of its own).
    std::set<std::string> listedByTheChooser (const juce::File& folder, const juce::String& pattern)
    {
        juce::WildcardFileFilter filter (pattern, "*", "files");
        juce::TimeSliceThread thread ("listing");
        thread.startThread();
        juce::DirectoryContentsList list (&filter, thread);
        list.setDirectory (folder, true, true);
        for (int i = 0; i < 1000 && list.isStillLoading(); ++i)
            juce::Thread::sleep (5);
        EXPECT_FALSE (list.isStillLoading());

        std::set<std::string> names;
        for (int i = 0; i < list.getNumFiles(); ++i)
            names.insert (rawBytes (list.getFile (i).getFileName()));
        thread.stopThread (2000);
        return names;
    }

    const char* const preset = "<TALV_OSKA><PARAM id=\"tempo\" value=\"88\"/></TALV_OSKA>";
}

// Counting, stepping forwards and back and reading agree on any bytes; different bytes are
// different text; read and written again (UTF-32, case changes of what has no case) the bytes stay;
// a path is cut into its folders where its separators are.
TEST (FileNamesOfAnyBytes, JuceReadsAndStepsThroughThemOneWay)
{
    std::vector<juce::String> seen;
    for (const auto& n : illFormed)
    {
        SCOPED_TRACE (::testing::PrintToString (n));
        const auto s = rawText (n);
        ASSERT_EQ (rawBytes (s), n);

        int steps = 0, reads = 0, stepsBack = 0;
        for (auto p = s.getCharPointer(); ! p.isEmpty(); ++p)
            ++steps;
        for (auto p = s.getCharPointer(); p.getAndAdvance() != 0;)
            ++reads;
        const auto start = s.getCharPointer();
        for (auto p = start.findTerminatingNull(); p.getAddress() > start.getAddress(); --p)
            ++stepsBack;
        EXPECT_EQ (steps, s.length());
        EXPECT_EQ (reads, s.length());
        EXPECT_EQ (stepsBack, s.length());
        EXPECT_EQ (s.getNumBytesAsUTF8(), n.size());

        EXPECT_EQ (rawBytes (juce::String (s.toUTF32())), n);

        // Checked for UTF-8 within its bytes alone, nothing after them (a read past them is
        // reported by the sanitizer build): valid only when every byte is well-formed.
        const std::vector<char> alone (n.begin(), n.end());
        EXPECT_EQ (juce::CharPointer_UTF8::isValidString (alone.data(), (int) alone.size()), rawBytes (xmlCarriedText (s)) == n);
        const auto digits = rawText ("0" + n + "9");
        EXPECT_EQ (rawBytes (digits.toUpperCase().toLowerCase()), rawBytes (digits.toLowerCase()));
        EXPECT_EQ (rawText (n + ".OSKA").toLowerCase().getLastCharacters (5), ".oska");

        for (const auto& other : seen)
            EXPECT_NE (s, other) << ::testing::PrintToString (rawBytes (other));
        seen.push_back (s);

        const auto folder = rawText ("/tmp/" + n + "x");
        const juce::File file (folder + "/T");
        EXPECT_EQ (rawBytes (file.getParentDirectory().getFullPathName()), rawBytes (folder));
        EXPECT_EQ (rawBytes (file.getParentDirectory().getFileName()), n + "x");
        EXPECT_EQ (rawBytes (juce::File (folder + "/" + rawText (n) + ".oska").getFileNameWithoutExtension()), n);
    }
}

// The preset chooser of the sibling program's presets, and the SAVE dialog: JUCE's own chooser
// classes list a folder holding names of any bytes, and its filter finds every file it asks for.
TEST (FileNamesOfAnyBytes, TheChoosersListAFolderOfAnyNames)
{
    TempHome home;
    const auto folder = morvatekPresetFolder();
    ASSERT_TRUE (folder.createDirectory());
    ASSERT_TRUE (writeFile (folder, "good.morvatek", "<TALV_MORVATEK/>"));
    std::set<std::string> oska;
    for (const auto& n : illFormed)
    {
        ASSERT_TRUE (writeFile (folder, n, "x"));
        ASSERT_TRUE (writeFile (folder, n + ".oska", preset));
        oska.insert (n + ".oska");
    }

    EXPECT_EQ (listedByTheChooser (folder, "*.morvatek"), std::set<std::string> { "good.morvatek" });
    EXPECT_EQ (listedByTheChooser (folder, "*.oska"), oska);
}

// A preset loaded from a listed file of such a name is saved over that file: the SAVE dialog
// suggests it, the save writes it (and nothing beside it), and it loads what was saved.
TEST (FileNamesOfAnyBytes, APresetSavedOverItsListedFileIsWritten)
{
    TempHome home;
    TalvOskaProcessor p;
    p.stopTimer();
    const auto folder = userPresetFolder();
    ASSERT_TRUE (folder.createDirectory());
    auto tempo = [&p] { return p.towerRaw[TowerIndex::tempo]->load(); };
    auto setTempo = [&p] (float v) { p.towerParams[TowerIndex::tempo]->setValueNotifyingHost (p.towerParams[TowerIndex::tempo]->convertTo0to1 (v)); };

    for (const auto& n : { std::string ("ab\x80" "cd"), std::string ("Voil\xe0"), std::string ("ab\xc0" "Acd"),
                           std::string ("ab\xf0" "cd"), std::string ("L\xc0"), std::string ("\xc0\xaf" "x") })
    {
        SCOPED_TRACE (::testing::PrintToString (n));
        ASSERT_TRUE (writeFile (folder, n + ".oska", preset));
        const auto listed = listPresetFiles (folder, ".oska");
        ASSERT_EQ (listed.size(), 1);
        ASSERT_EQ (rawBytes (listed[0].getFileName()), n + ".oska");
        ASSERT_TRUE (loadUserPreset (p, listed[0]));
        ASSERT_EQ (tempo(), 88.0f);

        const auto suggested = suggestedPresetFile (folder, p.held.presetName);
        EXPECT_EQ (suggested, listed[0]);
        setTempo (140.0f);
        const auto status = saveUserPreset (p, suggested);
        EXPECT_TRUE (status.startsWith ("SAVED")) << status;
        EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 1);

        TalvOskaProcessor q;
        q.stopTimer();
        ASSERT_TRUE (loadUserPreset (q, listed[0]));
        EXPECT_NEAR (q.towerRaw[TowerIndex::tempo]->load(), 140.0f, 0.01f);
        ASSERT_TRUE (listed[0].deleteFile());
    }
}

// A home folder whose name holds a Latin-1 letter: both settings files are written under it and
// read back at the next start.
TEST (FileNamesOfAnyBytes, AHomeOfAnyBytesKeepsTheSettings)
{
    for (const char* end : { "\xe9x", "\xe0x", "\xc0", "\x80" })
    {
        SCOPED_TRACE (::testing::PrintToString (std::string (end)));
        TempHome home (end);
        const auto homeBytes = rawBytes (home.dir().getFullPathName());
        ASSERT_EQ (homeBytes.substr (homeBytes.size() - std::strlen (end)), end);
        {
            EditorSettings settings;
            settings.setSkin (0);
        }
        {
            StandaloneSettings settings;
            settings.setValue ("windowX", 123);
        }
        for (const auto& file : { EditorSettings::settingsFile(), StandaloneSettings::defaultFile() })
        {
            EXPECT_TRUE (file.existsAsFile()) << rawBytes (file.getFullPathName());
            EXPECT_EQ (rawBytes (file.getFullPathName()).rfind (homeBytes + "/", 0), 0u);
        }
        EXPECT_EQ (EditorSettings().skin(), 0);
        EXPECT_EQ (StandaloneSettings().getIntValue ("windowX"), 123);
    }
}
