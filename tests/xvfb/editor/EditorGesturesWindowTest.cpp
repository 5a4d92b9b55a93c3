#include "editor/TalvOskaEditor.h"
#include "processor/MidiMap.h"
#include "processor/StepNames.h"
#include "support/TempHome.h"
#include "../WindowPump.h"

#include <gtest/gtest.h>

// Playing the editor by hand in a real window: presses, drags and releases go in through the
// window's peer as the display would send them, so the controls and the editor hear them in the
// order JUCE delivers them.
namespace
{
    struct EditorByHand : ::testing::Test
    {
        TempHome home;
        TalvOskaProcessor p;
        std::unique_ptr<juce::AudioProcessorEditor> owned { p.createEditorIfNeeded() };
        TalvOskaEditor& editor = *dynamic_cast<TalvOskaEditor*> (owned.get());
        juce::DocumentWindow window { "TALV OSKA", juce::Colours::black, juce::DocumentWindow::closeButton };

        EditorByHand()
        {
            // JUCE's own title bar: with the display's, JUCE closes an open menu on every
            // ConfigureNotify the window gets, as when a musician drags the window, and the
            // display sends those for JUCE's own back-buffer bookkeeping too.
            window.setUsingNativeTitleBar (false);
            window.setContentNonOwned (owned.get(), true);
            window.setVisible (true);
            pumpUntil ([this] { return editor.isShowing(); });
            editor.setSize (1000, 640);
            // The display places and sizes the window in its own time.
            pumpUntil ([this] { return window.getPeer() != nullptr && window.getPeer()->getBounds().getWidth() >= 1000; });
            pump (200);
            settleWindow (window);
            p.flushParameterState();
            p.undoManager.clearUndoHistory();
        }

        ~EditorByHand() override
        {
            juce::PopupMenu::dismissAllActiveMenus();
            juce::ModalComponentManager::getInstance()->cancelAllModalComponents();
            pump (60);
            window.clearContentComponent();
            owned.reset();
            pump (20);
        }

        // One mouse event at a point of a component, with the buttons held after it.
        void mouse (juce::Component& c, juce::Point<float> at, juce::ModifierKeys buttons)
        {
            ASSERT_TRUE (sendMouse (window, c, at, buttons));
        }

        void click (juce::Component& c, juce::ModifierKeys button)
        {
            const auto centre = c.getLocalBounds().getCentre().toFloat();
            readDisplayEvents (window);
            mouse (c, centre, {});
            mouse (c, centre, button);
            mouse (c, centre, {});
        }

        float tower (int k) const { return p.towerParams[k]->convertFrom0to1 (p.towerParams[k]->getValue()); }

        juce::StringArray labels()
        {
            juce::StringArray out;
            for (const auto& name : p.undoManager.getUndoDescriptions())
                out.add (stepLabel (name));
            return out;
        }

        static int desktopCount() { return juce::Desktop::getInstance().getNumComponents(); }

        // The newest window on the desktop: a menu or dialog just shown.
        static juce::Component* newestWindow() { return juce::Desktop::getInstance().getComponent (desktopCount() - 1); }

        void playBlock (const juce::MidiMessage& message)
        {
            juce::AudioBuffer<float> audio (2, 256);
            juce::MidiBuffer midi;
            midi.addEvent (message, 0);
            p.processBlock (audio, midi);
        }

        const juce::ModifierKeys left { juce::ModifierKeys::leftButtonModifier };
        const juce::ModifierKeys right { juce::ModifierKeys::rightButtonModifier };
    };
}

TEST_F (EditorByHand, RightClickOnAKnobOpensItsMenuAndLearnTakesTheNextController)
{
    const float colour = tower (TowerIndex::colour);
    const int presses = editor.gestureCount;
    const int windows = desktopCount();

    click (editor.colourKnob, right);
    ASSERT_TRUE (pumpUntil ([windows] { return desktopCount() > windows; })) << "no MIDI menu was shown";
    EXPECT_EQ (tower (TowerIndex::colour), colour);
    EXPECT_EQ (editor.gestureCount, presses);
    EXPECT_TRUE (labels().isEmpty());

    // The first item that can be chosen is MIDI LEARN.
    auto* menu = newestWindow();
    menu->keyPressed (juce::KeyPress (juce::KeyPress::downKey));
    menu->keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
    ASSERT_TRUE (pumpUntil ([this] { return p.midiMap->learnTarget.load() == TowerIndex::colour; }));
    EXPECT_EQ (editor.currentStatus(), "MIDI LEARN  |  COLOUR  |  MOVE A KNOB OR FADER ON YOUR CONTROLLER");

    p.prepareToPlay (48000.0, 256);
    playBlock (juce::MidiMessage::controllerEvent (1, 21, 10));   // learned, moves nothing
    EXPECT_EQ (p.midiMap->learnTarget.load(), -1);
    playBlock (juce::MidiMessage::controllerEvent (1, 21, 100));
    auto* param = p.towerParams[TowerIndex::colour];
    EXPECT_NEAR (param->getValue(), 100.0f / 127.0f, 1.0e-4f);
    EXPECT_TRUE (pumpUntil ([this] { return editor.currentStatus() == "MIDI  |  COLOUR  <  CC 21, CHANNEL 1"; }));
    EXPECT_TRUE (p.midiMap->midiMapFile().existsAsFile());
}

TEST_F (EditorByHand, ADragOnAKnobIsOneNamedStep)
{
    auto& knob = editor.colourKnob;
    const float before = tower (TowerIndex::colour);
    const auto centre = knob.getLocalBounds().getCentre().toFloat();
    mouse (knob, centre, {});
    mouse (knob, centre, left);
    for (int dy = 4; dy <= 40; dy += 4)
        mouse (knob, centre.translated (0.0f, (float) -dy), left);
    mouse (knob, centre.translated (0.0f, -40.0f), {});
    pump (400);   // the second naming comes and goes

    const float after = tower (TowerIndex::colour);
    ASSERT_GT (after, before + 0.01f);
    auto* param = p.towerParams[TowerIndex::colour];
    EXPECT_EQ (labels(), juce::StringArray ({ "COLOUR  " + param->getText (param->convertTo0to1 (before), 24) + " > "
                                              + param->getText (param->convertTo0to1 (after), 24) }));
    editor.keyPressed (juce::KeyPress ('Z', juce::ModifierKeys::commandModifier, 0));
    EXPECT_NEAR (tower (TowerIndex::colour), before, 1.0e-4f);
}

TEST_F (EditorByHand, ASliderThatJumpsAtThePressKeepsItsOldValueInTheStep)
{
    // A linear slider moves to the pointer at the press, before the editor hears the press.
    talv::oska::ui::Learnable<juce::Slider> slider;
    slider.setSliderStyle (juce::Slider::LinearHorizontal);
    slider.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
    juce::AudioProcessorValueTreeState::SliderAttachment attachment (p.parameters, "swing", slider);
    editor.content.addAndMakeVisible (slider);
    slider.setBounds (300, 300, 200, 20);
    slider.toFront (false);
    const float before = tower (TowerIndex::swing);

    // A named operation just before (a menu's choice): it stays whole and apart.
    float values[kTowerParamCount];
    p.currentTowerValues (values);
    values[TowerIndex::gap] = 1.0f;
    p.beginUndoStep ("OPERATION");
    p.applyTowerValues (values);

    mouse (slider, { 190.0f, 10.0f }, {});
    mouse (slider, { 190.0f, 10.0f }, left);
    mouse (slider, { 190.0f, 10.0f }, {});

    const float after = tower (TowerIndex::swing);
    ASSERT_GT (std::abs (after - before), 0.01f);
    auto* param = p.towerParams[TowerIndex::swing];
    juce::StringArray expected;
    expected.add ("SWING  " + param->getText (param->convertTo0to1 (before), 24) + " > "
                  + param->getText (param->convertTo0to1 (after), 24));
    expected.add ("OPERATION");
    EXPECT_EQ (labels(), expected);
    p.undoStep();
    EXPECT_NEAR (tower (TowerIndex::swing), before, 1.0e-4f);
    EXPECT_EQ (tower (TowerIndex::gap), 1.0f);
    p.undoStep();
    EXPECT_EQ (tower (TowerIndex::gap), 0.0f);
    editor.content.removeChildComponent (&slider);
}

TEST_F (EditorByHand, TheTouchWriterIsFilledAndConfirmed)
{
    p.held.material.myTouch = "PB";
    auto* touch = p.towerParams[TowerIndex::touch];
    touch->setValueNotifyingHost (touch->convertTo0to1 (8.0f));
    ASSERT_TRUE (pumpUntil ([this] { return editor.writeKey.isVisible(); }));
    p.flushParameterState();
    p.undoManager.clearUndoHistory();

    // The key's own click (the presses above cover the pointer's road to a control).
    editor.writeKey.triggerClick();
    juce::AlertWindow* dialog = nullptr;
    ASSERT_TRUE (pumpUntil ([&dialog]
    {
        for (int i = 0; i < desktopCount(); ++i)
            if (auto* w = dynamic_cast<juce::AlertWindow*> (juce::Desktop::getInstance().getComponent (i)))
                if (w->getName() == "WRITE A TOUCH")
                    dialog = w;
        return dialog != nullptr;
    })) << "no touch writer";
    auto* calls = dialog->getTextEditor ("calls");
    ASSERT_NE (calls, nullptr);
    EXPECT_EQ (calls->getText(), "PB");
    calls->setText ("pp b s x");
    dialog->triggerButtonClick ("RING IT");

    ASSERT_TRUE (pumpUntil ([this] { return p.held.material.myTouch == "PPBS"; }));
    EXPECT_EQ (editor.currentStatus(), "TOUCH  |  MINE  |  PPBS");
    EXPECT_EQ (labels(), juce::StringArray ({ "TOUCH  PPBS" }));
    p.undoStep();
    EXPECT_EQ (juce::String (p.held.material.myTouch), "PB");
    EXPECT_EQ ((int) tower (TowerIndex::touch), 8);
}

TEST_F (EditorByHand, AStepAnOperationNamesAtThePressStaysWholeAndNamed)
{
    // A view that runs a named operation at the press itself (as a lane edit closed by a
    // double click does): the editor's gesture neither splits nor renames it.
    struct OperationAtPress : juce::Component
    {
        explicit OperationAtPress (TalvOskaProcessor& pr) : processor (pr) {}
        void mouseDown (const juce::MouseEvent&) override
        {
            const auto before = processor.held;
            processor.held.material.myTouch = "SSS";
            float values[kTowerParamCount];
            processor.currentTowerValues (values);
            values[TowerIndex::bells] = 3.0f;
            values[TowerIndex::gap] = 1.0f;
            processor.beginUndoStep ("OPERATION");
            processor.applyTowerValues (values);
            processor.addHeldStep (before);
        }
        TalvOskaProcessor& processor;
    } view (p);
    editor.content.addAndMakeVisible (view);
    view.setBounds (300, 300, 100, 40);
    view.toFront (false);

    const float bells = tower (TowerIndex::bells);
    click (view, left);
    pump (400);

    EXPECT_EQ (labels(), juce::StringArray ({ "OPERATION" }));
    p.undoStep();
    EXPECT_EQ (tower (TowerIndex::bells), bells);
    EXPECT_EQ (tower (TowerIndex::gap), 0.0f);
    EXPECT_EQ (juce::String (p.held.material.myTouch), "");
    editor.content.removeChildComponent (&view);
}

TEST_F (EditorByHand, HoldingAHarpPadLeavesNoStepAndKeepsWhatCanBeRedone)
{
    auto* instrument = p.towerParams[TowerIndex::instrument];
    instrument->setValueNotifyingHost (instrument->convertTo0to1 (1.0f));
    ASSERT_TRUE (pumpUntil ([this] { return editor.harpPage->isShowing(); }));

    // Two steps, the second undone: UNDO and REDO both have something to do.
    p.flushParameterState();
    p.undoManager.clearUndoHistory();
    for (const int k : { HarpIndex::swing, HarpIndex::gate })
    {
        float values[kHarpParamCount];
        p.currentHarpValues (values);
        values[k] = 0.8f;
        p.beginUndoStep (k == HarpIndex::swing ? "FIRST" : "SECOND");
        p.applyHarpValues (values);
    }
    p.undoStep();
    pump (60);

    // FREEZE held long enough for the parameter state to write it down, then let go.
    auto* freeze = p.harpParams[HarpIndex::freeze];
    auto& pad = editor.harpPage->pads[0];
    const auto centre = pad.getLocalBounds().getCentre().toFloat();
    mouse (pad, centre, {});
    mouse (pad, centre, left);
    EXPECT_EQ (freeze->getValue(), 1.0f);
    pump (900);
    EXPECT_EQ ((float) p.parameters.state.getChildWithProperty ("id", freeze->getParameterID()).getProperty ("value"), 1.0f);
    mouse (pad, centre, {});
    pump (100);
    EXPECT_EQ (freeze->getValue(), 0.0f);

    EXPECT_EQ (labels(), juce::StringArray ({ "FIRST" }));
    ASSERT_TRUE (p.undoManager.canRedo());
    EXPECT_EQ (stepLabel (p.undoManager.getRedoDescription()), "SECOND");
    p.redoStep();
    EXPECT_NEAR (p.harpParams[HarpIndex::gate]->convertFrom0to1 (p.harpParams[HarpIndex::gate]->getValue()), 0.8f, 1.0e-4f);
}

TEST_F (EditorByHand, AGestureBegunDuringAPressOpensNoStepInsideTheListenerCall)
{
    // JUCE tells the editor of a gesture under the processor's listener lock, which the audio
    // thread takes too when a mapped controller moves a parameter. A view whose press begins a
    // gesture, as a slider's attachment does, looks at the history around that call.
    struct GestureAtPress : juce::Component
    {
        explicit GestureAtPress (TalvOskaProcessor& pr) : processor (pr) {}
        void mouseDown (const juce::MouseEvent&) override
        {
            auto& undo = processor.undoManager;
            auto* gap = processor.towerParams[TowerIndex::gap];
            gap->setValueNotifyingHost (1.0f);   // waiting to be written into the history
            const auto child = processor.parameters.state.getChildWithProperty ("id", gap->getParameterID());
            actionsBefore = undo.getNumActionsInCurrentTransaction();
            stepsBefore = undo.getUndoDescriptions().size();

            auto* swing = processor.towerParams[TowerIndex::swing];
            swing->beginChangeGesture();

            actionsAfter = undo.getNumActionsInCurrentTransaction();
            stepsAfter = undo.getUndoDescriptions().size();
            gapWritten = (float) child.getProperty ("value") > 0.5f;
            swing->setValueNotifyingHost (0.9f);
        }
        void mouseUp (const juce::MouseEvent&) override { processor.towerParams[TowerIndex::swing]->endChangeGesture(); }

        TalvOskaProcessor& processor;
        int actionsBefore = -1, actionsAfter = -1, stepsBefore = -1, stepsAfter = -1;
        bool gapWritten = true;
    } view (p);
    editor.content.addAndMakeVisible (view);
    view.setBounds (300, 300, 100, 40);
    view.toFront (false);

    float values[kTowerParamCount];
    p.currentTowerValues (values);
    values[TowerIndex::bells] = 3.0f;
    p.beginUndoStep ("OPERATION");
    p.applyTowerValues (values);

    const float swing = tower (TowerIndex::swing);
    click (view, left);
    pump (100);

    EXPECT_GT (view.actionsBefore, 0);
    EXPECT_EQ (view.actionsAfter, view.actionsBefore);
    EXPECT_EQ (view.stepsAfter, view.stepsBefore);
    EXPECT_FALSE (view.gapWritten);

    // The press still makes whole steps: the change before it apart, the press's own after it.
    auto* param = p.towerParams[TowerIndex::swing];
    const auto names = labels();
    ASSERT_EQ (names.size(), 3);
    EXPECT_EQ (names[0], "SWING  " + param->getText (param->convertTo0to1 (swing), 24) + " > " + param->getText (0.9f, 24));
    EXPECT_EQ (names[2], "OPERATION");
    p.undoStep();
    EXPECT_NEAR (tower (TowerIndex::swing), swing, 1.0e-4f);
    EXPECT_EQ (tower (TowerIndex::gap), 1.0f);
    editor.content.removeChildComponent (&view);
}
