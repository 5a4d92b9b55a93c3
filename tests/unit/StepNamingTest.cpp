#include "editor/StepNaming.h"
#include "processor/StepNames.h"
#include "processor/TalvOskaProcessor.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>

using namespace talv::oska::ui;

namespace
{
    // Values as their own number, so a label shows exactly which values it compared.
    juce::String plainText (int, float v) { return juce::String (v, 2); }

    struct Change { bool harp; int index; float value; };

    juce::String labelAfter (std::initializer_list<Change> changes)
    {
        GestureSnapshot before, now;
        towerDefaults (before.tower);
        harpDefaults (before.harp);
        now = before;
        for (const auto& c : changes)
            (c.harp ? now.harp : now.tower)[c.index] = c.value;
        return gestureLabel (before.tower, now.tower, before.harp, now.harp, plainText, plainText);
    }
}

TEST (StepNaming, LabelFromWhatChanged)
{
    struct Case { std::initializer_list<Change> changes; const char* label; };
    const Case cases[] = {
        { {}, "CHANGE" },
        { { { false, TowerIndex::colour, 0.25f + 5.0e-7f } }, "CHANGE" },   // within 1e-6
        { { { false, TowerIndex::colour, 0.55f } }, "COLOUR  0.25 > 0.55" },
        // Several: the first in table order names the step, whatever order they moved in.
        { { { false, TowerIndex::dayBars, 8.0f }, { false, TowerIndex::colour, 0.5f }, { false, TowerIndex::tempo, 90.0f } },
          "COLOUR + 2 MORE" },
        { { { false, TowerIndex::instrument, 2.0f }, { false, TowerIndex::key, 3.0f } }, "KEY + 1 MORE" },
        { { { true, HarpIndex::swing, 0.3f } }, "HARP SWING  0.00 > 0.30" },
        { { { true, HarpIndex::clockOut, 1.0f }, { true, HarpIndex::rate, 2.0f } }, "HARP RATE + 1 MORE" },
        // A tower change names the step even when harp values moved too.
        { { { true, HarpIndex::swing, 0.3f }, { false, TowerIndex::bells, 4.0f } }, "BELLS  6.00 > 4.00" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (labelAfter (c.changes), juce::String (c.label));
}

namespace
{
    struct Gestures : ::testing::Test
    {
        TempHome home;
        TalvOskaProcessor p;

        // What a knob's attachment does while it is dragged.
        void turn (juce::RangedAudioParameter* param, float plain)
        {
            param->beginChangeGesture();
            param->setValueNotifyingHost (param->convertTo0to1 (plain));
            param->endChangeGesture();
        }

        float tower (int i) const { return p.towerParams[i]->convertFrom0to1 (p.towerParams[i]->getValue()); }

        juce::StringArray labels() const
        {
            juce::StringArray out;
            for (const auto& name : p.undoManager.getUndoDescriptions())
                out.add (stepLabel (name));
            return out;
        }
    };
}

TEST_F (Gestures, ADragIsOneStepNamedWithTheParametersOwnTexts)
{
    turn (p.towerParams[TowerIndex::colour], 0.4f);
    p.flushParameterState();
    p.undoManager.clearUndoHistory();

    // No message loop runs here: the parameter state's writes reach the history only by the flush
    // the naming makes.
    beginGesture (p);
    turn (p.towerParams[TowerIndex::colour], 0.47f);
    turn (p.towerParams[TowerIndex::colour], 0.55f);
    EXPECT_TRUE (nameGestureStep (p));
    EXPECT_FALSE (nameGestureStep (p));   // a second release finds the press closed and keeps the name

    EXPECT_EQ (labels(), juce::StringArray ({ "COLOUR  40% > 55%" }));
    p.undoStep();
    EXPECT_NEAR (tower (TowerIndex::colour), 0.4f, 1.0e-4f);
    p.redoStep();
    EXPECT_NEAR (tower (TowerIndex::colour), 0.55f, 1.0e-4f);
}

TEST_F (Gestures, HarpOnlyThreeKnobsAndEmptyGestures)
{
    beginGesture (p);
    turn (p.harpParams[HarpIndex::swing], 0.3f);
    nameGestureStep (p);

    beginGesture (p);
    turn (p.towerParams[TowerIndex::spread], 0.9f);
    turn (p.towerParams[TowerIndex::bells], 4.0f);
    turn (p.towerParams[TowerIndex::colour], 0.8f);
    nameGestureStep (p);

    // A click that moved nothing leaves no step and no name for the next one to inherit.
    beginGesture (p);
    EXPECT_FALSE (nameGestureStep (p));

    // Moved and moved back within one gesture: actions without a difference.
    beginGesture (p);
    turn (p.towerParams[TowerIndex::human], 0.6f);
    p.flushParameterState();
    turn (p.towerParams[TowerIndex::human], 0.1f);
    EXPECT_TRUE (nameGestureStep (p));

    EXPECT_EQ (labels(), juce::StringArray ({ "CHANGE", "COLOUR + 2 MORE", "HARP SWING  0% > 30%" }));
}

TEST_F (Gestures, QuickPressesKeepEachGestureInItsOwnStep)
{
    // The second press comes before anything named or flushed the first gesture.
    beginGesture (p);
    turn (p.towerParams[TowerIndex::bells], 4.0f);
    beginGesture (p);
    turn (p.towerParams[TowerIndex::low], 50.0f);
    nameGestureStep (p);

    const auto names = labels();
    ASSERT_EQ (names.size(), 2);
    EXPECT_EQ (names[0], "LOW  45 > 50");

    p.undoStep();
    EXPECT_EQ (tower (TowerIndex::low), 45.0f);
    EXPECT_EQ (tower (TowerIndex::bells), 4.0f);
}

TEST_F (Gestures, AStepAnOperationNamedKeepsItsName)
{
    beginGesture (p);
    p.undoManager.setCurrentTransactionName (stepName ("PRESET  SOMETHING"));
    turn (p.towerParams[TowerIndex::bells], 4.0f);
    EXPECT_FALSE (nameGestureStep (p));
    EXPECT_EQ (labels(), juce::StringArray ({ "PRESET  SOMETHING" }));

    // After an undo the manager waits for a new transaction: nothing to name.
    p.undoStep();
    EXPECT_FALSE (nameGestureStep (p));
}

TEST (StepNaming, WhichPressesCount)
{
    struct Case { bool right, midiTarget, moduleZone, counts; };
    const Case cases[] = {
        { false, false, false, true }, { false, true, false, true }, { false, false, true, true },
        { true, false, false, true }, { true, true, false, false }, { true, false, true, false },
        { true, true, true, false },
    };
    for (const auto& c : cases)
        EXPECT_EQ (pressStartsGesture (c.right, c.midiTarget, c.moduleZone), c.counts)
            << c.right << c.midiTarget << c.moduleZone;
}

TEST (StepNaming, EditorKeys)
{
    const int cmd = juce::ModifierKeys::commandModifier;
    const int shift = juce::ModifierKeys::shiftModifier;
    const int alt = juce::ModifierKeys::altModifier;
    const int ctrl = juce::ModifierKeys::ctrlModifier;
    const int esc = juce::KeyPress::escapeKey;
    struct Case { int code; int mods; EditorKey key; };
    const Case cases[] = {
        { 'z', cmd, EditorKey::undo }, { 'Z', cmd, EditorKey::undo },
        { 'z', cmd | shift, EditorKey::redo }, { 'Z', cmd | shift, EditorKey::redo },
        { 'y', cmd, EditorKey::redo }, { 'Y', cmd, EditorKey::redo },
        { 'z', cmd | alt, EditorKey::none }, { 'z', cmd | shift | alt, EditorKey::none },
        { 'y', cmd | shift, EditorKey::none }, { 'z', 0, EditorKey::none }, { 'z', shift, EditorKey::none },
        { 'x', cmd, EditorKey::none },
        { esc, 0, EditorKey::escape },
        { esc, shift, EditorKey::none }, { esc, ctrl, EditorKey::none }, { esc, alt, EditorKey::none },
    };
    for (const auto& c : cases)
    {
        // A mouse button held while typing changes nothing.
        for (int button : { 0, (int) juce::ModifierKeys::leftButtonModifier })
            EXPECT_EQ (editorKey (juce::KeyPress (c.code, juce::ModifierKeys (c.mods | button), 0)), c.key)
                << c.code << " " << c.mods << " " << button;
    }
}

TEST (StepNaming, EscapeClosesTheFirstThingOpen)
{
    using S = EscapeStep;
    struct Case { EscapeState state; S step; };
    const Case cases[] = {
        { {}, S::nothing },
        { { true, true, true, true, true, true, 2 }, S::cancelLearn },
        { { false, true, true, true, true, true, 2 }, S::closeRandom },
        { { false, false, true, true, true, true, 2 }, S::closeReset },
        { { false, false, false, true, true, true, 2 }, S::closeHistory },
        { { false, false, false, false, true, true, 2 }, S::hideThanks },
        { { false, false, false, false, false, true, 2 }, S::harpFirstPage },
        { { false, false, false, false, false, true, 0 }, S::nothing },
        { { false, false, false, false, false, false, 2 }, S::nothing },   // the sub-page counts only while shown
    };
    for (const auto& c : cases)
        EXPECT_EQ ((int) escapeStep (c.state), (int) c.step);
}
