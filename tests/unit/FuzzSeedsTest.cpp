// The seed inputs of the fuzz targets come from the writers themselves: a stored state, a MIDI
// map file and user presets as the processor writes them, factory harp specs and harp presets,
// small MIDI clips and takes. This test checks that the committed seeds still load the way the
// fuzz targets expect (so the corpus keeps up with the formats), and rewrites them when
// TALV_OSKA_WRITE_SEEDS names the fuzz/corpus folder.

#include "processor/TalvOskaProcessor.h"
#include "processor/PresetLoading.h"
#include "processor/MidiMap.h"
#include "content/SafeXml.h"
#include "content/StateText.h"
#include "content/HarpPresets.h"
#include "content/PresetFiles.h"
#include "content/TakeFile.h"
#include "fuzz/TakeInput.h"
#include "support/MidiTestWriter.h"
#include "support/ProcessorProbe.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace
{
    // writing() tests the same variable, so when it is set the folder it names is both the one
    // written to and the one check() reads back from.
    juce::File corpus()
    {
        if (const char* dir = std::getenv ("TALV_OSKA_WRITE_SEEDS"))
            return juce::File (dir);
        // The source folder comes from the build: __FILE__ is relative when the compiler cache
        // rewrites paths, and a relative path would resolve against the test's working folder.
        return juce::File (TALV_OSKA_SOURCE_DIR).getChildFile ("fuzz").getChildFile ("corpus");
    }

    // Only the presence of the variable counts here; corpus() is what uses its value.
    bool writing() { return std::getenv ("TALV_OSKA_WRITE_SEEDS") != nullptr; }

    // A state with something in every part: material, lanes, MIDI settings and links.
    void fill (TalvOskaProcessor& p)
    {
        // The held fields are assigned directly, while parameters, links and channels go through
        // their own setters or atomics. Several tests share this content: a value that cannot
        // survive saving and loading unchanged breaks their comparisons.
        p.held.presetName = "SEED";
        // The third chord is empty on purpose: the user preset test compares the whole of held, so
        // a chord without notes has to keep its place in the stored text.
        p.held.material.town = { { 60, 64, 67 }, { 62, 65, 69, 72 }, {} };
        p.held.material.bells = { 48, 55, 60, 64 };
        // The steps set below, 0 and 3, lie inside the length of 7. Steps past a card's length are
        // dropped when a state is read, so one set there would not come back.
        p.held.material.cards[0].length = 7;
        p.held.material.cards[0].step[0] = 2;
        p.held.material.cards[0].step[3] = 1;
        // Both notes start inside the clip's 2 beats, as the reader requires, and their times need
        // no more than four decimals, so rounding on save leaves them as they are.
        p.held.material.ringerClips[2].notes = { { 0.0, 0.5, 60, 100 }, { 1.5, 0.25, 72, 1 } };
        p.held.material.ringerClips[2].beats = 2.0;
        p.held.material.myTouch = "PPBS";
        p.held.lanes.lane[0][3] = 7.0f;
        p.held.lanes.lane[4][1] = 3.0f;
        p.held.harpClip = "clip.mid";
        // setValueNotifyingHost takes a normalised value, so 1.0f is the top of the instrument's
        // range and not instrument number 1.
        p.towerParams[TowerIndex::instrument]->setValueNotifyingHost (1.0f);
        p.harpParams[HarpIndex::arcOn]->setValueNotifyingHost (1.0f);
        // Slots 130 and 5 are the two links that MidiMapSeedReadsBack counts; a link added or
        // removed here changes the number expected there.
        p.midiMap->link[130].store (18);
        p.midiMap->link[5].store (midiActionBase + 2);
        // The input and output channels differ, so a reader that swapped them would change the
        // state when it is saved again.
        p.setInputChannel (3);
        ProcessorProbe::outChannel (p).store (9);
    }

    // Hands loads the bytes read from disk, never fresh itself. Without write mode fresh goes
    // unused, so a seed that differs from what the writers now produce passes as long as loads
    // accepts it. A failed ASSERT leaves only this helper: the caller goes on to its next seed.
    void check (const juce::String& name, const juce::MemoryBlock& fresh, const std::function<void (const juce::MemoryBlock&)>& loads)
    {
        const auto file = corpus().getChildFile (name);
        if (writing())
        {
            // Seed names carry a subfolder, such as "state/init.bin", which may not exist yet in a
            // new corpus folder.
            file.getParentDirectory().createDirectory();
            ASSERT_TRUE (file.replaceWithData (fresh.getData(), fresh.getSize())) << file.getFullPathName();
        }
        juce::MemoryBlock stored;
        ASSERT_TRUE (file.loadFileAsData (stored)) << "missing seed " << file.getFullPathName();
        loads (stored);
    }
}

TEST (FuzzSeeds, StateSeedsRestore)
{
    // Declared before the processors, so that it is destroyed after them.
    TempHome home;
    TalvOskaProcessor fresh, filled;
    fill (filled);
    juce::MemoryBlock a, b;
    fresh.getStateInformation (a);
    filled.getStateInformation (b);

    // Stricter than the other seed checks: the state saved again must equal the stored one byte
    // for byte. A change in what the state writer puts out, even an added attribute, therefore
    // fails here until the seeds are rewritten.
    auto restores = [] (const juce::MemoryBlock& block)
    {
        TalvOskaProcessor p;
        p.setStateInformation (block.getData(), (int) block.getSize());
        juce::MemoryBlock again;
        p.getStateInformation (again);
        EXPECT_EQ (again, block);
    };
    check ("state/init.bin", a, restores);
    check ("state/filled.bin", b, restores);
}

TEST (FuzzSeeds, MidiMapSeedReadsBack)
{
    TempHome home;
    TalvOskaProcessor p;
    fill (p);
    juce::MemoryBlock block;
    {
        // The inner scope ends the stream before the block is used: the stream may grow the block
        // beyond what was written and trims it to the true length when destroyed.
        juce::MemoryOutputStream out (block, false);
        p.midiMap->writeMidiMap().createXml()->writeTo (out);
    }
    check ("midi_map/map.xml", block, [&] (const juce::MemoryBlock& stored)
    {
        // The map is read through the same schema check as a real map file, and a refused text
        // gives a null pointer, hence the ASSERT before it is dereferenced.
        auto xml = parseXmlSafely (stored.toString(), MidiMap::fileSchema());
        ASSERT_NE (xml, nullptr);
        TalvOskaProcessor q;
        q.midiMap->readMidiMap (juce::ValueTree::fromXml (*xml), false);
        EXPECT_EQ (q.midiMap->currentLinks().size(), 2u);
    });
}

TEST (FuzzSeeds, HarpSpecSeedsParse)
{
    for (int i : { 0, 7, 30, 64, 108 })
    {
        const juce::String spec (harpPresetSources[i].spec);
        juce::MemoryBlock block (spec.toRawUTF8(), spec.getNumBytesAsUTF8());
        check ("harp_text/factory-" + juce::String (i) + ".txt", block, [] (const juce::MemoryBlock& stored)
        {
            HarpPreset preset ("SEED", "");
            // applyHarpSpec returns the number of tokens that failed, so 0 means that the whole
            // factory spec was understood.
            EXPECT_EQ (applyHarpSpec (preset, stored.toString()), 0);
        });
    }
}

namespace
{
    juce::MemoryBlock fileBytes (const juce::File& file)
    {
        juce::MemoryBlock block;
        file.loadFileAsData (block);
        return block;
    }

    juce::MemoryBlock xmlBytes (const juce::ValueTree& tree)
    {
        juce::MemoryBlock block;
        juce::MemoryOutputStream out (block, false);
        tree.createXml()->writeTo (out);
        return block;
    }

    // A user preset as SAVE writes it, less the parameter entries at their defaults (a missing
    // entry loads as its default), so that a seed stays small.
    juce::MemoryBlock smallUserPreset (TalvOskaProcessor& p, const juce::File& file)
    {
        EXPECT_TRUE (saveUserPreset (p, file).startsWith ("SAVED"));
        auto tree = juce::ValueTree::fromXml (fileBytes (file).toString());
        // Runs from the last child down, so that removing one does not shift the index of those
        // still to be visited.
        for (int i = tree.getNumChildren(); --i >= 0;)
        {
            const auto child = tree.getChild (i);
            const auto id = child.getProperty ("id").toString();
            // Both loops run on after a removal, which is sound only because an id matches at most
            // one spec: a second removeChild (i) would take the neighbour that moved into its
            // place. The values are compared exactly; an entry that misses its default by a
            // rounding error is merely kept.
            for (const auto& spec : towerSpecs())
                if (spec.id == id && (float) child.getProperty ("value") == spec.defaultValue)
                    tree.removeChild (i, nullptr);
            // Harp ids carry the prefix "harp_" in the saved tree but not in harpSpecs(), so it is
            // added before comparing.
            for (const auto& spec : harpSpecs())
                if ("harp_" + spec.id == id && (float) child.getProperty ("value") == spec.defaultValue)
                    tree.removeChild (i, nullptr);
        }
        return xmlBytes (tree);
    }
}

TEST (FuzzSeeds, UserPresetSeedsLoad)
{
    TempHome home;
    const auto folder = home.dir().getChildFile ("saved");
    TalvOskaProcessor fresh, filled;
    fill (filled);
    const auto a = smallUserPreset (fresh, folder.getChildFile ("init.oska"));
    const auto b = smallUserPreset (filled, folder.getChildFile ("filled.oska"));

    // Makes a checker bound to one source processor. It holds source by reference, so the
    // processor has to outlive the check() call that runs it.
    auto loadsAs = [&] (TalvOskaProcessor& source)
    {
        return [&] (const juce::MemoryBlock& stored)
        {
            EXPECT_LT (stored.getSize(), 4096u);
            // The comparison of held below includes the preset name, so the file goes under the
            // name that source holds, not under the seed's own name.
            const auto file = home.dir().getChildFile (source.held.presetName + ".oska");
            file.replaceWithData (stored.getData(), stored.getSize());
            TalvOskaProcessor p;
            ASSERT_TRUE (loadUserPreset (p, file));
            EXPECT_TRUE (p.held == source.held);
            float want[kTowerParamCount], got[kTowerParamCount];
            source.currentTowerValues (want);
            p.currentTowerValues (got);
            // Values pass through text and the normalised range on their way, so they are compared
            // with a small tolerance and not exactly.
            for (int i = 0; i < kTowerParamCount; ++i)
                EXPECT_NEAR (got[i], want[i], 1.0e-4) << towerSpecs()[(size_t) i].id;
        };
    };
    check ("user_preset/init.oska", a, loadsAs (fresh));
    check ("user_preset/filled.oska", b, loadsAs (filled));
}

TEST (FuzzSeeds, MorvatekPresetSeedsImport)
{
    TempHome home;
    for (int i : { 7, 64 })
    {
        // A factory harp sound as the sibling product writes it: plain ids, lanes in MATERIAL.
        const auto& preset = harpPresets()[(size_t) i];
        juce::ValueTree root ("TALV_MORVATEK");
        for (int k = 0; k < kHarpParamCount; ++k)
        {
            const auto& spec = harpSpecs()[(size_t) k];
            // Entries at their defaults are left out, which keeps the seed under the 4096 bytes
            // checked below.
            if (preset.values[k] != spec.defaultValue)
                root.appendChild (juce::ValueTree ("PARAM", { { "id", spec.id }, { "value", preset.values[k] } }), nullptr);
        }
        // The lanes and clip name are put in a Held only so that writeHarp can turn them into
        // properties, which are then copied onto MATERIAL, where this format keeps them.
        Held held;
        held.lanes = preset.lanes;
        held.harpClip = "seed.mid";
        juce::ValueTree material ("MATERIAL");
        material.copyPropertiesFrom (writeHarp (held), nullptr);
        root.appendChild (material, nullptr);

        check ("morvatek_preset/factory-" + juce::String (i) + ".morvatek", xmlBytes (root), [&] (const juce::MemoryBlock& stored)
        {
            EXPECT_LT (stored.getSize(), 4096u);
            const auto file = home.dir().getChildFile ("seed.morvatek");
            file.replaceWithData (stored.getData(), stored.getSize());
            TalvOskaProcessor p;
            ASSERT_TRUE (p.importMorvatekPreset (file));
            EXPECT_TRUE (p.held.lanes == preset.lanes);
            EXPECT_EQ (p.held.harpClip, "seed.mid");
        });
    }
}

TEST (FuzzSeeds, ClipSeedsImport)
{
    TempHome home;
    using miditest::Track;

    // Two bars of chords on one track; a bass and a tune on two tracks, the tune in running status.
    Track chords;
    // A bar is 1920 ticks, and each chord stops 120 ticks before the next bar line. The second bar
    // is a whole tone higher and louder: notes 62, 66 and 69 at velocity 110, from tick 1920 to
    // 3720.
    for (int bar = 0; bar < 2; ++bar)
        for (int n : { 60, 64, 67 })
            chords.note ((uint32_t) bar * 1920, 1800, n + 2 * bar, 90 + bar * 20);
    Track bass, tune;
    bass.note (0, 960, 36).note (960, 960, 43).note (1920, 1920, 41, 110);
    // { 72, 0 } has no status byte, so it reuses 0x91, and a note-on of velocity 0 ends the note.
    // The explicit note-off 0x81 then replaces the running status, which is why 0x91 is stated
    // again before note 76; without it, 76 would be read as another note-off.
    tune.event (0, { 0x91, 72, 100 }).event (240, { 72, 0 }).event (240, { 74, 80 }).event (480, { 0x81, 74, 64 })
        .event (720, { 0x91, 76, 127 }).event (1440, { 76, 0 });
    const std::pair<const char*, miditest::Bytes> clips[] = {
        { "clip/chords.mid", miditest::file ({ chords }) },
        { "clip/two-tracks.mid", miditest::file ({ bass, tune }, 960) },
    };

    for (const auto& [name, bytes] : clips)
    {
        check (name, juce::MemoryBlock (bytes.data(), bytes.size()), [&] (const juce::MemoryBlock& stored)
        {
            EXPECT_LT (stored.getSize(), 4096u);
            const auto file = home.dir().getChildFile ("seed.mid");
            file.replaceWithData (stored.getData(), stored.getSize());
            TalvOskaProcessor p;
            EXPECT_TRUE (p.importClip (file, TalvOskaProcessor::ClipUse::town, 0).startsWith ("TOWN  |  seed  |  "));
            EXPECT_TRUE (p.importClip (file, TalvOskaProcessor::ClipUse::ringer, 1).startsWith ("RINGER B  |  seed  |  "));
            EXPECT_TRUE (p.importClipToHarp (file).startsWith ("CLIP  |  seed  |  "));
            // One undo step for each of the three imports above, and none from setting up the
            // processor.
            EXPECT_EQ (p.undoManager.getUndoDescriptions().size(), 3);
        });
    }
}

TEST (FuzzSeeds, TakeSeedsBuild)
{
    auto note = [] (double time, int n, bool on, int velocity = 100, int channel = 1)
    {
        TakeEvent e;
        e.time = time;
        e.note = n;
        e.noteOn = on;
        e.velocity = velocity;
        e.channel = channel;
        return e;
    };
    // A tempo record is marked by note -1 and carries its value in bpm.
    auto tempo = [] (double time, float bpm)
    {
        TakeEvent e;
        e.time = time;
        e.note = -1;
        e.bpm = bpm;
        return e;
    };

    fuzz::TakeInput simple { "INIT", 120.0, { tempo (4.0, 120.0f), note (4.0, 60, true), note (4.5, 60, false),
                                              note (5.0, 64, true, 127), note (5.25, 64, false) } };
    // Two channels, a retriggered note, a chord held past the end, a late tempo record.
    fuzz::TakeInput busy { "My Sound", 97.5, { note (0.0, 48, true, 80, 2), note (0.0, 60, true), note (0.5, 60, true),
                                               note (1.0, 60, false), note (1.0, 55, true, 1, 2), tempo (1.5, 140.0f),
                                               note (3.75, 48, false, 0, 2), note (3.984375, 67, true) } };
    for (const auto& seed : { std::pair { "take/simple.bin", simple }, std::pair { "take/busy.bin", busy } })
    {
        const auto& name = seed.first;
        const auto& input = seed.second;   // a plain reference: lambdas may capture it
        const auto bytes = fuzz::encodeTakeInput (input);
        check (name, juce::MemoryBlock (bytes.data(), bytes.size()), [&] (const juce::MemoryBlock& stored)
        {
            // The stored bytes must decode to the inputs written above, so editing simple or busy
            // means rewriting the seeds as well.
            const auto decoded = fuzz::decodeTakeInput (static_cast<const uint8_t*> (stored.getData()), stored.getSize());
            EXPECT_EQ (decoded.presetName, input.presetName);
            EXPECT_EQ (decoded.tempo, input.tempo);
            // Has to stop here on a mismatch, since the loop indexes both lists by the decoded
            // size.
            ASSERT_EQ (decoded.events.size(), input.events.size());
            for (size_t i = 0; i < decoded.events.size(); ++i)
            {
                // Compared exactly, so the inputs use times that binary holds without rounding,
                // such as 3.984375, which is 255/64.
                EXPECT_EQ (decoded.events[i].time, input.events[i].time);
                EXPECT_EQ (decoded.events[i].note, input.events[i].note);
                EXPECT_EQ (decoded.events[i].noteOn, input.events[i].noteOn);
            }
            double t = decoded.tempo;
            EXPECT_TRUE (buildTake (decoded.events, t).hasNotes);
        });
    }
}
