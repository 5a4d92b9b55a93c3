/*
 * Exercises MidiMap, which ties a MIDI channel and controller to a numbered target, either a
 * parameter or an action. Links are planted straight into the map's slots or read from a tree,
 * then checked through currentLinks, through the saved file, or by loading that file into a second
 * map. Parameter targets are indexes into the list given to the map, tower parameters first and
 * harp parameters after them; actions start at 100000. Reading a MIDI_MAP tree replaces the whole
 * map, and its second argument decides whether the file is saved as well.
 */
#include "processor/MidiMap.h"
#include "processor/ParameterTables.h"
#include "content/SafeXml.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

// The 152 parameters with the ids the processor gives them, in table order.
struct TestParams
{
    // The order fixes the target numbers: a parameter's place in the list is its target. The harp
    // ones follow the tower's, so harp_mode is 83 and the last, harp_clockOut, is 151.
    TestParams()
    {
        for (const auto& s : towerSpecs())
            add (s.id, s.name);
        for (const auto& s : harpSpecs())
            add ("harp_" + s.id, "HARP " + s.name);
    }

    void add (const juce::String& id, const juce::String& name)
    {
        // The list borrows the pointer. It stays good when the owning vector grows, since only the
        // unique_ptr moves and not the parameter.
        owned.push_back (std::make_unique<juce::AudioParameterFloat> (juce::ParameterID { id, 1 }, name, 0.0f, 1.0f, 0.0f));
        list.push_back (owned.back().get());
    }

    std::vector<std::unique_ptr<juce::AudioParameterFloat>> owned;
    std::vector<juce::RangedAudioParameter*> list;
};

// Needed by the comparisons of whole link vectors below.
static bool operator== (const MidiLink& a, const MidiLink& b)
{
    return a.channel == b.channel && a.cc == b.cc && a.target == b.target;
}

// GoogleTest calls this to print a link when a comparison fails; otherwise it would show raw
// bytes.
static void PrintTo (const MidiLink& l, std::ostream* os)
{
    *os << "{ch " << l.channel << ", cc " << l.cc << ", target " << l.target << "}";
}

static void setLink (MidiMap& map, int channel, int cc, int target)
{
    // Each channel has 128 slots, so channel 3, controller 7 is slot 2 * 128 + 7 = 263. The target
    // is stored plus one, which leaves 0 to mean no link. Nothing is range-checked here: channel
    // must be 1 to 16 and cc 0 to 127.
    map.link[(channel - 1) * 128 + cc].store (target + 1);
}

// Loads the map file as the processor does when it is built.
static void loadFile (MidiMap& map)
{
    // A file that is refused gives no XML, and the map is then left as it was rather than cleared.
    if (auto xml = readXmlFileSafely (map.midiMapFile(), MidiMap::fileSchema()))
        map.readMidiMap (juce::ValueTree::fromXml (*xml), false);
}

class MidiMapTest : public ::testing::Test
{
protected:
    // Members are built in this order and destroyed in reverse: the temporary home is there before
    // the map and outlasts it, and so do the parameters whose pointers the map is given.
    TempHome home;
    TestParams params;
    MidiMap map { params.list, "TALV OSKA" };
};

TEST_F (MidiMapTest, StartsEmptyAndUnarmed)
{
    EXPECT_EQ (map.params.size(), (size_t) kParamCount);
    EXPECT_TRUE (map.currentLinks().empty());
    // None is -1 here because 0 is a real target, KEY, just as action 0 is RANDOM.
    EXPECT_EQ (map.learnTarget.load(), -1);
    EXPECT_EQ (map.lastLearned.load(), 0);
    EXPECT_EQ (map.pendingAction.load(), -1);
    EXPECT_EQ (map.pendingProgram.load(), -1);
    for (auto v : map.lastValue)
        ASSERT_EQ (v, 0);
}

TEST_F (MidiMapTest, FileIsWrittenByteForByteAndReadsBack)
{
    EXPECT_EQ (map.midiMapFile(),
               home.dir().getChildFile ("Music/Quenlaw/TALV OSKA/MIDI Map.xml"));

    // Set out of slot order: the file lists them by channel, then controller.
    setLink (map, 16, 127, kParamCount - 1);                          // the last harp parameter
    setLink (map, 1, 20, midiActionBase + MidiAction::bob);
    setLink (map, 1, 0, TowerIndex::key);
    setLink (map, 3, 7, kTowerParamCount + HarpIndex::mode);
    setLink (map, 2, 1, 500);                                         // names nothing: written bare
    map.saveMidiMap();

    const char* expected =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
        "\r\n"
        "<MIDI_MAP>\r\n"
        "  <LINK channel=\"1\" cc=\"0\" param=\"key\"/>\r\n"
        "  <LINK channel=\"1\" cc=\"20\" action=\"3\"/>\r\n"
        "  <LINK channel=\"2\" cc=\"1\"/>\r\n"
        "  <LINK channel=\"3\" cc=\"7\" param=\"harp_mode\"/>\r\n"
        "  <LINK channel=\"16\" cc=\"127\" param=\"harp_clockOut\"/>\r\n"
        "</MIDI_MAP>\r\n";

    juce::MemoryBlock bytes;
    ASSERT_TRUE (map.midiMapFile().loadFileAsData (bytes));
    EXPECT_EQ (bytes.toString(), juce::String (expected));

    // The entry without a target is dropped on reading; the rest come back in the same slots.
    MidiMap fresh (params.list, "TALV OSKA");
    loadFile (fresh);
    // In slot order: key is parameter 0, action 3 is 100000 + 3, harp_mode is 83 and harp_clockOut
    // is 151.
    const std::vector<MidiLink> back { { 1, 0, 0 }, { 1, 20, 100003 }, { 3, 7, 83 }, { 16, 127, 151 } };
    EXPECT_EQ (fresh.currentLinks(), back);
}

TEST_F (MidiMapTest, EmptyMapWritesAnEmptyElement)
{
    map.saveMidiMap();

    juce::MemoryBlock bytes;
    ASSERT_TRUE (map.midiMapFile().loadFileAsData (bytes));
    EXPECT_EQ (bytes.toString(),
               juce::String ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<MIDI_MAP/>\r\n"));
}

TEST_F (MidiMapTest, MapEntriesAreReadWithClampsAndSkips)
{
    struct Case
    {
        const char* what;
        const char* entries;              // the children of MIDI_MAP
        // Listed by channel, then controller, the order in which currentLinks returns them.
        std::vector<MidiLink> expected;
    };


    // An action's target is 100000 plus its number. So -99999 gives 1, a real parameter, and is
    // kept; -1 gives 99999, between the parameters and the actions, and is dropped. 2147383646
    // gives 2147483646, the largest target that still fits an int once the slot adds one.
    // 4294967296 is 2 to the 32nd and must not wrap round to action 0. Channels are held to 1 to
    // 16 and controllers to 0 to 127, after any fraction is cut off.
    const Case cases[] = {
        { "channel and controller clamped", R"(<LINK channel="0" cc="200" param="key"/>)", { { 1, 127, 0 } } },
        { "channel above 16", R"(<LINK channel="17" cc="-5" param="key"/>)", { { 16, 0, 0 } } },
        { "absent channel and controller", R"(<LINK param="bells"/>)", { { 1, 0, TowerIndex::bells } } },
        { "leading decimal number", R"(<LINK channel=" 5.9x" cc="12abc" param="key"/>)", { { 5, 12, 0 } } },
        { "no number reads as 0", R"(<LINK channel="abc" cc="" param="key"/>)", { { 1, 0, 0 } } },
        { "harp id", R"(<LINK channel="2" cc="3" param="harp_mode"/>)", { { 2, 3, 83 } } },
        { "id in capitals", R"(<LINK channel="2" cc="3" param="HARP_MODE"/>)", {} },
        { "unknown id", R"(<LINK channel="2" cc="3" param="nothing"/>)", {} },
        { "neither param nor action", R"(<LINK channel="2" cc="3"/>)", {} },
        { "action wins over param", R"(<LINK cc="9" param="key" action="4"/>)", { { 1, 9, 100004 } } },
        { "unknown action kept", R"(<LINK cc="9" action="7"/>)", { { 1, 9, 100007 } } },
        { "action reaching a parameter", R"(<LINK cc="9" action="-99999"/>)", { { 1, 9, 1 } } },
        { "action below any target", R"(<LINK cc="9" action="-100001"/>)", {} },
        { "action between the parameters and the actions", R"(<LINK cc="9" action="-1"/>)", {} },
        { "action past int", R"(<LINK cc="9" action="4294967296"/>)", {} },
        { "action far past int", R"(<LINK cc="9" action="99999999999999999999999999"/>)", {} },
        { "action at the last storable target", R"(<LINK cc="9" action="2147383646"/>)", { { 1, 9, 2147483646 } } },
        { "huge channel and controller", R"(<LINK channel="99999999999999999999" cc="-99999999999999999999" param="key"/>)",
          { { 16, 0, 0 } } },
        { "non-finite action", R"(<LINK cc="9" action="nan"/>)", {} },
        { "non-finite action, signed", R"(<LINK cc="9" action=" -Infinity"/>)", {} },
        { "non-finite channel and controller", R"(<LINK channel="inf" cc="NaN" param="key"/>)", { { 1, 0, 0 } } },
        { "same slot twice: the later wins",
          R"(<LINK channel="4" cc="4" param="key"/><LINK channel="4" cc="4" action="0"/>)", { { 4, 4, 100000 } } },
        { "one target on two slots",
          R"(<LINK channel="1" cc="1" param="key"/><LINK channel="1" cc="2" param="key"/>)", { { 1, 1, 0 }, { 1, 2, 0 } } },
        { "other child types are read too", R"(<FOO channel="2" cc="2" param="key"/>)", { { 2, 2, 0 } } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        auto xml = parseXmlSafely (juce::String ("<MIDI_MAP>") + c.entries + "</MIDI_MAP>", MidiMap::fileSchema());
        // Each case has to parse, or an expected empty map would pass without the entries having
        // been read.
        ASSERT_NE (xml, nullptr);

        setLink (map, 8, 8, 5);   // cleared by every read of a MIDI_MAP tree
        map.readMidiMap (juce::ValueTree::fromXml (*xml), false);
        EXPECT_EQ (map.currentLinks(), c.expected);
    }

    EXPECT_FALSE (map.midiMapFile().exists());   // reading without save writes nothing
}

TEST_F (MidiMapTest, NonFiniteNumbersInAnInMemoryTreeAreIgnored)
{
    // A tree built in memory holds real doubles, integers and booleans, so these values reach the
    // reader without passing through text.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();

    juce::ValueTree tree ("MIDI_MAP");
    tree.appendChild (juce::ValueTree ("LINK", { { "channel", nan }, { "cc", -inf }, { "param", "key" } }), nullptr);
    tree.appendChild (juce::ValueTree ("LINK", { { "channel", 3.0 }, { "cc", inf }, { "action", inf } }), nullptr);
    tree.appendChild (juce::ValueTree ("LINK", { { "channel", 1.0e300 }, { "cc", 5.7 }, { "action", 1.0e300 } }), nullptr);
    // Channel 2 to the 40th is clamped to 16, true counts as controller 1, and action 2 becomes
    // 100002. The two entries above it vanish because their actions are infinite or far out of
    // range.
    tree.appendChild (juce::ValueTree ("LINK", { { "channel", (juce::int64) 1 << 40 }, { "cc", true }, { "action", 2 } }), nullptr);

    map.readMidiMap (tree, false);
    const std::vector<MidiLink> expected { { 1, 0, 0 }, { 16, 1, 100002 } };
    EXPECT_EQ (map.currentLinks(), expected);
}

TEST_F (MidiMapTest, WrongTreeChangesNothingAndSavesNothing)
{
    setLink (map, 2, 2, 7);
    // Saving is asked for both times, yet no file may appear: the tree's type is checked before
    // anything is cleared or written.
    map.readMidiMap (juce::ValueTree ("TALV_OSKA"), true);
    map.readMidiMap (juce::ValueTree(), true);

    const std::vector<MidiLink> kept { { 2, 2, 7 } };
    EXPECT_EQ (map.currentLinks(), kept);
    EXPECT_FALSE (map.midiMapFile().exists());
}

TEST_F (MidiMapTest, ReadingWithSaveRewritesTheFile)
{
    setLink (map, 1, 1, 1);
    map.saveMidiMap();

    // A restored state with an empty map clears the links and the file.
    map.readMidiMap (juce::ValueTree ("MIDI_MAP"), true);
    EXPECT_TRUE (map.currentLinks().empty());

    MidiMap fresh (params.list, "TALV OSKA");
    // This planted link shows that the file really was loaded. A refused file would leave it in
    // place, while a valid empty map clears it.
    setLink (fresh, 9, 9, 9);
    loadFile (fresh);
    EXPECT_TRUE (fresh.currentLinks().empty());
    EXPECT_EQ (map.midiMapFile().loadFileAsString(),
               "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<MIDI_MAP/>\r\n");
}

TEST_F (MidiMapTest, AbsentParametersAreNeitherWrittenNorFound)
{
    std::vector<juce::RangedAudioParameter*> partial (params.list);
    // Only the copy gets the gap; the fixture's own list stays complete.
    partial[TowerIndex::bells] = nullptr;
    MidiMap sparse (partial, "TALV OSKA");

    setLink (sparse, 1, 1, TowerIndex::bells);
    const auto tree = sparse.writeMidiMap();
    ASSERT_EQ (tree.getNumChildren(), 1);
    // With neither attribute the entry names no target, so a later read would skip it.
    EXPECT_FALSE (tree.getChild (0).hasProperty ("param"));
    EXPECT_FALSE (tree.getChild (0).hasProperty ("action"));

    auto xml = parseXmlSafely (R"(<MIDI_MAP><LINK cc="1" param="bells"/><LINK cc="2" param="low"/></MIDI_MAP>)", MidiMap::fileSchema());
    ASSERT_NE (xml, nullptr);
    sparse.readMidiMap (juce::ValueTree::fromXml (*xml), false);
    // The bells entry finds no parameter to match. The gap does not shift the others: low is still
    // found under its own table index.
    const std::vector<MidiLink> found { { 1, 2, TowerIndex::low } };
    EXPECT_EQ (sparse.currentLinks(), found);
}

TEST_F (MidiMapTest, BadMapFilesGiveAnEmptyMap)
{
    const auto file = map.midiMapFile();
    const juce::String good = R"(<MIDI_MAP><LINK channel="1" cc="1" param="key"/></MIDI_MAP>)";

    // Under the size cap, yet deep enough to overflow the stack of JUCE's recursive parser.
    const auto nested = "<MIDI_MAP>" + juce::String::repeatedString ("<a>", 300000);
    // The text is 10 + 300000 * 3 = 900010 characters. Should the cap ever fall below that, the
    // file would be refused for its size and the case would no longer test depth.
    ASSERT_LT (nested.length(), MidiMap::maxFileBytes);

    juce::String oversized = good;
    // The padding sits in a comment, so size is the only thing wrong with this otherwise valid
    // map.
    oversized << "<!--" << juce::String::repeatedString ("x", (int) MidiMap::maxFileBytes) << "-->";

    const auto secret = home.dir().getChildFile ("secret.txt");
    // Gives the external entity below an existing file to point at.
    secret.replaceWithText ("param=\"key\"");

    struct Case
    {
        const char* what;
        juce::String text;
    };
    // Several of these would yield a link if read leniently. The truncated text loses only the end
    // of its closing tag, after a complete LINK, and the entity in the last case stands for key, a
    // valid id.
    const Case cases[] = {
        { "empty", "" },
        { "not xml", "MIDI MAP" },
        { "truncated", good.substring (0, good.length() - 6) },
        { "wrong root", R"(<TALV_OSKA><LINK channel="1" cc="1" param="key"/></TALV_OSKA>)" },
        { "oversized", oversized },
        { "deeply nested", nested },
        { "external entity",
          "<?xml version=\"1.0\"?><!DOCTYPE MIDI_MAP [<!ENTITY s SYSTEM \"" + secret.getFullPathName()
              + "\">]><MIDI_MAP><LINK cc=\"1\" param=\"&s;\"/></MIDI_MAP>" },
        { "entity expansion",
          R"(<!DOCTYPE MIDI_MAP [<!ENTITY a "key"><!ENTITY b "&a;&a;">]><MIDI_MAP><LINK param="&a;"/></MIDI_MAP>)" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        ASSERT_TRUE (file.getParentDirectory().createDirectory().wasOk());
        ASSERT_TRUE (file.replaceWithText (c.text));

        // A new map for each case, so no link can carry over from the one before.
        MidiMap fresh (params.list, "TALV OSKA");
        loadFile (fresh);
        EXPECT_TRUE (fresh.currentLinks().empty());
    }

    // Not valid UTF-8.
    {
        const char bytes[] = "<MIDI_MAP><LINK cc=\"1\" param=\"\xff\xfe\"/></MIDI_MAP>";
        // Written as data to keep the bytes exactly as they are; 0xFF and 0xFE never occur in
        // UTF-8. The minus one leaves out the literal's terminating zero.
        ASSERT_TRUE (file.replaceWithData (bytes, sizeof (bytes) - 1));
        MidiMap fresh (params.list, "TALV OSKA");
        loadFile (fresh);
        EXPECT_TRUE (fresh.currentLinks().empty());
    }

    // A folder where the file should be, and no file at all.
    ASSERT_TRUE (file.deleteFile());
    {
        MidiMap fresh (params.list, "TALV OSKA");
        loadFile (fresh);
        EXPECT_TRUE (fresh.currentLinks().empty());
    }
    // The map file's own path now names a folder, so the path exists but cannot be read as a file.
    ASSERT_TRUE (file.createDirectory().wasOk());
    {
        MidiMap fresh (params.list, "TALV OSKA");
        loadFile (fresh);
        EXPECT_TRUE (fresh.currentLinks().empty());
    }

    // The same path with a sound file does load, so the cases above failed for their own reason.
    ASSERT_TRUE (file.deleteRecursively());
    ASSERT_TRUE (file.replaceWithText (good));
    MidiMap fresh (params.list, "TALV OSKA");
    loadFile (fresh);
    EXPECT_EQ (fresh.currentLinks().size(), 1u);
}

TEST_F (MidiMapTest, SaveWithoutAFolderKeepsTheLinks)
{
    // "Quenlaw" is a file, so the product folder cannot be made.
    const auto maker = home.dir().getChildFile ("Music/Quenlaw");
    ASSERT_TRUE (maker.getParentDirectory().createDirectory().wasOk());
    ASSERT_TRUE (maker.replaceWithText ("in the way"));

    setLink (map, 1, 1, 1);
    // The save has to fail quietly: the links stay in memory, and the file standing in the
    // folder's place is not overwritten.
    map.saveMidiMap();

    EXPECT_FALSE (map.midiMapFile().exists());
    EXPECT_EQ (map.currentLinks().size(), 1u);
    EXPECT_EQ (maker.loadFileAsString(), "in the way");
}

TEST (MidiTargetName, NamesEveryKindOfTarget)
{
    struct Case
    {
        int target;
        const char* name;
    };
    // Names exist for 0 to 151 and for 100000 to 100004; all else gives an empty string, including
    // 100005, although reading a map keeps an unknown action. The smallest int is here because
    // taking 100000 from it before checking the range would overflow.
    const Case cases[] = {
        { 0, "KEY" },
        { 82, "INSTRUMENT" },
        { 83, "HARP MODE" },
        { 83 + HarpIndex::octDir, "HARP OCTAVE DIRECTION" },
        { 151, "HARP CLOCK OUT" },
        { 100000, "RANDOM" },
        { 100001, "NEXT PRESET" },
        { 100002, "PREVIOUS PRESET" },
        { 100003, "BOB" },
        { 100004, "SINGLE" },
        { -1, "" },
        { 152, "" },
        { 99999, "" },
        { 100005, "" },
        { std::numeric_limits<int>::min(), "" },
        { std::numeric_limits<int>::max(), "" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (midiTargetName (c.target), juce::String (c.name)) << "target " << c.target;
}
