/*
 * Puts a whole processor through undoable edits and checks that its held data and its parameters
 * go back and forward as one step. A step copies p.held, opens a named transaction, changes both
 * sides, then hands the copy to addHeldStep. The fixture builds such steps by hand, while the last
 * test runs the processor's own lane, clip and preset operations. The pending flags tell whether
 * an undo published its data again, so tests that look at them clear them first.
 */
#include "processor/TalvOskaProcessor.h"
#include "processor/PresetLoading.h"
#include "processor/StepNames.h"
#include "content/FactoryList.h"
#include "content/PresetFiles.h"
#include "support/MidiTestWriter.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
    struct HeldUndo : ::testing::Test
    {
        // Declared before p, so it is set up before the processor is built and outlives it.
        TempHome home;
        TalvOskaProcessor p;

        // getValue is normalised to 0..1; converting back lets the tests compare plain values such
        // as 7 bells.
        float tower (int i) const { return p.towerParams[i]->convertFrom0to1 (p.towerParams[i]->getValue()); }
        float harp (int i) const { return p.harpParams[i]->convertFrom0to1 (p.harpParams[i]->getValue()); }

        // One undoable edit as every caller makes it: a new town, BELLS and a harp rate.
        void edit (const juce::String& label, int bells, int harpRate, int townRoot)
        {
            // A full copy, taken before anything changes: this is the state an undo has to bring
            // back.
            const auto before = p.held;
            // Opened before the first change, so that the held data and the parameters land in the
            // same transaction and not in the step before.
            p.undoManager.beginNewTransaction (stepName (label));
            p.held.material.town = { { townRoot, townRoot + 4, townRoot + 7 } };
            p.held.presetName = label;
            // Both arrays are filled with the current values first, so only BELLS and the harp
            // rate differ when they are applied.
            float t[kTowerParamCount], h[kHarpParamCount];
            p.currentTowerValues (t);
            p.currentHarpValues (h);
            t[TowerIndex::bells] = (float) bells;
            h[HarpIndex::rate] = (float) harpRate;
            p.applyTowerValues (t);
            p.applyHarpValues (h);
            // Comes last, when p.held already has its new content: the copy gives the old side of
            // the step, and redo needs the new one.
            p.addHeldStep (before);
        }

        // Lowers both flags, as if the published data had been picked up. A flag found raised
        // afterwards must then come from the undo.
        void takePending()
        {
            p.tower.materialPending = false;
            p.harp.lanesPending = false;
        }
    };

    // Counts a gesture at its start only, so one begin and end pair is one gesture.
    struct GestureCounter : juce::AudioProcessorParameter::Listener
    {
        int gestures = 0, changes = 0;
        void parameterValueChanged (int, float) override { ++changes; }
        void parameterGestureChanged (int, bool starting) override { gestures += starting ? 1 : 0; }
    };
}

TEST_F (HeldUndo, OneUndoBringsBackHeldAndParametersTogether)
{
    // Two steps made back to back, as within one timer tick, without any message loop.
    edit ("FIRST", 4, 8, 60);
    // BELLS goes from its default 6 to 4 to 7, the harp rate from 5 to 8 to 11, and the town root
    // from 60 to 62. Each value tells which step is in force.
    edit ("SECOND", 7, 11, 62);
    EXPECT_EQ (p.held.presetName, "SECOND");
    EXPECT_EQ (tower (TowerIndex::bells), 7.0f);

    EXPECT_EQ (stepLabel (p.undoManager.getUndoDescription()), "SECOND");
    takePending();
    p.undoStep();
    EXPECT_EQ (p.held.presetName, "FIRST");
    EXPECT_EQ (p.held.material.town[0][0], 60);
    EXPECT_EQ (tower (TowerIndex::bells), 4.0f);
    EXPECT_EQ (harp (HarpIndex::rate), 8.0f);
    EXPECT_TRUE (p.tower.materialPending.load());
    // The flag alone could go up with old data behind it; root 60 shows that the material of FIRST
    // was published, not the 62 of SECOND.
    EXPECT_EQ (p.tower.pendingMaterial.chords[0].note[0], 60);

    p.undoStep();
    // The second undo reaches the state of a new processor: default held data, 6 bells, harp rate
    // 5.
    EXPECT_EQ (p.held, Held());
    EXPECT_EQ (tower (TowerIndex::bells), 6.0f);
    EXPECT_EQ (harp (HarpIndex::rate), 5.0f);

    // Redo has to replay both steps in order, ending on the parameters of SECOND as well as its
    // held data.
    p.redoStep();
    p.redoStep();
    EXPECT_EQ (p.held.presetName, "SECOND");
    EXPECT_EQ (tower (TowerIndex::bells), 7.0f);
    EXPECT_EQ (harp (HarpIndex::rate), 11.0f);
}

TEST_F (HeldUndo, StepsStayWholeWithARunningMessageLoop)
{
    edit ("FIRST", 4, 8, 60);
    // Let the parameter state's own timer run: it must not move changes between steps.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (600);
    edit ("SECOND", 8, 3, 64);
    juce::MessageManager::getInstance()->runDispatchLoopUntil (600);

    p.undoStep();
    EXPECT_EQ (p.held.presetName, "FIRST");
    EXPECT_EQ (tower (TowerIndex::bells), 4.0f);
    EXPECT_EQ (harp (HarpIndex::rate), 8.0f);
    // A late timer callback must not move BELLS off 4. It must not record an action either, since
    // a new action drops the steps waiting for redo, and the redo below needs one.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (300);
    EXPECT_EQ (tower (TowerIndex::bells), 4.0f);
    p.redoStep();
    EXPECT_EQ (tower (TowerIndex::bells), 8.0f);
    EXPECT_EQ (p.held.presetName, "SECOND");
}

TEST_F (HeldUndo, AStepWithoutChangesIsStillOneStepAndRepublishes)
{
    // Nothing is changed after this copy, so the old and new sides of the step are equal. The step
    // must still be recorded and undoable.
    const auto before = p.held;
    p.undoManager.beginNewTransaction (stepName ("NOTHING"));
    p.addHeldStep (before);
    EXPECT_TRUE (p.undoManager.canUndo());
    takePending();
    p.undoStep();
    // Undo publishes to the tower and to the harp even though the data it restores is the same.
    EXPECT_TRUE (p.tower.materialPending.load());
    EXPECT_TRUE (p.harp.lanesPending.load());
    EXPECT_EQ (p.held, before);
}

TEST_F (HeldUndo, ApplyValuesTouchesOnlyWhatDiffers)
{
    GestureCounter counter;
    for (auto* param : p.getParameters())
        param->addListener (&counter);

    float t[kTowerParamCount], h[kHarpParamCount];
    p.currentTowerValues (t);
    p.currentHarpValues (h);
    // A difference this small counts as equal, so values that went through a float conversion do
    // not open gestures or fill the undo history.
    t[TowerIndex::colour] += 5.0e-7f;   // within 1e-6: no gesture
    p.applyTowerValues (t);
    EXPECT_EQ (counter.gestures, 0);

    h[HarpIndex::freeze] = 1.0f;         // momentary keys are never set
    h[HarpIndex::mode] = 3.0f;
    // Swing starts at 0 and must still be 0 afterwards.
    t[TowerIndex::swing] = std::numeric_limits<float>::quiet_NaN();   // never reaches a parameter
    p.applyHarpValues (h);
    p.applyTowerValues (t);
    // Three values differ from the current ones by more than the tolerance, but freeze and the NaN
    // are passed over, so only the harp mode opens a gesture.
    EXPECT_EQ (counter.gestures, 1);
    EXPECT_EQ (harp (HarpIndex::freeze), 0.0f);
    EXPECT_EQ (harp (HarpIndex::mode), 3.0f);
    EXPECT_EQ (tower (TowerIndex::swing), 0.0f);

    // The processor belongs to the fixture and outlives counter, so the listener has to be taken
    // off before counter goes out of scope.
    for (auto* param : p.getParameters())
        param->removeListener (&counter);
}

TEST (TowerMaterialValue, CopiesAndSelfAssignment)
{
    TowerMaterial m;
    m.bells = { 60, 64 };
    m.ringerClips[2].notes.push_back ({ 0.5, 1.0, 62, 90 });
    m.myTouch = "PBS";
    // Assigning through a reference makes a real self-assignment without the compiler warning that
    // m = m can draw.
    auto& alias = m;
    // An assignment that emptied its target before copying would lose the bells and the clip note
    // here.
    m = alias;
    EXPECT_EQ (m.bells.size(), 2u);
    EXPECT_EQ (m.ringerClips[2].notes.size(), 1u);
    TowerMaterial copy = m;
    EXPECT_EQ (copy, m);
    // The copy must own its notes: changing 62 to 63 in it leaves the original at 62.
    copy.ringerClips[2].notes[0].note = 63;
    EXPECT_EQ (m.ringerClips[2].notes[0].note, 62);
}

namespace
{
    // Every parameter's raw value, tower first.
    std::vector<float> rawValues (TalvOskaProcessor& p)
    {
        // Values stay normalised and in the order of getParameters, so an index into this list
        // also finds the parameter's name when a check fails.
        std::vector<float> raw;
        for (auto* param : p.getParameters())
            raw.push_back (param->getValue());
        return raw;
    }

    // Takes a plain value and wraps the change in a gesture, as a turned knob does.
    void setPlain (juce::RangedAudioParameter* param, float value)
    {
        param->beginChangeGesture();
        param->setValueNotifyingHost (param->convertTo0to1 (value));
        param->endChangeGesture();
    }
}

// A parameter changed just before a named operation (a knob turned, then a lane drawn or a clip
// dropped, all within one tick of the parameter state's timer) stays a step of its own: undoing
// the operation once takes back exactly what it did. Where the operation sets the same parameter
// again, the undo lands on the value the user had set, not on the one before it.
TEST (NamedSteps, UndoTakesBackOnlyTheOperation)
{
    TempHome home;

    // A one-bar clip: C major triad held, then a melody of sixteenths.
    miditest::Track track;
    // A bar is 1920 ticks, so 120 is a sixteenth. The melody runs 72 74 76 72 74 76 72 74 with
    // velocities from 70 to 119, over the first half of the bar.
    track.note (0, 1920, 60).note (0, 1920, 64).note (0, 1920, 67);
    for (uint32_t i = 0; i < 8; ++i)
        track.note (i * 120, 120, 72 + (int) (i % 3) * 2, 70 + (int) i * 7);
    // The file's name matters: the step labels expected below contain Riff.
    const auto clip = miditest::save (home.dir().getChildFile ("Riff.mid"), miditest::file ({ track }));

    const auto userPreset = home.dir().getChildFile ("Mine.oska");
    ASSERT_TRUE (userPreset.replaceWithText ("<TALV_OSKA><PARAM id=\"colour\" value=\"0.2\"/>"
                                             "<PARAM id=\"bells\" value=\"3\"/>"
                                             "<PARAM id=\"harp_octaves\" value=\"2\"/>"
                                             "<MATERIAL bells=\"60 62\"/></TALV_OSKA>"));
    const auto morvatek = home.dir().getChildFile ("Mist.morvatek");
    ASSERT_TRUE (morvatek.replaceWithText ("<TALV_MORVATEK><PARAM id=\"rate\" value=\"9\"/>"
                                           "<PARAM id=\"octaves\" value=\"3\"/>"
                                           "<MATERIAL lane0=\"1 2 3\"/></TALV_MORVATEK>"));

    // Looks the presets up instead of fixing their positions: the first entry after 0 with a
    // positive towerIndex and the first with a negative one. If either stays at -1, the assertions
    // stop the test before it is used as an index.
    int towerPreset = -1, harpPreset = -1;
    for (size_t i = 1; i < factoryList().size(); ++i)
    {
        if (towerPreset < 0 && factoryList()[i].towerIndex > 0)
            towerPreset = (int) i;
        if (harpPreset < 0 && factoryList()[i].towerIndex < 0)
            harpPreset = (int) i;
    }
    ASSERT_GT (towerPreset, 0);
    ASSERT_GT (harpPreset, 0);

    using Use = TalvOskaProcessor::ClipUse;
    struct Case
    {
        const char* label;         // the step's label begins with this
        bool towerParameter;       // which table the parameter changed first is in
        int index;
        float value;
        std::function<void (TalvOskaProcessor&)> operation;
    };
    // Each row pairs a parameter changed by hand with the operation that follows at once. The
    // value has to differ from the parameter's default, or there would be no first step to undo.
    const Case cases[] = {
        { "NOTE", false, HarpIndex::octaves, 4.0f, [] (TalvOskaProcessor& p)
          {
              // Two steps are drawn before one commit, so a single undo must take both back.
              p.setLaneStep (0, 2, 3.0f);
              p.setLaneStep (0, 3, 5.0f);
              p.commitLaneEdit ("NOTE");
          } },
        { "SHIFT", false, HarpIndex::octaves, 4.0f, [] (TalvOskaProcessor& p)
          {
              p.applyLaneOperation (1, "SHIFT", [] (talv::morvatek::Material& m, std::array<float, kHarpParamCount>& v)
              {
                  m.lane[1][0] = 2.0f;
                  // Octaves goes from the default to 4 by hand and then to 2 here. The first undo
                  // must give 4, the second the default.
                  v[HarpIndex::octaves] = 2.0f;   // the operation sets the parameter changed before it
              });
          } },
        { "CLIP  Riff AS TOWN", true, TowerIndex::colour, 0.9f, [clip] (TalvOskaProcessor& p) { p.importClip (clip, Use::town, 0); } },
        { "CLIP  Riff AS TOWN", true, TowerIndex::key, 5.0f, [clip] (TalvOskaProcessor& p) { p.importClip (clip, Use::town, 0); } },
        { "CLIP  Riff AS BELLS", true, TowerIndex::colour, 0.9f, [clip] (TalvOskaProcessor& p) { p.importClip (clip, Use::bells, 0); } },
        { "CLIP  Riff AS CARD", true, TowerIndex::ringer (1, TowerIndex::rCard), 3.0f,
          [clip] (TalvOskaProcessor& p) { p.importClip (clip, Use::card, 1); } },
        { "CLIP  Riff AS RINGER", true, TowerIndex::ringer (2, TowerIndex::rGate), 0.3f,
          [clip] (TalvOskaProcessor& p) { p.importClip (clip, Use::ringer, 2); } },
        { "CLIP  Riff AS THE HARP'S LANES", false, HarpIndex::gate, 0.2f,
          [clip] (TalvOskaProcessor& p) { p.importClip (clip, Use::harpLanes, 0); } },
        { "CLIP  Riff AS THE HARP'S LANES", true, TowerIndex::colour, 0.9f,
          [clip] (TalvOskaProcessor& p) { p.importClipToHarp (clip); } },
        { "PRESET  ", true, TowerIndex::colour, 0.9f, [towerPreset] (TalvOskaProcessor& p) { p.loadFactoryPreset (towerPreset); } },
        { "PRESET  ", false, HarpIndex::rate, 12.0f, [harpPreset] (TalvOskaProcessor& p) { p.loadFactoryPreset (harpPreset); } },
        { "PRESET  ", false, HarpIndex::octaves, 4.0f, [harpPreset] (TalvOskaProcessor& p) { p.setCurrentProgram (harpPreset); } },
        { "PRESET  Mine", true, TowerIndex::colour, 0.9f, [userPreset] (TalvOskaProcessor& p) { loadUserPreset (p, userPreset); } },
        { "PRESET  Mist  (MORVATEK)", false, HarpIndex::octaves, 4.0f, [morvatek] (TalvOskaProcessor& p) { p.importMorvatekPreset (morvatek); } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.label) + " after " + (c.towerParameter ? "tower " : "harp ") + juce::String (c.index));
        // A new processor for each row starts with default values and an empty undo history.
        TalvOskaProcessor p;
        auto* param = c.towerParameter ? p.towerParams[c.index] : p.harpParams[c.index];
        const float defaultRaw = param->getValue();
        // No message loop runs between this change and the operation, so the parameter state's
        // timer gets no chance to record it first. The operation itself has to keep the two apart.
        setPlain (param, c.value);
        ASSERT_NE (param->getValue(), defaultRaw);

        // Taken after the change by hand and before the operation, which is exactly the state one
        // undo must return to.
        const auto heldBefore = p.held;
        const auto rawBefore = rawValues (p);

        c.operation (p);
        // Only the beginning is compared, so the factory rows need not spell out a preset's name.
        ASSERT_TRUE (stepLabel (p.undoManager.getUndoDescription()).startsWith (c.label))
            << stepLabel (p.undoManager.getUndoDescription());
        // Guards against an operation that did nothing, for which the undo checks below would mean
        // little.
        EXPECT_TRUE (! (p.held == heldBefore) || rawValues (p) != rawBefore);

        p.undoStep();
        EXPECT_TRUE (p.held == heldBefore);
        const auto rawAfter = rawValues (p);
        // Checks all parameters, not just the one changed, since a preset or clip may set many.
        // The tolerance allows for rounding between plain and normalised values.
        for (size_t i = 0; i < rawAfter.size(); ++i)
            EXPECT_NEAR (rawAfter[i], rawBefore[i], 1.0e-6f) << p.getParameters()[(int) i]->getName (64);

        // The parameter's own change is the step before.
        p.undoStep();
        EXPECT_NEAR (param->getValue(), defaultRaw, 1.0e-6f);
    }
}
