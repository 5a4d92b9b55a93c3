/*
 * Checks a whole processor from the outside: what it tells the host, which bus layouts it accepts,
 * how parameters and programs are numbered, and what it reads from or leaves in the home folder.
 * Fixture tests each get a fresh home folder and processor; the lifetime tests build their own,
 * because they must put files in place before construction or count them after destruction.
 * Material and lanes travel from the held snapshot to a pending copy with a flag, and from there
 * to a live copy. Several tests check which side of that hand-over they are on.
 */
#include "processor/TalvOskaProcessor.h"
#include "processor/MidiMap.h"
#include "support/EngineHarness.h"
#include "support/ProcessorProbe.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>

namespace
{
    struct ProcessorFixture : ::testing::Test
    {
        // Must stay declared before the processor: members are built in this order and destroyed
        // in reverse, so the home folder is there while the processor is constructed and outlasts
        // its destructor.
        TempHome home;
        std::unique_ptr<TalvOskaProcessor> processor = std::make_unique<TalvOskaProcessor>();
    };

    using Set = juce::AudioChannelSet;

    // Builds a layout with one bus per listed channel set, so an empty list means no bus at all,
    // not a disabled one.
    juce::AudioProcessor::BusesLayout layout (std::initializer_list<Set> ins, std::initializer_list<Set> outs)
    {
        juce::AudioProcessor::BusesLayout l;
        for (const auto& s : ins) l.inputBuses.add (s);
        for (const auto& s : outs) l.outputBuses.add (s);
        return l;
    }
}

TEST_F (ProcessorFixture, DescribesItselfToTheHost)
{
    auto& p = *processor;
    EXPECT_EQ (p.getName(), "TALV OSKA");
    EXPECT_TRUE (p.acceptsMidi());
    EXPECT_TRUE (p.producesMidi());
    EXPECT_TRUE (p.hasEditor());
    EXPECT_FALSE (p.isMidiEffect());
    EXPECT_FALSE (p.supportsMPE());
    EXPECT_FALSE (p.supportsDoublePrecisionProcessing());
    EXPECT_EQ (p.getTailLengthSeconds(), 0.0);

    // The default shape is an instrument's: no input bus and a single enabled stereo output.
    EXPECT_EQ (p.getBusCount (true), 0);
    ASSERT_EQ (p.getBusCount (false), 1);
    EXPECT_EQ (p.getBus (false, 0)->getName(), "Output");
    EXPECT_EQ (p.getBus (false, 0)->getCurrentLayout(), Set::stereo());
    EXPECT_TRUE (p.getBus (false, 0)->isEnabled());
    // The timer runs from construction, before any prepare or editor. An interval of 100 ms means
    // ten ticks a second at most.
    EXPECT_TRUE (p.isTimerRunning());
    EXPECT_EQ (p.getTimerInterval(), 100);
}

TEST_F (ProcessorFixture, BusLayouts)
{
    struct Case { juce::AudioProcessor::BusesLayout l; bool ok; };
    // Exactly one output bus, mono or stereo, and no input is accepted. An empty layout is refused
    // like one with too many channels.
    const Case cases[] = {
        { layout ({}, { Set::stereo() }), true },
        { layout ({}, { Set::mono() }), true },
        { layout ({ Set::stereo() }, { Set::stereo() }), false },
        { layout ({}, {}), false },
        { layout ({}, { Set::quadraphonic() }), false },
    };
    for (const auto& c : cases)
        EXPECT_EQ (processor->checkBusesLayoutSupported (c.l), c.ok);
}

TEST_F (ProcessorFixture, ParametersReachTheHostInTableOrder)
{
    const auto& params = processor->getParameters();
    // Stops the test here if the count differs, since the loop below indexes the list up to this
    // count.
    ASSERT_EQ (params.size(), kParamCount);

    for (int i = 0; i < kParamCount; ++i)
    {
        // The host sees one flat list, the tower's parameters first and the harp's after them, so
        // a harp parameter's table index is its host index less kTowerParamCount. The harp_ and
        // HARP prefixes tell apart entries that both tables have, such as tempo.
        const bool harp = i >= kTowerParamCount;
        const auto& spec = harp ? harpSpecs()[(size_t) (i - kTowerParamCount)] : towerSpecs()[(size_t) i];
        auto* p = dynamic_cast<juce::RangedAudioParameter*> (params[i]);
        ASSERT_NE (p, nullptr);
        EXPECT_EQ (p->getParameterID(), harp ? "harp_" + spec.id : spec.id);
        EXPECT_EQ (p->getName (100), harp ? "HARP " + spec.name : spec.name);
        // getDefaultValue is normalised to 0..1, so it is turned back into the parameter's own
        // units before it is compared. The tolerance covers the rounding of that round trip.
        EXPECT_NEAR (p->convertFrom0to1 (p->getDefaultValue()), spec.defaultValue, 1e-4f) << spec.id;
        EXPECT_FLOAT_EQ (p->getNormalisableRange().start, spec.min);
        EXPECT_FLOAT_EQ (p->getNormalisableRange().end, spec.max);
    }

    auto* tempo = processor->towerParams[TowerIndex::tempo];
    // A skew below 1 gives the low end more of the knob's travel. At 0.6785 the middle position
    // lands about 36 % of the way up the range, because 0.5 to the power 1 / 0.6785 is about 0.36.
    EXPECT_NEAR (tempo->getNormalisableRange().skew, 0.6785f, 1e-4f);
    EXPECT_EQ (tempo->getCurrentValueAsText(), "112.0 BPM");
    EXPECT_EQ (tempo->getLabel(), "BPM");
    EXPECT_NEAR (processor->towerParams[TowerIndex::ringer (0, TowerIndex::rGate)]->getNormalisableRange().skew, 0.5477f, 1e-4f);
    EXPECT_NEAR (processor->harpParams[HarpIndex::tempo]->getNormalisableRange().skew, 0.7565f, 1e-4f);
    EXPECT_FLOAT_EQ (processor->harpParams[HarpIndex::rubber]->getNormalisableRange().skew, 1.0f);
    EXPECT_EQ (processor->harpParams[HarpIndex::rubber]->getCurrentValueAsText(), "0%");
    EXPECT_EQ (processor->harpParams[HarpIndex::freeze]->getCurrentValueAsText(), "OFF");
    // The loop above follows the tables wherever they go. This fixed index also fails when an
    // entry is added or removed ahead of HARP MODE, which would move it for a host that addresses
    // parameters by index.
    EXPECT_EQ (params[83]->getName (100), "HARP MODE");

    // The raw atomics hold values in the parameter's own units, not 0..1, so they compare with the
    // table directly.
    for (int i = 0; i < kTowerParamCount; ++i)
        EXPECT_NEAR (processor->towerRaw[i]->load(), towerSpecs()[(size_t) i].defaultValue, 1e-5f);
}

TEST_F (ProcessorFixture, ProgramCallsStayInRange)
{
    auto& p = *processor;
    EXPECT_EQ (p.getCurrentProgram(), 0);
    EXPECT_EQ (p.getProgramName (-1), "");
    // Valid programs run from 0 to getNumPrograms() - 1, so the count itself is the first index
    // past the end.
    EXPECT_EQ (p.getProgramName (p.getNumPrograms()), "");
    // Indexes outside the list are ignored rather than clamped: clamping 100000 would have
    // selected the last program.
    p.setCurrentProgram (-1);
    p.setCurrentProgram (100000);
    EXPECT_EQ (p.getCurrentProgram(), 0);
    EXPECT_EQ (p.held.presetName, "INIT");
}

TEST_F (ProcessorFixture, StartsWithTheInitSnapshotHandedOver)
{
    auto& p = *processor;
    EXPECT_EQ (p.held.presetName, "INIT");
    EXPECT_EQ (p.held.factory, 0);
    // Construction has already published the snapshot, but no prepare or block has run to take it,
    // so both flags are still up.
    EXPECT_TRUE (p.tower.materialPending.load());
    EXPECT_TRUE (p.harp.lanesPending.load());
    EXPECT_EQ (p.tower.pendingMaterial.chordCount, 4);
    // Step 31 is the last of a lane's 32, so a copy that stopped short would show here.
    EXPECT_EQ (p.harp.pendingLanes.lane[2][31], 0.75f);
    EXPECT_EQ (p.inputChannel(), 0);
    EXPECT_EQ (ProcessorProbe::outChannel (p).load(), 1);
    EXPECT_TRUE (p.programChangePicksPresets());
    EXPECT_EQ (ProcessorProbe::lastInstrument (p), -1);
}

// The first block after a prepare has nothing left to take over: the engines hold the material
// and lanes handed over before or during the prepare.
TEST_F (ProcessorFixture, PrepareLeavesNothingForTheFirstBlockToTakeOver)
{
    auto& p = *processor;
    // One chord and a step of 0.25 differ from the initial four chords and 0.75, so the checks
    // below can't pass on leftover starting material.
    p.held.material.town = { { 50, 53, 57 } };
    p.held.lanes.lane[2][31] = 0.25f;
    p.publishMaterial();
    p.publishLanes();
    // The prepare itself moves the pending copies into the live ones and lowers the flags, which
    // the publish calls had raised.
    p.prepareToPlay (48000.0, 64);

    EXPECT_FALSE (p.tower.materialPending.load());
    EXPECT_FALSE (p.harp.lanesPending.load());
    EXPECT_EQ (p.tower.liveMaterial.chordCount, 1);
    EXPECT_EQ (p.tower.liveMaterial.chords[0].note[1], 53);
    EXPECT_EQ (p.harp.liveLanes.lane[2][31], 0.25f);
}

TEST_F (ProcessorFixture, EditorTakesAndReleasesTheStatusLine)
{
    // The caller owns the editor that createEditor returns, and it must be gone before the
    // processor it refers to.
    std::unique_ptr<juce::AudioProcessorEditor> editor (processor->createEditor());
    ASSERT_NE (editor, nullptr);
    ASSERT_TRUE (static_cast<bool> (processor->onStatus));
    processor->onStatus ("MIDI  |  BOB");
    // The processor outlives its editor, so the editor's destructor has to clear the callback;
    // otherwise the next status text would call into a destroyed object.
    editor.reset();
    EXPECT_FALSE (static_cast<bool> (processor->onStatus));
}

// A fresh instance already is program 0: choosing it loads nothing and makes no undo step, and a
// parameter the host set before stays. Once a sibling preset has renamed the held preset (the
// factory index kept), the same program loads again.
TEST_F (ProcessorFixture, ProgramZeroOnAFreshInstanceLoadsNothing)
{
    auto& p = *processor;
    auto* colour = p.towerParams[TowerIndex::colour];
    colour->setValueNotifyingHost (colour->convertTo0to1 (0.9f));
    // Lowers the flag left up by construction, so that a reload by the program call would be seen
    // raising it again.
    p.tower.materialPending = false;

    p.setCurrentProgram (0);
    EXPECT_FALSE (p.undoManager.canUndo());
    EXPECT_EQ (p.held, Held());
    EXPECT_NEAR (colour->convertFrom0to1 (colour->getValue()), 0.9f, 1.0e-6f);
    EXPECT_FALSE (p.tower.materialPending.load());

    const auto sibling = home.dir().getChildFile ("Dune.morvatek");
    ASSERT_TRUE (sibling.replaceWithText ("<TALV_MORVATEK><PARAM id=\"rate\" value=\"9\"/></TALV_MORVATEK>"));
    // The XML carries no name; the held preset takes its name from the file, while the factory
    // index stays 0.
    ASSERT_TRUE (p.importMorvatekPreset (sibling));
    EXPECT_EQ (p.held.presetName, "Dune");
    EXPECT_EQ (p.getCurrentProgram(), 0);
    p.setCurrentProgram (0);
    EXPECT_EQ (p.held.presetName, "INIT");
    EXPECT_TRUE (p.undoManager.getUndoDescription().startsWith ("PRESET  INIT"));
}

// Closing an instance writes nothing: no MIDI map, no settings, no preset, nothing at all in the
// home folder; a map file that is there keeps its bytes.
TEST (ProcessorLifetime, DestroyingAnInstanceWritesNoFile)
{
    TempHome home;
    // Counts folders as well as files, at any depth, so even an empty folder created along the way
    // would be noticed.
    const auto countFiles = [&home] { return home.dir().findChildFiles (juce::File::findFilesAndDirectories, true).size(); };

    {
        TalvOskaProcessor p;
        p.prepareToPlay (48000.0, 512);
        // A link stores its target's index plus one. The slot is (channel - 1) x 128 + controller,
        // so slot 20 is controller 20 on channel 1.
        p.midiMap->link[20].store (TowerIndex::colour + 1);
        p.midiMap->learnTarget.store (TowerIndex::bells);
        p.setCurrentProgram (5);
        p.releaseResources();
    }
    EXPECT_EQ (countFiles(), 0);

    const auto map = home.dir().getChildFile ("Music/Quenlaw/TALV OSKA/MIDI Map.xml");
    ASSERT_TRUE (map.getParentDirectory().createDirectory());
    const juce::String text ("<MIDI_MAP><LINK channel=\"1\" cc=\"20\" param=\"colour\"/></MIDI_MAP>");
    ASSERT_TRUE (map.replaceWithText (text));
    // Taken after the setup, because the folders made for the map count too.
    const auto before = countFiles();
    {
        TalvOskaProcessor p;
        p.midiMap->link[21].store (TowerIndex::bells + 1);   // changed in memory only
    }
    EXPECT_EQ (countFiles(), before);
    EXPECT_EQ (map.loadFileAsString(), text);
}

// The links of a MIDI map file found when the instance is built act in its very first block.
TEST (ProcessorLifetime, AMidiMapFileFoundAtConstructionWorksFromTheFirstBlock)
{
    TempHome home;
    const auto map = home.dir().getChildFile ("Music/Quenlaw/TALV OSKA/MIDI Map.xml");
    ASSERT_TRUE (map.getParentDirectory().createDirectory());
    // Links name parameters by the ID the host sees, so a harp parameter needs its harp_ prefix.
    ASSERT_TRUE (map.replaceWithText ("<MIDI_MAP><LINK channel=\"2\" cc=\"20\" param=\"colour\"/>"
                                      "<LINK channel=\"1\" cc=\"64\" param=\"harp_hold\"/></MIDI_MAP>"));

    // The harness is built only after the file is written, because the map is read during the
    // processor's construction.
    EngineHarness h;
    h.addInput (0, juce::MidiMessage::controllerEvent (2, 20, 127));
    // The second controller comes later in the same block, so both links must act within the
    // single block run below.
    h.addInput (100, juce::MidiMessage::controllerEvent (1, 64, 127));
    h.run (h.block);
    EXPECT_EQ (h.blocksRun, 1);
    EXPECT_FLOAT_EQ (h.processor.towerParams[TowerIndex::colour]->getValue(), 1.0f);
    EXPECT_FLOAT_EQ (h.processor.harpParams[HarpIndex::hold]->getValue(), 1.0f);
}
