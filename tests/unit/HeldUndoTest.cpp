#include "processor/TalvOskaProcessor.h"
#include "processor/StepNames.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>

namespace
{
    struct HeldUndo : ::testing::Test
    {
        TempHome home;
        TalvOskaProcessor p;

        float tower (int i) const { return p.towerParams[i]->convertFrom0to1 (p.towerParams[i]->getValue()); }
        float harp (int i) const { return p.harpParams[i]->convertFrom0to1 (p.harpParams[i]->getValue()); }

        // One undoable edit as every caller makes it: a new town, BELLS and a harp rate.
        void edit (const juce::String& label, int bells, int harpRate, int townRoot)
        {
            const auto before = p.held;
            p.undoManager.beginNewTransaction (stepName (label));
            p.held.material.town = { { townRoot, townRoot + 4, townRoot + 7 } };
            p.held.presetName = label;
            float t[kTowerParamCount], h[kHarpParamCount];
            p.currentTowerValues (t);
            p.currentHarpValues (h);
            t[TowerIndex::bells] = (float) bells;
            h[HarpIndex::rate] = (float) harpRate;
            p.applyTowerValues (t);
            p.applyHarpValues (h);
            p.addHeldStep (before);
        }

        void takePending()
        {
            p.tower.materialPending = false;
            p.harp.lanesPending = false;
        }
    };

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
    EXPECT_EQ (p.tower.pendingMaterial.chords[0].note[0], 60);

    p.undoStep();
    EXPECT_EQ (p.held, Held());
    EXPECT_EQ (tower (TowerIndex::bells), 6.0f);
    EXPECT_EQ (harp (HarpIndex::rate), 5.0f);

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
    juce::MessageManager::getInstance()->runDispatchLoopUntil (300);
    EXPECT_EQ (tower (TowerIndex::bells), 4.0f);
    p.redoStep();
    EXPECT_EQ (tower (TowerIndex::bells), 8.0f);
    EXPECT_EQ (p.held.presetName, "SECOND");
}

TEST_F (HeldUndo, AStepWithoutChangesIsStillOneStepAndRepublishes)
{
    const auto before = p.held;
    p.undoManager.beginNewTransaction (stepName ("NOTHING"));
    p.addHeldStep (before);
    EXPECT_TRUE (p.undoManager.canUndo());
    takePending();
    p.undoStep();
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
    t[TowerIndex::colour] += 5.0e-7f;   // within 1e-6: no gesture
    p.applyTowerValues (t);
    EXPECT_EQ (counter.gestures, 0);

    h[HarpIndex::freeze] = 1.0f;         // momentary keys are never set
    h[HarpIndex::mode] = 3.0f;
    t[TowerIndex::swing] = std::numeric_limits<float>::quiet_NaN();   // never reaches a parameter
    p.applyHarpValues (h);
    p.applyTowerValues (t);
    EXPECT_EQ (counter.gestures, 1);
    EXPECT_EQ (harp (HarpIndex::freeze), 0.0f);
    EXPECT_EQ (harp (HarpIndex::mode), 3.0f);
    EXPECT_EQ (tower (TowerIndex::swing), 0.0f);

    for (auto* param : p.getParameters())
        param->removeListener (&counter);
}

TEST (TowerMaterialValue, CopiesAndSelfAssignment)
{
    TowerMaterial m;
    m.bells = { 60, 64 };
    m.ringerClips[2].notes.push_back ({ 0.5, 1.0, 62, 90 });
    m.myTouch = "PBS";
    auto& alias = m;
    m = alias;
    EXPECT_EQ (m.bells.size(), 2u);
    EXPECT_EQ (m.ringerClips[2].notes.size(), 1u);
    TowerMaterial copy = m;
    EXPECT_EQ (copy, m);
    copy.ringerClips[2].notes[0].note = 63;
    EXPECT_EQ (m.ringerClips[2].notes[0].note, 62);
}
