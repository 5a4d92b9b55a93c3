/*
 * Runs preset loading against a real processor: factory entries by index or as host programs, a
 * program change picked up by the timer callback, and imported .morvatek files. Most tests put a
 * recognisable sound in place with makeOwnSound, copy the parameter values and p.held, load, and
 * compare with values built from the preset tables. The undo tests then take back one step and
 * expect those copies again. Held data falls into a tower side (material, clip, townFromClip) and
 * a harp side (lanes, harpClip), and a load is checked for leaving the other side alone.
 */
#include "processor/TalvOskaProcessor.h"
#include "processor/MidiMap.h"
#include "processor/StepNames.h"
#include "content/FactoryList.h"
#include "content/HarpPresets.h"
#include "content/PresetFiles.h"
#include "content/PresetValues.h"
#include "content/TowerPresets.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>

namespace
{
    // Index in the factory list of the first entry matching the test.
    template <typename Pred>
    int findEntry (Pred&& pred)
    {
        const auto& list = factoryList();
        for (size_t i = 0; i < list.size(); ++i)
            if (pred (list[i]))
                return (int) i;
        // No match gives -1, which the callers' ASSERT_GT (index, 0) catches before the value is
        // cast to size_t and used as an index.
        return -1;
    }

    struct PresetLoading : ::testing::Test
    {
        // Members are built in declaration order and destroyed in reverse, so the home is there
        // before the processor is constructed and outlives it. Keep this order.
        TempHome home;
        TalvOskaProcessor p;

        // With the timer stopped, nothing changes the processor between two lines of a test. A
        // test that needs the callback calls it by hand.
        void SetUp() override { p.stopTimer(); }

        // getValue is the host's 0 to 1 value, so it is converted back to the units that the specs
        // and preset tables use.
        float tower (int i) const { return p.towerParams[i]->convertFrom0to1 (p.towerParams[i]->getValue()); }
        float harp (int i) const { return p.harpParams[i]->convertFrom0to1 (p.harpParams[i]->getValue()); }

        static bool near (float actual, float expected, const ParamSpec& spec)
        {
            // The tolerance grows with the parameter's range, because a value passes through the 0
            // to 1 form and back: a range of 0 to 100 allows about 0.01. The small constant keeps
            // some slack for very narrow ranges. A NaN fails, as every comparison with it is
            // false.
            return std::abs (actual - expected) <= 1.0e-4f * (spec.max - spec.min) + 1.0e-6f;
        }

        // Every tower / harp value as expected, naming the first that is not.
        void expectTower (const float* expected)
        {
            // ASSERT_TRUE leaves only this helper at the first mismatch. The calling test is
            // marked as failed but carries on with its next line.
            for (int i = 0; i < kTowerParamCount; ++i)
                ASSERT_TRUE (near (tower (i), expected[i], towerSpecs()[(size_t) i]))
                    << towerSpecs()[(size_t) i].id << " " << tower (i) << " != " << expected[i];
        }

        void expectHarp (const float* expected)
        {
            for (int i = 0; i < kHarpParamCount; ++i)
            {
                // Momentary parameters are left out of the comparison, so whatever the expected
                // array holds for them has no effect.
                if (harpSpecs()[(size_t) i].kind == ParamKind::momentary)
                    continue;
                ASSERT_TRUE (near (harp (i), expected[i], harpSpecs()[(size_t) i]))
                    << harpSpecs()[(size_t) i].id << " " << harp (i) << " != " << expected[i];
            }
        }

        void setInstrument (int instrument)
        {
            // Goes through the host notification, as an automated change would, and so needs the
            // normalised value.
            auto* param = p.towerParams[TowerIndex::instrument];
            param->setValueNotifyingHost (param->convertTo0to1 ((float) instrument));
        }

        // A sound that is nobody's preset: odd parameters, kept harp values off their defaults,
        // own lanes, material and names; recorded as one step of its own.
        void makeOwnSound()
        {
            // The copy must be taken before anything changes: addHeldStep gets it at the end as
            // the state to return to. The transaction is opened before the parameters are applied,
            // so that both kinds of change land in the one step named OWN.
            const auto before = p.held;
            p.undoManager.beginNewTransaction (stepName ("OWN"));
            // Both arrays are filled with the current values first, so the entries not set below
            // are applied back unchanged.
            float t[kTowerParamCount], h[kHarpParamCount];
            p.currentTowerValues (t);
            p.currentHarpValues (h);
            t[TowerIndex::bells] = 9.0f;
            t[TowerIndex::tempo] = 97.0f;
            // The rate is not in keptValues, so a harp load has to replace it. The nine values
            // from hold to clockOut are the kept ones and must match that table number for number.
            h[HarpIndex::rate] = 2.0f;
            h[HarpIndex::hold] = 1.0f;
            h[HarpIndex::tempo] = 141.0f;
            h[HarpIndex::run] = 1.0f;
            h[HarpIndex::channelIn] = 5.0f;
            h[HarpIndex::channelOut] = 7.0f;
            h[HarpIndex::lowKey] = 30.0f;
            h[HarpIndex::highKey] = 90.0f;
            h[HarpIndex::thru] = 1.0f;
            h[HarpIndex::clockOut] = 1.0f;
            p.applyTowerValues (t);
            p.applyHarpValues (h);
            // These writes go straight into held and are not recorded by themselves. Each side
            // gets its own marks, town.mid for the tower and lanes.mid for the harp, so a test can
            // tell which side a load replaced.
            p.held.presetName = "OWN";
            p.held.material.town = { { 50, 53, 57 } };
            p.held.townFromClip = true;
            p.held.clip = "town.mid";
            p.held.lanes.lane[0][3] = 5.0f;
            p.held.harpClip = "lanes.mid";
            p.addHeldStep (before);
        }

        juce::File writeFile (const juce::String& name, const juce::String& text)
        {
            auto f = home.dir().getChildFile (name);
            f.replaceWithText (text);
            return f;
        }
    };

    // Pairs of harp index and value, mirroring makeOwnSound. The tests lay them over a preset's
    // values or the defaults to get what a harp load should leave. The index is stored as a float
    // and cast back, which is exact for numbers this small.
    const float keptValues[][2] = {
        { HarpIndex::hold, 1.0f }, { HarpIndex::tempo, 141.0f }, { HarpIndex::run, 1.0f },
        { HarpIndex::channelIn, 5.0f }, { HarpIndex::channelOut, 7.0f }, { HarpIndex::lowKey, 30.0f },
        { HarpIndex::highKey, 90.0f }, { HarpIndex::thru, 1.0f }, { HarpIndex::clockOut, 1.0f }
    };
}

TEST_F (PresetLoading, TowerPresetIsOneStepThatUndoesWhole)
{
    makeOwnSound();
    // Asking for an index above 0 passes over tower preset 0, the one INIT loads, which has rules
    // of its own.
    const int index = findEntry ([] (const FactoryEntry& e) { return e.towerIndex > 0; });
    ASSERT_GT (index, 0);
    const auto& entry = factoryList()[(size_t) index];
    const auto& preset = towerPresets()[(size_t) entry.towerIndex];

    // A change the host made just before the load, not yet written into the history.
    auto* swing = p.towerParams[TowerIndex::swing];
    // The copies below are taken after this change. One undo must therefore come back to 0.33 and
    // show OWN as the next step: the pending change is neither lost with the load nor listed under
    // another name.
    swing->setValueNotifyingHost (swing->convertTo0to1 (0.33f));

    float ownTower[kTowerParamCount], ownHarp[kHarpParamCount];
    p.currentTowerValues (ownTower);
    p.currentHarpValues (ownHarp);
    const Held own = p.held;

    p.loadFactoryPreset (index);

    float expected[kTowerParamCount];
    std::copy (preset.values, preset.values + kTowerParamCount, expected);
    // The instrument does not come from the preset's table. It follows the rules listed in
    // InstrumentAfterALoad, where a tower entry loaded at 0 stays at 0.
    expected[TowerIndex::instrument] = 0.0f;
    expectTower (expected);
    expectHarp (ownHarp);   // the harp is no part of a tower preset
    EXPECT_TRUE (p.held.material == preset.material);
    // The tower side of held is replaced and its clip marks are cleared, while the lanes and
    // harpClip must still be the ones from makeOwnSound.
    EXPECT_FALSE (p.held.townFromClip);
    EXPECT_TRUE (p.held.clip.isEmpty());
    EXPECT_TRUE (p.held.lanes == own.lanes);
    EXPECT_EQ (p.held.harpClip, own.harpClip);
    EXPECT_EQ (p.held.presetName, entry.name);
    EXPECT_EQ (p.getCurrentProgram(), index);
    EXPECT_EQ (stepLabel (p.undoManager.getUndoDescription()), "PRESET  " + entry.name);

    // A single undo has to bring back parameters and held data together. If the load were split
    // over two transactions, one of the comparisons below would fail.
    p.undoStep();
    expectTower (ownTower);
    expectHarp (ownHarp);
    EXPECT_EQ (p.held, own);
    EXPECT_EQ (stepLabel (p.undoManager.getUndoDescription()), "OWN");
}

TEST_F (PresetLoading, HarpPresetKeepsTheRoutingAndTheTower)
{
    makeOwnSound();
    const int index = findEntry ([] (const FactoryEntry& e) { return e.harpIndex > 0 && e.category == "ADORNOS"; });
    ASSERT_GT (index, 0);
    const auto& entry = factoryList()[(size_t) index];
    const auto& preset = harpPresets()[(size_t) entry.harpIndex];

    float ownTower[kTowerParamCount], ownHarp[kHarpParamCount];
    p.currentTowerValues (ownTower);
    p.currentHarpValues (ownHarp);
    const Held own = p.held;
    // All three flags start out true so that the checks can tell cleared from untouched: this load
    // clears hasOriginal and onOriginal but leaves hasOriginalHarp set.
    p.randomMemory.hasOriginal = p.randomMemory.onOriginal = p.randomMemory.hasOriginalHarp = true;

    p.loadFactoryPreset (index);

    float expected[kHarpParamCount];
    std::copy (preset.values, preset.values + kHarpParamCount, expected);
    // The order matters: the preset's values go in first and the kept ones over them, since the
    // preset table has an entry for those parameters too.
    for (const auto& kept : keptValues)
        expected[(int) kept[0]] = kept[1];
    expectHarp (expected);
    float expectedTower[kTowerParamCount];
    std::copy (ownTower, ownTower + kTowerParamCount, expectedTower);
    expectedTower[TowerIndex::instrument] = 1.0f;   // THE TOWER gave way to THE HARP
    expectTower (expectedTower);
    EXPECT_TRUE (p.held.lanes == preset.lanes);
    EXPECT_TRUE (p.held.harpClip.isEmpty());
    EXPECT_TRUE (p.held.material == own.material);
    EXPECT_EQ (p.held.clip, own.clip);
    EXPECT_TRUE (p.held.townFromClip);
    EXPECT_FALSE (p.randomMemory.hasOriginal);
    EXPECT_FALSE (p.randomMemory.onOriginal);
    EXPECT_TRUE (p.randomMemory.hasOriginalHarp);

    p.undoStep();
    expectTower (ownTower);
    expectHarp (ownHarp);
    EXPECT_EQ (p.held, own);
}

TEST_F (PresetLoading, InstrumentAfterALoad)
{
    const int harpEntry = findEntry ([] (const FactoryEntry& e) { return e.harpIndex > 0; });
    const int towerEntry = findEntry ([] (const FactoryEntry& e) { return e.towerIndex > 0; });

    // Each row reads as instrument before, entry loaded, instrument after. A harp entry turns 0
    // into 1 and a tower entry turns 1 into 0, but 2 survives both. Only entry 0 takes 2 back to
    // 0.
    struct Case { int before; int entry; int after; };
    const Case cases[] = {
        { 0, harpEntry, 1 }, { 1, harpEntry, 1 }, { 2, harpEntry, 2 },
        { 0, towerEntry, 0 }, { 1, towerEntry, 0 }, { 2, towerEntry, 2 },
        { 0, 0, 0 }, { 1, 0, 0 }, { 2, 0, 0 },   // INIT always brings THE TOWER
    };
    for (const auto& c : cases)
    {
        // All rows share one processor, so the starting instrument is set anew each time and does
        // not depend on the row before.
        setInstrument (c.before);
        p.loadFactoryPreset (c.entry);
        EXPECT_EQ ((int) tower (TowerIndex::instrument), c.after) << c.before << " entry " << c.entry;
    }
}

TEST_F (PresetLoading, InitResetsTheHarpButItsRouting)
{
    makeOwnSound();
    p.loadFactoryPreset (0);

    float expected[kHarpParamCount];
    harpDefaults (expected);
    for (const auto& kept : keptValues)
        expected[(int) kept[0]] = kept[1];
    expectHarp (expected);
    // INIT clears both sides of held: the lanes equal a default-constructed Material and the town
    // material is that of tower preset 0. An ordinary tower entry leaves the lanes alone.
    EXPECT_TRUE (p.held.lanes == talv::morvatek::Material());
    EXPECT_TRUE (p.held.harpClip.isEmpty());
    EXPECT_TRUE (p.held.material == towerPresets()[0].material);
    EXPECT_EQ (p.held.presetName, "INIT");
    EXPECT_EQ (p.held.factory, 0);
}

TEST_F (PresetLoading, IndexOutsideTheListDoesNothing)
{
    makeOwnSound();
    const Held own = p.held;
    const auto undoBefore = p.undoManager.getUndoDescription();
    // One below the first index, one past the last, and a very large one (1073741824). The undo
    // description must still be the one from makeOwnSound, so not even an empty step may be added.
    for (const int index : { -1, (int) factoryList().size(), 1 << 30 })
        p.loadFactoryPreset (index);
    EXPECT_EQ (p.held, own);
    EXPECT_EQ (p.undoManager.getUndoDescription(), undoBefore);
}

TEST_F (PresetLoading, EveryEntryLoadsAsItsProgram)
{
    const auto& list = factoryList();
    ASSERT_EQ (p.getNumPrograms(), (int) list.size());
    // Counting down makes entry 0 load over another preset. Counting up, it would be loaded onto a
    // new processor that already stands at program 0, and would prove little.
    for (int i = (int) list.size() - 1; i >= 0; --i)
    {
        p.setCurrentProgram (i);
        ASSERT_EQ (p.getCurrentProgram(), i);
        ASSERT_EQ (p.held.presetName, list[(size_t) i].name);
        ASSERT_EQ (p.getProgramName (i), list[(size_t) i].name);
        const auto& e = list[(size_t) i];
        // A harpIndex of 0 or more marks a harp entry, which is recognised by its lanes. The
        // remaining entries are recognised by their tower material.
        if (e.harpIndex >= 0)
            ASSERT_TRUE (p.held.lanes == harpPresets()[(size_t) e.harpIndex].lanes) << e.name;
        else
            ASSERT_TRUE (p.held.material == towerPresets()[(size_t) e.towerIndex].material) << e.name;
    }
}

TEST_F (PresetLoading, ProgramChangeThroughTheTimer)
{
    const int index = findEntry ([] (const FactoryEntry& e) { return e.harpIndex > 0 && e.category == "CANON"; });
    ASSERT_GT (index, 0);
    const auto& preset = harpPresets()[(size_t) factoryList()[(size_t) index].harpIndex];
    juce::StringArray texts;
    p.onStatus = [&texts] (const juce::String& t) { texts.add (t); };

    // The request is only stored here. The load happens in the timer callback, which is called
    // directly because SetUp stopped the timer.
    p.midiMap->pendingProgram.store (index);
    p.timerCallback();

    EXPECT_EQ (p.getCurrentProgram(), index);
    EXPECT_EQ (harp (HarpIndex::canonOn), preset.values[HarpIndex::canonOn]);
    EXPECT_EQ (harp (HarpIndex::mode), preset.values[HarpIndex::mode]);
    EXPECT_TRUE (p.held.lanes == preset.lanes);
    // One program change gives exactly one status text. The number in it is the index in the
    // factory list, counted from 0.
    ASSERT_EQ (texts.size(), 1);
    EXPECT_EQ (texts[0], "MIDI  |  PROGRAM " + juce::String (index) + "  |  " + preset.name);
}

//==============================================================================
TEST_F (PresetLoading, SiblingPresetComesOntoTheHarp)
{
    makeOwnSound();
    p.loadFactoryPreset (7);
    // Entry 7 is loaded first so that the program number has something to keep, then the own sound
    // is laid over it again. After the import, getCurrentProgram must still say 7.
    makeOwnSound();
    float ownTower[kTowerParamCount], ownHarp[kHarpParamCount];
    p.currentTowerValues (ownTower);
    p.currentHarpValues (ownHarp);
    const Held own = p.held;

    // The preset's name comes from the file name without its extension, so the result is Fog Lamp
    // and the presetName attribute is ignored.
    const auto file = writeFile ("Fog Lamp.morvatek",
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<TALV_MORVATEK presetName=\"whatever\">\n"
        "  <PARAM id=\"rate\" value=\"3\"/>\n"
        "  <PARAM id=\"rate\" value=\"9\"/>\n"              // the later entry wins
        "  <ANY id=\"octaves\" value=\"3\"/>\n"             // any tag carries an entry
        "  <PARAM id=\"harp_gate\" value=\"1.5\"/>\n"       // stored-state ids are not sibling ids
        "  <PARAM id=\"swing\" value=\"nan\"/>\n"           // not a number: the default stays
        "  <PARAM id=\"strum\" value=\"1e30\"/>\n"          // clamped into range
        "  <PARAM id=\"hold\" value=\"0\"/>\n"              // kept values are never taken
        "  <PARAM id=\"channelOut\" value=\"16\"/>\n"
        "  <PARAM id=\"bells\" value=\"3\"/>\n"             // a tower id is no harp id
        "  <MATERIAL lane0=\"1 2 3\" lane2=\"0.5 inf 0.25\" clip=\"fog.mid\"/>\n"
        "  <MATERIAL lane0=\"7 7 7\"/>\n"
        "</TALV_MORVATEK>\n");

    ASSERT_TRUE (p.importMorvatekPreset (file));

    float expected[kHarpParamCount];
    // The import starts from the defaults, not from the current sound. Entries that are skipped,
    // such as harp_gate, bells and the nan swing, therefore end at their default.
    harpDefaults (expected);
    expected[HarpIndex::rate] = 9.0f;
    expected[HarpIndex::octaves] = 3.0f;
    expected[HarpIndex::strum] = harpSpecs()[HarpIndex::strum].max;
    for (const auto& kept : keptValues)
        expected[(int) kept[0]] = kept[1];
    expectHarp (expected);

    float expectedTower[kTowerParamCount];
    std::copy (ownTower, ownTower + kTowerParamCount, expectedTower);
    expectedTower[TowerIndex::instrument] = 1.0f;
    expectTower (expectedTower);

    // Only the first MATERIAL counts, unlike PARAM, where the later entry wins. A value that is
    // not finite leaves its slot at the default but still takes up a place: in 0.5 inf 0.25 the
    // last number lands in slot 2, not slot 1.
    talv::morvatek::Material lanes;
    lanes.lane[0][0] = 1.0f;
    lanes.lane[0][1] = 2.0f;
    lanes.lane[0][2] = 3.0f;
    lanes.lane[2][0] = 0.5f;
    lanes.lane[2][2] = 0.25f;
    EXPECT_TRUE (p.held.lanes == lanes);
    EXPECT_EQ (p.held.harpClip, "fog.mid");
    EXPECT_EQ (p.held.presetName, "Fog Lamp");
    EXPECT_EQ (p.getCurrentProgram(), 7);
    EXPECT_TRUE (p.held.material == own.material);
    EXPECT_EQ (stepLabel (p.undoManager.getUndoDescription()), "PRESET  Fog Lamp  (MORVATEK)");

    p.undoStep();
    expectTower (ownTower);
    expectHarp (ownHarp);
    EXPECT_EQ (p.held, own);
}

TEST_F (PresetLoading, SiblingRootAloneGivesTheHarpDefaults)
{
    makeOwnSound();
    // Starting at 2 shows that an import follows the same rule as a harp entry and leaves this
    // instrument alone.
    setInstrument (2);
    // The upper-case extension is deliberate input: it must be accepted and still be cut from the
    // name, leaving bare.
    ASSERT_TRUE (p.importMorvatekPreset (writeFile ("bare.MORVATEK", "<TALV_MORVATEK/>")));

    float expected[kHarpParamCount];
    harpDefaults (expected);
    for (const auto& kept : keptValues)
        expected[(int) kept[0]] = kept[1];
    expectHarp (expected);
    EXPECT_EQ ((int) tower (TowerIndex::instrument), 2);
    EXPECT_TRUE (p.held.lanes == talv::morvatek::Material());
    EXPECT_TRUE (p.held.harpClip.isEmpty());
    EXPECT_EQ (p.held.presetName, "bare");
}

TEST_F (PresetLoading, RefusedSiblingFilesChangeNothing)
{
    makeOwnSound();
    const Held own = p.held;
    float ownHarp[kHarpParamCount];
    p.currentHarpValues (ownHarp);
    const auto undoBefore = p.undoManager.getUndoDescription();

    auto huge = home.dir().getChildFile ("huge.morvatek");
    {
        // The loop writes whole lines until the size limit is passed and then closes the root, so
        // the file is well formed and only too big. The inner scope closes the stream before the
        // file is read.
        juce::FileOutputStream out (huge);
        out << "<TALV_MORVATEK>";
        const juce::String line ("<PARAM id=\"rate\" value=\"1\"/>\n");
        while (out.getPosition() <= maxMorvatekPresetBytes)
            out << line;
        out << "</TALV_MORVATEK>";
    }

    // Some of these fail before parsing and some are not complete XML. The folded entity, the 5000
    // nested elements and the foreign root each reach further, and must be refused just the same.
    const juce::File files[] = {
        home.dir().getChildFile ("missing.morvatek"),
        home.dir(),                                                            // a folder
        writeFile ("empty.morvatek", ""),
        writeFile ("text.morvatek", "rate=3"),
        writeFile ("other.morvatek", "<TALV_OSKA><PARAM id=\"rate\" value=\"3\"/></TALV_OSKA>"),
        writeFile ("cut.morvatek", "<TALV_MORVATEK><PARAM id=\"rate\" value=\"3\"/>"),
        writeFile ("entity.morvatek", "<!DOCTYPE x [<!ENTITY e SYSTEM \"/etc/passwd\">]>"
                                      "<TALV_MORVATEK><MATERIAL clip=\"&e;\"/></TALV_MORVATEK>"),
        writeFile ("deep.morvatek", "<TALV_MORVATEK>" + juce::String::repeatedString ("<a>", 5000)
                                    + juce::String::repeatedString ("</a>", 5000) + "</TALV_MORVATEK>"),
        huge,
    };
    for (const auto& f : files)
        EXPECT_FALSE (p.importMorvatekPreset (f)) << f.getFileName();

    // Checked once after all the files, so a change made by any one of them would show here.
    EXPECT_EQ (p.held, own);
    expectHarp (ownHarp);
    EXPECT_EQ (p.undoManager.getUndoDescription(), undoBefore);
}
