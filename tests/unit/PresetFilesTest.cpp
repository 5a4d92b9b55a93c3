/*
 * Drives the saving, loading, naming and listing of user preset files against a real processor
 * whose music folder lies in a temporary home. A typical test sets parameters and held data, takes
 * a snapshot, goes through a file and compares the result with the snapshot. Parameter values and
 * held data (material, lanes, names, program number) are compared separately, because a preset has
 * to carry both. Several tests build on files left by their own earlier steps, so the order inside
 * a test matters, while each test starts with a new fixture and an empty home.
 */
#include "processor/TalvOskaProcessor.h"
#include "processor/PresetLoading.h"
#include "processor/StepNames.h"
#include "content/FactoryList.h"
#include "content/PresetFiles.h"
#include "editor/menus/PresetMenu.h"
#include "support/TempHome.h"
#include "support/RawText.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace
{
    // The member order matters: home is constructed before the processor and destroyed after it,
    // so the processor's whole life falls inside the temporary home.
    struct PresetFiles : ::testing::Test
    {
        TempHome home;
        TalvOskaProcessor p;

        // With the processor's timer stopped, its callback cannot act between two steps of a test.
        void SetUp() override { p.stopTimer(); }

        // The parameters store 0 to 1; these helpers read and write plain values, such as 88 for a
        // tempo in BPM.
        float tower (int i) const { return p.towerParams[i]->convertFrom0to1 (p.towerParams[i]->getValue()); }
        float harp (int i) const { return p.harpParams[i]->convertFrom0to1 (p.harpParams[i]->getValue()); }

        void setTower (int i, float v) { p.towerParams[i]->setValueNotifyingHost (p.towerParams[i]->convertTo0to1 (v)); }
        void setHarp (int i, float v) { p.harpParams[i]->setValueNotifyingHost (p.harpParams[i]->convertTo0to1 (v)); }

        // A snapshot by value, unaffected by what the processor does afterwards.
        struct Sound
        {
            float tower[kTowerParamCount];
            float harp[kHarpParamCount];
            Held held;
        };

        Sound sound() const
        {
            Sound s;
            p.currentTowerValues (s.tower);
            p.currentHarpValues (s.harp);
            s.held = p.held;
            return s;
        }

        // Compares parameter values only; tests compare the held data themselves. The tolerance is
        // a ten-thousandth of each range, because values pass through 0 to 1 floats: for a tempo
        // from 40 to 240 that allows 0.02 BPM.
        static void expectSameValues (const Sound& a, const Sound& b)
        {
            for (int i = 0; i < kTowerParamCount; ++i)
                EXPECT_NEAR (a.tower[i], b.tower[i], 1.0e-4f * (towerSpecs()[(size_t) i].max - towerSpecs()[(size_t) i].min))
                    << towerSpecs()[(size_t) i].id;
            for (int i = 0; i < kHarpParamCount; ++i)
                EXPECT_NEAR (a.harp[i], b.harp[i], 1.0e-4f * (harpSpecs()[(size_t) i].max - harpSpecs()[(size_t) i].min))
                    << harpSpecs()[(size_t) i].id;
        }

        // Creates the folder when needed and replaces a file of the same name, so a test can call
        // it in any order.
        juce::File userFile (const juce::String& name, const juce::String& text)
        {
            userPresetFolder().createDirectory();
            auto f = userPresetFolder().getChildFile (name);
            f.replaceWithText (text);
            return f;
        }
    };
}

TEST_F (PresetFiles, FoldersLieUnderTheMusicFolder)
{
    const auto music = home.dir().getChildFile ("Music");
    EXPECT_EQ (userPresetFolder(), music.getChildFile ("Quenlaw/TALV OSKA/Presets"));
    EXPECT_EQ (morvatekPresetFolder(), music.getChildFile ("Quenlaw/TALV MORVATEK/Presets"));
    // Asking for the path must not create the folder; it appears only when something is written.
    EXPECT_FALSE (userPresetFolder().exists());
}

TEST_F (PresetFiles, SavedPresetLoadsBackToTheSameSound)
{
    // A sound of a harp preset on a tower preset, with lanes and material of its own.
    p.loadFactoryPreset (12);
    p.loadFactoryPreset (60);
    setTower (TowerIndex::swing, 0.42f);
    setTower (TowerIndex::instrument, 2.0f);
    setHarp (HarpIndex::gate, 1.25f);
    p.held.material.bells = { 48, 55, 62 };
    p.held.material.ringerClips[2].notes = { { 0.5, 0.25, 64, 90 } };
    p.held.material.ringerClips[2].beats = 4.0;
    p.held.lanes.lane[6][4] = 2.0f;
    p.held.harpClip = "hands.mid";

    // The extension is deliberately a different one: the save must swap it for .oska and leave
    // nothing under the chosen name.
    const auto chosen = userPresetFolder().getChildFile ("my sound.txt");
    EXPECT_EQ (saveUserPreset (p, chosen), "SAVED  |  MY SOUND  |  MY PRESETS");
    const auto file = userPresetFolder().getChildFile ("my sound.oska");
    ASSERT_TRUE (file.existsAsFile());
    EXPECT_FALSE (chosen.exists());
    EXPECT_EQ (p.held.presetName, "my sound");
    // Saving gives the sound a new name but leaves the program number alone. Loading the file,
    // further down, is what resets it to 0.
    EXPECT_EQ (p.held.factory, 60);

    // Taken after the save, so the held data already has the new preset name.
    const auto saved = sound();
    const auto xml = juce::XmlDocument::parse (file);
    ASSERT_NE (xml, nullptr);
    EXPECT_TRUE (xml->hasTagName ("TALV_OSKA"));
    EXPECT_EQ (xml->getChildByName ("MIDI_MAP"), nullptr);

    // Moves everything away from the saved sound, so that a load which did nothing would fail the
    // comparison. The snapshot after it is also what the undo must bring back.
    p.loadFactoryPreset (0);
    const auto init = sound();
    ASSERT_TRUE (loadUserPreset (p, file));
    expectSameValues (sound(), saved);
    EXPECT_TRUE (p.held.material == saved.held.material);
    EXPECT_TRUE (p.held.lanes == saved.held.lanes);
    EXPECT_EQ (p.held.harpClip, "hands.mid");
    EXPECT_EQ (p.held.presetName, "my sound");
    EXPECT_EQ (p.held.factory, 0);   // a user preset is no program
    EXPECT_EQ (stepLabel (p.undoManager.getUndoDescription()), "PRESET  my sound");

    // A load is a single step: one undo returns parameters and held data together, including name
    // and program number.
    p.undoStep();
    expectSameValues (sound(), init);
    EXPECT_EQ (p.held, init.held);
}

TEST_F (PresetFiles, SavingNeverOverwritesAFileTheDialogDidNotAskAbout)
{
    // The content is not a preset, so any write to this file can be recognised.
    const auto existing = userFile ("Bells.oska", "keep me");

    // The dialog returned "Bells.txt" (it asked about that one only); "Bells.oska" is someone else.
    EXPECT_EQ (saveUserPreset (p, userPresetFolder().getChildFile ("Bells.txt")), "SAVED  |  BELLS (2)  |  MY PRESETS");
    EXPECT_EQ (existing.loadFileAsString(), "keep me");
    // "Bells.txt" becomes "Bells.oska", which is taken, so the number goes in front of the
    // extension and also into the preset's name.
    EXPECT_TRUE (userPresetFolder().getChildFile ("Bells (2).oska").existsAsFile());
    EXPECT_EQ (p.held.presetName, "Bells (2)");

    // The file the dialog returned and confirmed is replaced.
    EXPECT_EQ (saveUserPreset (p, existing), "SAVED  |  BELLS  |  MY PRESETS");
    EXPECT_TRUE (existing.loadFileAsString().contains ("TALV_OSKA"));
}

TEST_F (PresetFiles, FailedSaveNamesTheFolderAndKeepsTheNewName)
{
    // An ordinary file stands where the folder should be, so nothing can be created below it. This
    // fails whatever rights the user has, which a write-protected folder would not guarantee.
    const auto blocker = home.dir().getChildFile ("not a folder");
    blocker.replaceWithText ("x");
    const auto chosen = blocker.getChildFile ("Tide.oska");
    EXPECT_EQ (saveUserPreset (p, chosen), "NOT SAVED  |  " + blocker.getFullPathName().toUpperCase() + " CANNOT BE WRITTEN");
    EXPECT_EQ (p.held.presetName, "Tide");
    // A save is not an undo step, and a failed one must not leave one behind either.
    EXPECT_FALSE (p.undoManager.canUndo());
}

TEST_F (PresetFiles, PresetNamesNeverLeaveTheFolder)
{
    const auto folder = userPresetFolder();
    // Separators, reserved characters and control characters are dropped, not replaced, and dots,
    // spaces and tildes are stripped from the ends. "../../.bashrc" thus becomes "....bashrc" and
    // then "bashrc". When nothing remains the stem is PRESET. A dot inside, as in "v1.2", stays
    // and is not taken for the start of an extension.
    const struct { const char* name; const char* stem; } cases[] = {
        { "Evening Bells", "Evening Bells" },
        { "../../.bashrc", "bashrc" },
        { "~root", "root" },
        { "~/x", "x" },
        { "..", "PRESET" },
        { " . ~ ", "PRESET" },
        { "", "PRESET" },
        { "/etc/passwd", "etcpasswd" },
        { "a\\b:c*d?e\"f<g>h|i", "abcdefghi" },
        { "line\nbreak\ttab", "linebreaktab" },
        { "fin. ", "fin" },
        { "v1.2", "v1.2" },
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ (presetFileStem (c.name), c.stem) << c.name;
        const auto f = suggestedPresetFile (folder, c.name);
        // The parent must be the folder itself: a separator surviving in the stem would make it a
        // deeper or a different one.
        EXPECT_EQ (f.getParentDirectory(), folder) << c.name;
        EXPECT_EQ (f.getFileName(), juce::String (c.stem) + ".oska");
    }
}

namespace
{
    // Spelled as UTF-8 bytes, so the byte lengths below do not depend on how this source is
    // encoded or compiled.
    const char* const e = "\xc3\xa9";               // 2 bytes
    const char* const zh = "\xe4\xb8\xad";          // 3 bytes
    const char* const smile = "\xf0\x9f\x98\x80";  // 4 bytes
}

// A file name holds at most 255 bytes, the temporary file a save writes first 13 more than its
// target: a preset file the menu lists, whatever its characters, is suggested by its own name
// and saved over, and nothing else is left in the folder.
TEST_F (PresetFiles, AListedFileIsSavedOverWhateverItsLengthInBytes)
{
    struct Case { const char* what; juce::String stem; };
    // The byte counts include the 5 of ".oska": "ab" and 82 characters of 3 bytes are 2 + 246 + 5
    // = 253. All cases lie above 242 bytes, the longest name to which 13 more could be added
    // within 255.
    const Case cases[] = {
        { "1-byte, 253 bytes", repeated ("", "a", 248) },
        { "1-byte, 255 bytes", repeated ("", "a", 250) },
        { "2-byte, 253 bytes", repeated ("", e, 124) },
        { "2-byte, 254 bytes", repeated ("a", e, 124) },
        { "2-byte, 255 bytes", repeated ("", e, 125) },
        { "3-byte, 245 bytes (80 characters)", repeated ("", zh, 80) },
        { "3-byte, 253 bytes", repeated ("ab", zh, 82) },
        { "3-byte, 254 bytes (83 characters)", repeated ("", zh, 83) },
        { "3-byte, 255 bytes", repeated ("a", zh, 83) },
        { "4-byte, 245 bytes (60 characters)", repeated ("", smile, 60) },
        { "4-byte, 253 bytes", repeated ("", smile, 62) },
        { "4-byte, 255 bytes", repeated ("ab", smile, 62) },
    };

    const auto folder = userPresetFolder();
    // The stream below does not create directories, so the folder has to exist first.
    ASSERT_TRUE (folder.createDirectory());
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        {
            // Written directly: JUCE's own replaceWithText goes through a temporary file too.
            std::ofstream out ((folder.getFullPathName() + "/" + c.stem + ".oska").toRawUTF8(), std::ios::binary);
            // The enclosing block destroys the stream, which flushes and closes the file before it
            // is listed and loaded.
            out << "<TALV_OSKA><PARAM id=\"tempo\" value=\"88\"/></TALV_OSKA>";
        }
        // Exactly one file, because each round deletes its own at the end.
        const auto listed = listPresetFiles (folder, ".oska");
        ASSERT_EQ (listed.size(), 1);
        ASSERT_TRUE (loadUserPreset (p, listed[0]));
        EXPECT_EQ (p.held.presetName, c.stem);
        EXPECT_EQ (tower (TowerIndex::tempo), 88.0f);

        const auto suggested = suggestedPresetFile (folder, p.held.presetName);
        // The suggestion has to lead back to the very file that was listed. With a shortened name
        // the save would create a second file and leave the old one unchanged.
        EXPECT_EQ (suggested.getFullPathName(), listed[0].getFullPathName());
        setTower (TowerIndex::tempo, 140.0f);
        EXPECT_EQ (saveUserPreset (p, suggested), "SAVED  |  " + c.stem.toUpperCase() + "  |  MY PRESETS");

        EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 1);   // no temporary left
        // A third value between save and load: the 140 read back can then come only from the file,
        // not from the parameter still standing there.
        setTower (TowerIndex::tempo, 100.0f);
        ASSERT_TRUE (loadUserPreset (p, listed[0]));
        EXPECT_EQ (tower (TowerIndex::tempo), 140.0f);
        ASSERT_TRUE (listed[0].deleteFile());
    }
}

// Names the program makes from a preset name fit a file name: cut at a character boundary, no
// dot or space left at the end; and a numbered sibling keeps its number. A name typed in the
// dialog that is too long fails as any write that fails does.
TEST_F (PresetFiles, NamesTheProgramMakesFitAFileName)
{
    struct Case { const char* what; juce::String name; juce::String stem; };
    // A stem may take 250 bytes, leaving 5 for ".oska", and is never cut inside a character. "a"
    // and 124 characters of 2 bytes make 249, and one more would make 251. "abc" and 61 characters
    // of 4 bytes make 247. In the case with a space at the cut, the 250th byte is the space, which
    // is then stripped, leaving 249.
    const Case cases[] = {
        { "1-byte, more than 128 characters", repeated ("", "a", 200), repeated ("", "a", 200) },
        { "1-byte, 300 bytes", repeated ("", "a", 300), repeated ("", "a", 250) },
        { "1-byte, a space at the cut", repeated ("", "a", 249) + " b", repeated ("", "a", 249) },
        { "2-byte", repeated ("", e, 130), repeated ("", e, 125) },
        { "2-byte after 1", repeated ("a", e, 130), repeated ("a", e, 124) },
        { "3-byte", repeated ("", zh, 100), repeated ("", zh, 83) },
        { "3-byte after 1", repeated ("a", zh, 100), repeated ("a", zh, 83) },
        { "4-byte", repeated ("", smile, 100), repeated ("", smile, 62) },
        { "4-byte after 3", repeated ("abc", smile, 100), repeated ("abc", smile, 61) },
    };
    const auto folder = userPresetFolder();
    // The files are left in the folder on purpose; the numbered sibling below needs one of them.
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        EXPECT_EQ (presetFileStem (c.name), c.stem);
        const auto file = suggestedPresetFile (folder, c.name);
        EXPECT_EQ (saveUserPreset (p, file), "SAVED  |  " + c.stem.toUpperCase() + "  |  MY PRESETS");
        EXPECT_TRUE (file.existsAsFile());
    }

    // "a" and 83 characters of 3 bytes: 250 bytes, 255 with ".oska". The dialog returned it with
    // another extension, so the save takes a numbered sibling, whose stem is cut for the number.
    const auto taken = repeated ("a", zh, 83);
    // Written by the case "3-byte after 1" above.
    ASSERT_TRUE (folder.getChildFile (taken + ".oska").existsAsFile());
    EXPECT_EQ (saveUserPreset (p, folder.getChildFile (taken + ".txt")),
               "SAVED  |  " + repeated ("a", zh, 81).toUpperCase() + " (2)  |  MY PRESETS");
    // " (2)" takes 4 bytes, leaving 246 for the rest: "a" and 81 characters of 3 bytes are 244,
    // while 82 would make 247.
    EXPECT_TRUE (folder.getChildFile (repeated ("a", zh, 81) + " (2).oska").existsAsFile());

    // Typed: 256 and 257 bytes with the extension.
    const auto files = folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories);
    for (const auto& typed : { repeated ("", "a", 251), repeated ("", zh, 84) })
    {
        // A typed name is not shortened, since the sound would then land in a file the user did
        // not name. The failure reads the same as for a folder that cannot be written.
        EXPECT_EQ (saveUserPreset (p, folder.getChildFile (typed + ".oska")),
                   "NOT SAVED  |  " + folder.getFullPathName().toUpperCase() + " CANNOT BE WRITTEN");
        EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories), files);   // no temporary left
    }
}

TEST_F (PresetFiles, ListingIsSortedAndIgnoresCase)
{
    // The names cover extensions in different case, a number that must sort by value (a9 before
    // a10), two files with other endings and a directory with the right one. The directory must
    // not be listed, as it cannot be loaded.
    userFile ("b.oska", "");
    userFile ("A.OSKA", "");
    userFile ("c.Oska", "");
    userFile ("a10.oska", "");
    userFile ("a9.oska", "");
    userFile ("notes.txt", "");
    userFile ("d.oska.bak", "");
    userPresetFolder().getChildFile ("folder.oska").createDirectory();

    juce::StringArray names;
    for (const auto& f : listPresetFiles (userPresetFolder(), ".oska"))
        names.add (f.getFileName());
    EXPECT_EQ (names, juce::StringArray ({ "A.OSKA", "a9.oska", "a10.oska", "b.oska", "c.Oska" }));

    EXPECT_TRUE (listPresetFiles (morvatekPresetFolder(), ".morvatek").isEmpty());   // no folder
}

TEST_F (PresetFiles, PartialFilesFillInDefaultsAndKeepTheRouting)
{
    // The values are chosen to differ from the defaults where it counts, such as a harp gate of
    // 1.5 against 0.45 and a tempo of 150 against 120. Otherwise a value that was kept could not
    // be told from one that was reset.
    setTower (TowerIndex::instrument, 1.0f);
    setTower (TowerIndex::bells, 9.0f);
    setHarp (HarpIndex::rate, 2.0f);
    setHarp (HarpIndex::gate, 1.5f);
    setHarp (HarpIndex::tempo, 150.0f);
    setHarp (HarpIndex::channelOut, 9.0f);
    p.held.lanes.lane[1][1] = 1.0f;
    p.held.material.bells = { 40, 44 };
    const auto before = sound();

    // Tower entries only: the harp stays; the instrument and everything missing go to defaults;
    // without MATERIAL the tower material stays; a non-finite value counts as missing.
    ASSERT_TRUE (loadUserPreset (p, userFile ("Tower only.oska",
        "<TALV_OSKA><PARAM id=\"tempo\" value=\"88\"/><PARAM id=\"swing\" value=\"-inf\"/></TALV_OSKA>")));
    float defaults[kTowerParamCount];
    towerDefaults (defaults);
    EXPECT_EQ (tower (TowerIndex::tempo), 88.0f);
    EXPECT_EQ (tower (TowerIndex::instrument), defaults[TowerIndex::instrument]);
    EXPECT_EQ (tower (TowerIndex::bells), defaults[TowerIndex::bells]);
    EXPECT_NEAR (tower (TowerIndex::swing), defaults[TowerIndex::swing], 1.0e-6f);
    // Compared exactly, because harp values that the file does not mention must not be written at
    // all.
    for (int i = 0; i < kHarpParamCount; ++i)
        EXPECT_EQ (harp (i), before.harp[i]) << i;
    EXPECT_TRUE (p.held.lanes == before.held.lanes);
    EXPECT_TRUE (p.held.material == before.held.material);

    // One harp entry: the other harp values go to their defaults, the kept ones stay, and the
    // lanes come from HARP (the defaults when there is none).
    ASSERT_TRUE (loadUserPreset (p, userFile ("Some harp.oska",
        "<TALV_OSKA><X id=\"harp_rate\" value=\"11\"/><PARAM id=\"rate\" value=\"1\"/>"
        "<MATERIAL bells=\"60 64\"/></TALV_OSKA>")));
    float hDefaults[kHarpParamCount];
    harpDefaults (hDefaults);
    // The id decides, not the element's tag: the X entry counts, while a PARAM called plain "rate"
    // is not the harp's rate, whose id carries the prefix.
    EXPECT_EQ (harp (HarpIndex::rate), 11.0f);
    EXPECT_NEAR (harp (HarpIndex::gate), hDefaults[HarpIndex::gate], 1.0e-6f);
    // Tempo and output channel belong to the kept values: they survive although the file has a
    // harp entry and names neither of them.
    EXPECT_EQ (harp (HarpIndex::tempo), 150.0f);
    EXPECT_EQ (harp (HarpIndex::channelOut), 9.0f);
    // A default-constructed Material holds the default lanes, so the step changed at the start
    // must be gone.
    EXPECT_TRUE (p.held.lanes == talv::morvatek::Material());
    EXPECT_EQ (p.held.material.bells, std::vector<int> ({ 60, 64 }));
    EXPECT_EQ (p.held.presetName, "Some harp");
}

TEST_F (PresetFiles, BrokenFilesChangeNothingAndSaySo)
{
    // A factory sound as the starting point, so a load that fell back to defaults midway would
    // show.
    p.loadFactoryPreset (45);
    const auto before = sound();
    const auto undoBefore = p.undoManager.getUndoDescription();

    // The text itself has a valid root element. The file is then extended to one byte over the
    // limit, so its size is what this case tests.
    auto huge = userFile ("huge.oska", "<TALV_OSKA/>");
    std::filesystem::resize_file (huge.getFullPathName().toStdString(), (std::uintmax_t) maxUserPresetBytes + 1);

    // Written as raw data, because these bytes are not valid UTF-8 and must reach the file
    // unchanged. The size minus 1 leaves out the literal's closing zero.
    auto binary = userFile ("binary.oska", "");
    const char badUtf8[] = "\xff\xfe<TALV_OSKA/>";
    binary.replaceWithData (badUtf8, sizeof (badUtf8) - 1);

    // Each file fails in its own way: no content, no XML, another root element, a root that is not
    // closed, an entity that refers to itself, invalid bytes, too large, and a path that does not
    // exist.
    const juce::File files[] = {
        userFile ("empty.oska", ""),
        userFile ("text.oska", "tempo=120"),
        userFile ("other.oska", "<TALV_MORVATEK><PARAM id=\"tempo\" value=\"90\"/></TALV_MORVATEK>"),
        userFile ("cut.oska", "<TALV_OSKA><PARAM id=\"tempo\" value=\"90\"/>"),
        userFile ("entity.oska", "<!DOCTYPE a [<!ENTITY x \"&x;&x;\">]><TALV_OSKA presetName=\"&x;\"/>"),
        binary,
        huge,
        userPresetFolder().getChildFile ("gone.oska"),
    };
    for (const auto& f : files)
    {
        EXPECT_FALSE (loadUserPreset (p, f)) << f.getFileName();
        // Chosen from the menu, the failure is shown.
        const auto outcome = handlePresetMenuResult (p, PresetMenuIds::userBase, { f }, {});
        // The list passed to the menu holds just this file, so the first user id selects it. The
        // direct load reports failure by its return value, the menu by this text.
        EXPECT_EQ (outcome.status, "NOT A TALV OSKA PRESET") << f.getFileName();
    }
    // One comparison after the loop covers both ways of loading for every file, since a change
    // made by any of them would still be there.
    expectSameValues (sound(), before);
    EXPECT_EQ (p.held, before.held);
    // The newest undo step is still the one from before, so no failed load has added a step of
    // another name.
    EXPECT_EQ (p.undoManager.getUndoDescription(), undoBefore);
}
