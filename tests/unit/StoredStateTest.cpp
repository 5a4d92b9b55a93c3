/*
 * Saves and restores plugin state through TalvOskaProcessor and checks what survives, what is
 * clamped and what is refused. Some tests let one processor write a binary block and another read
 * it; others wrap handwritten XML in the same block layout, so that odd values reach the reader as
 * typed. A fixture supplies a temporary home and one processor, and results are read from its held
 * data, parameters, MIDI settings and undo history. The last test calls the number and list
 * helpers directly.
 */
#include "processor/TalvOskaProcessor.h"
#include "processor/MidiMap.h"
#include "content/StateText.h"
#include "processor/StepNames.h"
#include "content/FactoryList.h"
#include "support/ProcessorProbe.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>

#include <clocale>

namespace
{
    // Builds the layout JUCE uses for XML in a state block: the four bytes VC2!, a 32-bit length,
    // the UTF-8 text and one zero byte. The length counts the text alone, so the block is n + 9
    // bytes long.
    juce::MemoryBlock blockFromXml (const juce::String& xml)
    {
        juce::MemoryBlock block;
        const auto text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?> " + xml;
        const auto utf8 = text.toRawUTF8();
        const auto n = (juce::uint32) strlen (utf8);
        block.append ("VC2!", 4);
        block.append (&n, 4);
        block.append (utf8, n);
        block.append ("", 1);
        return block;
    }

    // getValue is normalised to 0..1; converting it back lets the tests compare in the parameter's
    // own units, such as a tempo of 97.5.
    float plain (juce::RangedAudioParameter* p) { return p->convertFrom0to1 (p->getValue()); }

    struct StoredState : ::testing::Test
    {
        // Members are built in this order, so the temporary home exists before the processor's
        // constructor runs and outlives its destructor.
        TempHome home;
        TalvOskaProcessor p;

        void restore (const juce::MemoryBlock& b) { p.setStateInformation (b.getData(), (int) b.getSize()); }
    };
}

TEST_F (StoredState, FreshInstanceWritesTheDocumentedForm)
{
    juce::MemoryBlock block;
    p.getStateInformation (block);
    ASSERT_GT (block.getSize(), 9u);
    EXPECT_EQ (memcmp (block.getData(), "VC2!", 4), 0);
    const auto length = juce::ByteOrder::littleEndianInt (static_cast<const char*> (block.getData()) + 4);
    EXPECT_EQ (length, block.getSize() - 9);
    EXPECT_EQ (static_cast<const char*> (block.getData())[block.getSize() - 1], 0);

    auto xml = juce::AudioProcessor::getXmlFromBinary (block.getData(), (int) block.getSize());
    ASSERT_NE (xml, nullptr);
    EXPECT_TRUE (xml->hasTagName ("TALV_OSKA"));
    EXPECT_EQ (xml->getStringAttribute ("presetName"), "INIT");
    EXPECT_EQ (xml->getStringAttribute ("factory"), "0");
    EXPECT_EQ (xml->getStringAttribute ("version"), "1.1.0");

    int params = 0;
    for (auto* c : xml->getChildWithTagNameIterator ("PARAM"))
        ++params, juce::ignoreUnused (c);
    EXPECT_EQ (params, 152);

    const auto* m = xml->getChildByName ("MATERIAL");
    ASSERT_NE (m, nullptr);
    EXPECT_EQ (m->getStringAttribute ("town"), "57 60 64|53 57 60|48 52 55|55 59 62");
    EXPECT_EQ (m->getStringAttribute ("bells"), "");
    EXPECT_EQ (m->getStringAttribute ("townFromClip"), "0");
    EXPECT_EQ (m->getStringAttribute ("cardA"), "");
    EXPECT_EQ (m->getStringAttribute ("cardLengthD"), "1");
    EXPECT_EQ (m->getStringAttribute ("ringerClipB"), "");
    EXPECT_EQ (m->getStringAttribute ("ringerClipBeatsC"), "0.0");
    EXPECT_EQ (m->getStringAttribute ("myTouch"), "");
    // getAttributeName goes by position, so this pins the order in which the first eight
    // attributes are written, not just their presence.
    const juce::StringArray order { "town", "bells", "townFromClip", "clip", "cardA", "cardLengthA", "ringerClipA", "ringerClipBeatsA" };
    for (int i = 0; i < order.size(); ++i)
        EXPECT_EQ (m->getAttributeName (i), order[i]);

    const auto* harp = xml->getChildByName ("HARP");
    ASSERT_NE (harp, nullptr);
    const char* lanes[7] = { "0.0000", "0.0000", "0.7500", "0.5000", "1.0000", "1.0000", "0.0000" };
    for (int k = 0; k < 7; ++k)
    {
        juce::StringArray expected;
        for (int s = 0; s < 32; ++s)
            expected.add (lanes[k]);
        EXPECT_EQ (harp->getStringAttribute ("lane" + juce::String (k)), expected.joinIntoString (" "));
    }

    const auto* settings = xml->getChildByName ("MIDI_SETTINGS");
    ASSERT_NE (settings, nullptr);
    EXPECT_EQ (settings->getStringAttribute ("channel"), "0");
    EXPECT_EQ (settings->getStringAttribute ("programChange"), "1");
    EXPECT_EQ (settings->getStringAttribute ("thru"), "0");
    EXPECT_EQ (settings->getStringAttribute ("outChannel"), "1");
    EXPECT_NE (xml->getChildByName ("MIDI_MAP"), nullptr);
}

TEST_F (StoredState, RoundTripIntoAFreshInstance)
{
    // Shape everything a state carries.
    p.held.presetName = "MY BELLS";
    p.held.factory = 3;
    // The empty chord in the middle has to keep its place: chordCount at the end of the test is 3,
    // not 2.
    p.held.material.town = { { 60, 64, 67 }, {}, { 62, 65 } };
    p.held.material.bells = { 48, 55, 60 };
    p.held.material.cards[1].length = 5;
    p.held.material.cards[1].step[0] = 2;
    p.held.material.cards[1].step[3] = 1;
    p.held.material.cards[1].step[9] = 1;   // beyond the length: comes back as a rest
    // Numbers are written with four decimals, so the start 1.123456 comes back as 1.1235.
    p.held.material.ringerClips[3].notes = { { 0.0, 0.5, 60, 100 }, { 1.123456, 0.25, 72, 1 } };
    p.held.material.ringerClips[3].beats = 2.0;
    p.held.material.myTouch = "PPBS";
    p.held.townFromClip = true;
    p.held.clip = "chords & \"keys\".mid";
    p.held.lanes.lane[2][5] = 0.333333f;
    p.held.lanes.lane[0][31] = 7.0f;
    p.held.harpClip = "lanes.mid";
    p.towerParams[TowerIndex::tempo]->setValueNotifyingHost (p.towerParams[TowerIndex::tempo]->convertTo0to1 (97.5f));
    p.harpParams[HarpIndex::mode]->setValueNotifyingHost (p.harpParams[HarpIndex::mode]->convertTo0to1 (12.0f));
    p.harpParams[HarpIndex::freeze]->setValueNotifyingHost (1.0f);   // a key held while saving
    p.setInputChannel (5);
    p.setProgramChange (false);
    ProcessorProbe::thru (p).store (true);
    ProcessorProbe::outChannel (p).store (9);
    p.midiMap->link[130].store (18);

    // A decimal-comma locale must not change the numbers written.
    const std::string saved = std::setlocale (LC_ALL, nullptr);
    std::setlocale (LC_ALL, "de_DE.UTF-8");
    juce::MemoryBlock block;
    p.getStateInformation (block);
    std::setlocale (LC_ALL, saved.c_str());

    TalvOskaProcessor q;
    // Gives q an undo step of its own, so that the canUndo check below shows the restore clearing
    // the history and not one that was empty from the start.
    q.undoManager.beginNewTransaction ("X");
    q.setHarpParameter (HarpIndex::octaves, 3.0f);
    q.setStateInformation (block.getData(), (int) block.getSize());

    EXPECT_EQ (q.held.presetName, "MY BELLS");
    // The index is clamped to the list on reading: 3 stays 3 with four or more entries, otherwise
    // it becomes the last index, or 0 for an empty list.
    EXPECT_EQ (q.held.factory, juce::jmin (3, juce::jmax (0, (int) factoryList().size() - 1)));
    EXPECT_EQ (q.held.material.town, p.held.material.town);
    EXPECT_EQ (q.held.material.bells, p.held.material.bells);
    EXPECT_EQ (q.held.material.cards[1].length, 5);
    EXPECT_EQ (q.held.material.cards[1].step[0], 2);
    EXPECT_EQ (q.held.material.cards[1].step[3], 1);
    EXPECT_EQ (q.held.material.cards[1].step[9], 0);
    ASSERT_EQ (q.held.material.ringerClips[3].notes.size(), 2u);
    EXPECT_DOUBLE_EQ (q.held.material.ringerClips[3].notes[1].start, 1.1235);
    EXPECT_EQ (q.held.material.ringerClips[3].notes[1].velocity, 1);
    EXPECT_EQ (q.held.material.ringerClips[3].beats, 2.0);
    EXPECT_EQ (q.held.material.myTouch, "PPBS");
    EXPECT_TRUE (q.held.townFromClip);
    EXPECT_EQ (q.held.clip, p.held.clip);
    EXPECT_FLOAT_EQ (q.held.lanes.lane[2][5], 0.3333f);
    EXPECT_EQ (q.held.lanes.lane[0][31], 7.0f);
    EXPECT_EQ (q.held.harpClip, "lanes.mid");

    for (int i = 0; i < kTowerParamCount; ++i)
        EXPECT_NEAR (plain (q.towerParams[i]), plain (p.towerParams[i]), 1e-4f) << i;
    for (int i = 0; i < kHarpParamCount; ++i)
    {
        if (i != HarpIndex::freeze)
        {
            EXPECT_NEAR (plain (q.harpParams[i]), plain (p.harpParams[i]), 1e-4f) << i;
        }
    }
    // Saved as 1 but restored as 0, which is why the loop above leaves it out; otherwise the
    // restored harp would stay frozen with no key down.
    EXPECT_EQ (plain (q.harpParams[HarpIndex::freeze]), 0.0f);

    EXPECT_EQ (q.inputChannel(), 5);
    EXPECT_FALSE (q.programChangePicksPresets());
    EXPECT_TRUE (ProcessorProbe::thru (q).load());
    EXPECT_EQ (ProcessorProbe::outChannel (q).load(), 9);
    EXPECT_EQ (q.midiMap->link[130].load(), 18);
    EXPECT_TRUE (q.midiMap->midiMapFile().existsAsFile());   // a restore rewrites the map file

    EXPECT_FALSE (q.undoManager.canUndo());
    // The restore leaves the material in a pending copy with a flag. No audio block runs in this
    // test, so the flag is still set here.
    EXPECT_TRUE (q.tower.materialPending.load());
    EXPECT_EQ (q.tower.pendingMaterial.chordCount, 3);
}

TEST_F (StoredState, ClampsAndDefaultsOnRead)
{
    const auto block = blockFromXml (
        "<TALV_OSKA presetName=\"X\" factory=\"999\">"
        "<PARAM id=\"tempo\" value=\"nan\"/><PARAM id=\"bells\" value=\"1e9\"/><PARAM id=\"colour\" value=\"-inf\"/>"
        "<MATERIAL town=\"|60 64 300||\" bells=\" 1  -5 x 70\" cardA=\"0.12a 9\" cardLengthA=\"40\""
        " cardB=\"1111\" cardC=\"11\" cardLengthC=\"0\""
        " ringerClipA=\"0:1:60:100 1:2:3 0.5:nan:200:0 inf:1e300:64:64 -3:-1:61:50\" ringerClipBeatsA=\"nan\""
        " myTouch=\"pbs xyz B\"/>"
        "<HARP lane0=\"13 1  5\" lane1=\"-3\" lane4=\" \" lane5=\"nan 0.5\""
        " lane6=\"1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 5 5 5 5 5 5 5 5\"/>"
        "<MIDI_SETTINGS channel=\"20\" outChannel=\"0\"/>"
        "</TALV_OSKA>");
    restore (block);

    EXPECT_EQ (p.held.presetName, "X");
    EXPECT_EQ (p.held.factory, juce::jmax (0, (int) factoryList().size() - 1));
    EXPECT_EQ (plain (p.towerParams[TowerIndex::tempo]), 112.0f);
    EXPECT_EQ (plain (p.towerParams[TowerIndex::bells]), 8.0f);
    EXPECT_NEAR (plain (p.towerParams[TowerIndex::colour]), 0.25f, 1e-4f);

    const auto& m = p.held.material;
    // Splitting at | keeps empty pieces: "|60 64 300||" gives an empty chord, the notes, and two
    // more empty chords. Notes stay in 0..127, so 300 becomes 127.
    ASSERT_EQ (m.town.size(), 4u);
    EXPECT_TRUE (m.town[0].empty());
    EXPECT_EQ (m.town[1], (std::vector<int> { 60, 64, 127 }));
    // Runs of spaces add no entries, but a word that is no number does, as 0: 1, -5, x, 70 reads
    // as 1, 0, 0, 70.
    EXPECT_EQ (m.bells, (std::vector<int> { 1, 0, 0, 70 }));

    EXPECT_EQ (m.cards[0].length, 32);
    // One character is one step. '0' and the characters below it in ASCII, here '.' and the space,
    // give 0; '1' gives 1; '2' and those above it, here '9' and 'a', give 2.
    const uint8_t cardA[7] = { 0, 0, 1, 2, 2, 0, 2 };
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ (m.cards[0].step[i], cardA[i]) << i;
    EXPECT_EQ (m.cards[1].length, 4);
    EXPECT_EQ (m.cards[2].length, 1);

    const auto& notes = m.ringerClips[0].notes;
    // Five entries go in and four notes come out: "1:2:3" has three fields instead of four and is
    // skipped, so later notes move up one index.
    ASSERT_EQ (notes.size(), 4u);
    EXPECT_EQ (notes[1].note, 127);
    EXPECT_EQ (notes[1].velocity, 1);
    EXPECT_EQ (notes[1].length, 0.25);   // a non-finite length reads as missing
    EXPECT_EQ (notes[2].start, 0.0);
    EXPECT_LE (notes[2].length, 4096.0);
    EXPECT_EQ (notes[3].start, 0.0);     // starts are never negative
    EXPECT_GT (notes[3].length, 0.0);    // lengths are always positive
    EXPECT_EQ (m.ringerClips[0].beats, 0.0);
    EXPECT_EQ (m.myTouch, "PBSB");

    const auto& lanes = p.held.lanes.lane;
    // Lanes are split at single spaces, unlike note lists: "13 1  5" has an empty third entry, so
    // 5 lands on step 3. Out-of-range values are clamped, 13 to 12 and, in lane 1, -3 to -2.
    EXPECT_EQ (lanes[0][0], 12.0f);
    EXPECT_EQ (lanes[0][1], 1.0f);
    EXPECT_EQ (lanes[0][2], 0.0f);
    EXPECT_EQ (lanes[0][3], 5.0f);
    EXPECT_EQ (lanes[0][4], 0.0f);
    EXPECT_EQ (lanes[1][0], -2.0f);
    // Blank and nan entries take the value a fresh instance has in that lane: 1 in lanes 4 and 5,
    // 0 in lane 0.
    EXPECT_EQ (lanes[4][0], 1.0f);
    EXPECT_EQ (lanes[5][0], 1.0f);
    EXPECT_EQ (lanes[5][1], 0.5f);
    // Lane 6 lists 40 values; the 5s after the first 32 are ignored.
    EXPECT_EQ (lanes[6][31], 1.0f);

    EXPECT_EQ (p.inputChannel(), 16);
    EXPECT_EQ (ProcessorProbe::outChannel (p).load(), 1);
    EXPECT_TRUE (p.programChangePicksPresets());
}

TEST_F (StoredState, BadBlocksChangeNothingAndForeignRootsOnlyMidi)
{
    p.held.presetName = "KEEP";
    p.setInputChannel (4);
    juce::MemoryBlock good;
    p.getStateInformation (good);

    const char garbage[] = "VC2!\x05\0\0\0<not";
    juce::MemoryBlock zeroLength ("VC2!\0\0\0\0\0", 9);
    juce::MemoryBlock wrongMagic = good;
    static_cast<char*> (wrongMagic.getData())[0] = 'X';
    // Keeps the 8-byte header and 32 bytes of text, while the length field still names the full
    // text.
    juce::MemoryBlock truncated (good.getData(), 40);
    const juce::MemoryBlock doctype = blockFromXml (
        "<!DOCTYPE x [<!ENTITY e SYSTEM \"file:///etc/passwd\">]><TALV_OSKA presetName=\"&e;\"/>");

    const juce::MemoryBlock* bad[] = { &zeroLength, &wrongMagic, &truncated, &doctype };
    for (const auto* b : bad)
    {
        restore (*b);
        EXPECT_EQ (p.held.presetName, "KEEP");
        EXPECT_EQ (p.inputChannel(), 4);
    }
    p.setStateInformation (garbage, (int) sizeof (garbage));
    p.setStateInformation (nullptr, 100);
    p.setStateInformation (good.getData(), 5);
    EXPECT_EQ (p.held.presetName, "KEEP");

    // Another product's tree: parameters, held and history stay; MIDI settings and links move.
    p.undoManager.beginNewTransaction (stepName ("EDIT"));
    p.setHarpParameter (HarpIndex::octaves, 4.0f);
    p.flushParameterState();
    restore (blockFromXml ("<OTHER presetName=\"NO\"><MIDI_MAP><LINK channel=\"1\" cc=\"20\" action=\"3\"/></MIDI_MAP></OTHER>"));
    EXPECT_EQ (p.held.presetName, "KEEP");
    EXPECT_EQ (plain (p.harpParams[HarpIndex::octaves]), 4.0f);
    EXPECT_TRUE (p.undoManager.canUndo());
    // The block has no MIDI_SETTINGS, so the channel goes from 4 back to 0, the value a fresh
    // instance writes.
    EXPECT_EQ (p.inputChannel(), 0);
    EXPECT_EQ (p.midiMap->link[20].load(), midiActionBase + 3 + 1);
}

// setLaneStep opens a gesture by filling laneEditStart. If the restore kept it, the later commit
// would add an undo step that starts from lanes the restore has already replaced.
TEST_F (StoredState, RestoreDropsAStaleLaneGesture)
{
    p.setLaneStep (2, 0, 0.1f);
    ASSERT_TRUE (p.laneEditStart.has_value());
    juce::MemoryBlock block;
    TalvOskaProcessor other;
    other.getStateInformation (block);
    restore (block);
    EXPECT_FALSE (p.laneEditStart.has_value());
    p.commitLaneEdit ("LANE");
    EXPECT_FALSE (p.undoManager.canUndo());
}

TEST (StateText, NumbersAndLists)
{
    EXPECT_EQ (fixed4 (0.75), "0.7500");
    EXPECT_EQ (fixed4 (1.23456), "1.2346");
    EXPECT_EQ (fixed4 (-0.5), "-0.5000");
    // A small negative that rounds to zero must lose its minus sign too.
    EXPECT_EQ (fixed4 (-0.00001), "0.0000");
    EXPECT_EQ (fixed4 (12.0), "12.0000");
    EXPECT_EQ (joinInts ({}), "");
    EXPECT_EQ (joinInts ({ 60, -1, 7 }), "60 -1 7");
    // Leading digits count, so 7x is 7, while joinInts above writes its numbers unclamped, -1
    // included.
    EXPECT_EQ (parseNoteList ("60  64 abc -3 7x 300"), (std::vector<int> { 60, 64, 0, 0, 7, 127 }));
    EXPECT_TRUE (parseNoteList ("").empty());
}
