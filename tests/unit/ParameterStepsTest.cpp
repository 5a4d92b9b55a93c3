#include "processor/StepNames.h"
#include "processor/TalvOskaProcessor.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>

// Parameter changes that no press and no operation made (the host's automation, a mapped
// controller), placed into steps and named with no editor open.
namespace
{
    struct ParameterStepsOutside : ::testing::Test
    {
        TempHome home;
        TalvOskaProcessor p;

        ParameterStepsOutside()
        {
            p.stopTimer();
            p.flushParameterState();
            p.undoManager.clearUndoHistory();
        }

        static void loop (int ms) { juce::MessageManager::getInstance()->runDispatchLoopUntil (ms); }

        void set (juce::RangedAudioParameter* param, float plain) { param->setValueNotifyingHost (param->convertTo0to1 (plain)); }

        // What the parameter state's own timer does: it writes the changes into the history; the
        // loop then runs on.
        void written()
        {
            p.parameters.copyState();
            loop (20);
        }

        juce::StringArray labels() const
        {
            juce::StringArray out;
            for (const auto& name : p.undoManager.getUndoDescriptions())
                out.add (stepLabel (name));
            return out;
        }

        float tower (int k) const { return p.towerParams[k]->convertFrom0to1 (p.towerParams[k]->getValue()); }
    };
}

TEST_F (ParameterStepsOutside, EachChangeIsANamedStepAndARunOfOneParameterIsOne)
{
    auto* bells = p.towerParams[TowerIndex::bells];
    set (bells, 4.0f);
    written();
    set (bells, 5.0f);   // the same parameter again at once: the same step
    written();
    EXPECT_EQ (labels(), juce::StringArray ({ "BELLS  6 > 5" }));

    loop (600);
    set (bells, 3.0f);   // after a pause of more than half a second: a step of its own
    written();
    set (p.towerParams[TowerIndex::colour], 0.9f);   // another parameter: a step of its own
    written();
    // Two written together: one step.
    const float tempo = tower (TowerIndex::tempo);
    set (p.towerParams[TowerIndex::swing], 0.4f);
    set (p.towerParams[TowerIndex::tempo], 100.0f);
    written();
    // Both moving on, as automation plays: still that step.
    for (int n = 1; n <= 3; ++n)
    {
        set (p.towerParams[TowerIndex::swing], 0.4f + 0.1f * (float) n);
        set (p.towerParams[TowerIndex::tempo], 100.0f + (float) n);
        written();
    }
    EXPECT_EQ (labels(), juce::StringArray ({ "TEMPO + 1 MORE", "COLOUR  25% > 90%", "BELLS  5 > 3", "BELLS  6 > 5" }));

    p.undoStep();
    EXPECT_EQ (tower (TowerIndex::tempo), tempo);
    EXPECT_NEAR (tower (TowerIndex::colour), 0.9f, 1.0e-4f);

    // After an undo the next change is a step of its own, named.
    auto* human = p.towerParams[TowerIndex::human];
    const auto humanBefore = human->getCurrentValueAsText();
    set (human, 0.5f);
    written();
    const juce::String humanStep = "HUMAN  " + humanBefore + " > " + human->getCurrentValueAsText();
    EXPECT_EQ (labels(), juce::StringArray (humanStep, "COLOUR  25% > 90%", "BELLS  5 > 3", "BELLS  6 > 5"));
}

TEST_F (ParameterStepsOutside, AMomentaryKeyPressedAndLetGoIsNoStepAndKeepsWhatCanBeRedone)
{
    set (p.towerParams[TowerIndex::bells], 4.0f);
    written();
    set (p.towerParams[TowerIndex::colour], 0.9f);
    written();
    p.undoStep();
    ASSERT_TRUE (p.undoManager.canRedo());

    // FREEZE held from a controller for a second, then let go.
    auto* freeze = p.harpParams[HarpIndex::freeze];
    set (freeze, 1.0f);
    written();
    loop (1000);
    set (freeze, 0.0f);
    written();

    EXPECT_EQ (labels(), juce::StringArray ({ "BELLS  6 > 4" }));
    ASSERT_TRUE (p.undoManager.canRedo());
    p.redoStep();
    EXPECT_NEAR (tower (TowerIndex::colour), 0.9f, 1.0e-4f);
}
