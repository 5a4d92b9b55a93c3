/*
 * Sends mouse, wheel and key events straight to the editor's handlers over a real processor, then
 * checks the parameters, the undo steps and the status line that come out. The fixture's
 * constructor empties the undo history, so a test can compare the complete list of step names and
 * not just the latest one. A knob drag is played in two halves: the editor hears the press and
 * release, and between them the processor's parameter is moved by hand, so the order press, turn,
 * release matters. Work that the editor puts off runs only while the message loop does, which is
 * why several tests run the loop before they read the steps.
 */
#include "EditorRig.h"
#include "editor/menus/MidiLinksMenu.h"
#include "editor/menus/MidiMenu.h"
#include "processor/MidiMap.h"
#include "processor/StepNames.h"

#include <thread>

// The editor's own mouse, key and header-key paths over a real processor. A knob's own press
// shows its value bubble, which needs a display: here the editor hears the press and the knob's
// attachment is played by hand; tests/xvfb drives real presses.
namespace
{
    struct EditorGestures : ::testing::Test
    {
        // Declared before the two references below, because members are initialised in order of
        // declaration and both are taken from the rig.
        EditorRig rig;
        TalvOskaEditor& editor = rig.open();
        TalvOskaProcessor& p = rig.processor;

        EditorGestures()
        {
            // Flushing comes before clearing: a parameter change still waiting to be written would
            // otherwise reach the history afterwards and add a step to the counts the tests rely
            // on.
            p.flushParameterState();
            p.undoManager.clearUndoHistory();
        }

        // The delayed namings the releases started come and go (each frees itself when it runs).
        ~EditorGestures() override { juce::MessageManager::getInstance()->runDispatchLoopUntil (350); }

        // A single click at the centre of the component, in its own coordinates. The press
        // position equals the current position and the dragged flag is false, so a handler sees a
        // plain press or release and no drag.
        static juce::MouseEvent event (juce::Component& c, bool right)
        {
            auto source = juce::Desktop::getInstance().getMainMouseSource();
            const auto mods = right ? juce::ModifierKeys::rightButtonModifier : juce::ModifierKeys::leftButtonModifier;
            const auto at = c.getLocalBounds().getCentre().toFloat();
            return juce::MouseEvent (source, at, juce::ModifierKeys (mods), 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, &c, &c,
                                     juce::Time::getCurrentTime(), at, juce::Time::getCurrentTime(), 1, false);
        }

        // Only the current position moves to the given point; the press position kept in the event
        // stays at the component's centre. That is enough where the handler decides by the current
        // position, as with the module zones.
        static juce::MouseEvent eventAt (juce::Component& c, juce::Point<float> at, bool right)
        {
            auto e = event (c, right);
            return e.withNewPosition (at);
        }

        // What a knob's attachment does while it is dragged.
        void turn (int k, float plain)
        {
            // The value comes in the parameter's own units, such as 4 for BELLS, and the notifying
            // call takes 0 to 1, hence the conversion. The begin and end calls bracket the change
            // as one parameter gesture.
            auto* param = p.towerParams[k];
            param->beginChangeGesture();
            param->setValueNotifyingHost (param->convertTo0to1 (plain));
            param->endChangeGesture();
        }

        // The value goes through the 0 to 1 range and back, which can cost a last digit, so the
        // tests compare COLOUR with a tolerance and whole-number parameters exactly.
        float tower (int k) const { return p.towerParams[k]->convertFrom0to1 (p.towerParams[k]->getValue()); }

        // The parameter formats the value itself, with 24 passed as the maximum length, so the
        // expected step names follow its wording and rounding instead of repeating them here.
        juce::String text (int k, float plain) const
        {
            auto* param = p.towerParams[k];
            return param->getText (param->convertTo0to1 (plain), 24);
        }

        // The newest step comes first, as the undo manager lists what it would undo next. After an
        // instrument choice and then a BELLS drag, index 0 is the drag and index 1 the instrument.
        juce::StringArray labels() const
        {
            juce::StringArray out;
            for (const auto& name : p.undoManager.getUndoDescriptions())
                out.add (stepLabel (name));
            return out;
        }

        // The result tells whether the editor used the key: true means it was taken, false that it
        // is left for others, such as the host.
        bool key (int code, int mods) { return editor.keyPressed (juce::KeyPress (code, juce::ModifierKeys (mods), 0)); }

        // One notch of the mouse wheel on a knob, as the window delivers it (no button held);
        // each notch has its own time, as the slider ignores a repeated one.
        void wheel (juce::Slider& knob, float deltaY)
        {
            auto source = juce::Desktop::getInstance().getMainMouseSource();
            const auto at = knob.getLocalBounds().getCentre().toFloat();
            const auto time = juce::Time::getCurrentTime() + juce::RelativeTime::milliseconds (++notches);
            const juce::MouseEvent e (source, at, {}, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, &knob, &knob, time, at, time, 0, false);
            // The braces zero the other fields, so there is no sideways movement and no reversed,
            // smooth or inertial flag; the vertical delta alone turns the knob.
            juce::MouseWheelDetails details {};
            details.deltaY = deltaY;
            knob.mouseWheelMove (e, details);
        }

        // A press and drag on a knob, as the editor and the knob's attachment hear it.
        void drag (juce::Slider& knob, int k, float plain)
        {
            // The editor has to hear the press before the parameter moves and the release after
            // it, so that the change falls inside one gesture.
            editor.mouseDown (event (knob, false));
            turn (k, plain);
            editor.mouseUp (event (knob, false));
        }

        // Lets timers and queued messages run for this many milliseconds. Without it the test body
        // holds the message thread and nothing the editor has put off can happen.
        static void loop (int ms) { juce::MessageManager::getInstance()->runDispatchLoopUntil (ms); }

        // Goes up by one for each wheel notch and is added to the current time in milliseconds, so
        // two notches within the same millisecond still carry different times.
        int notches = 0;
    };

    // JUCE's command modifier is Ctrl on Windows and Linux and Cmd on macOS, so the shortcuts
    // follow the platform.
    constexpr int ctrl = juce::ModifierKeys::commandModifier;
    constexpr int shift = juce::ModifierKeys::shiftModifier;
    constexpr int alt = juce::ModifierKeys::altModifier;
}

TEST_F (EditorGestures, AKnobGestureIsOneNamedStepThatTheKeysUndoAndRedo)
{
    const float before = tower (TowerIndex::colour);
    editor.mouseDown (event (editor.colourKnob, false));
    // Two parameter gestures inside one press must still give one step. Its name runs from the
    // value before the press to the last one, 0.55; the 0.47 in between does not appear.
    turn (TowerIndex::colour, 0.47f);
    turn (TowerIndex::colour, 0.55f);
    editor.mouseUp (event (editor.colourKnob, false));
    EXPECT_EQ (labels(), juce::StringArray ({ "COLOUR  " + text (TowerIndex::colour, before) + " > " + text (TowerIndex::colour, 0.55f) }));

    // Ctrl+Alt+Z is not ours: it goes on to the host and changes nothing.
    EXPECT_FALSE (key ('Z', ctrl | alt));
    EXPECT_FALSE (key ('Z', 0));
    EXPECT_NEAR (tower (TowerIndex::colour), 0.55f, 1.0e-4f);

    EXPECT_TRUE (key ('Z', ctrl));
    EXPECT_NEAR (tower (TowerIndex::colour), before, 1.0e-4f);
    EXPECT_TRUE (key ('Z', ctrl | shift));
    EXPECT_NEAR (tower (TowerIndex::colour), 0.55f, 1.0e-4f);
    // The lower-case letter undoes as well, and Ctrl+Y redoes just as Ctrl+Shift+Z does, so this
    // pair ends at 0.55 again.
    EXPECT_TRUE (key ('z', ctrl));
    EXPECT_TRUE (key ('Y', ctrl));
    EXPECT_NEAR (tower (TowerIndex::colour), 0.55f, 1.0e-4f);
}

TEST_F (EditorGestures, RightPressesInAModuleZoneStartNoStep)
{
    // The module menu opens as data here (there is no screen to show it on).
    int menus = 0;
    // The replacement counts the call and drops the handler, so a menu is opened but no item is
    // ever chosen from it.
    editor.menuShow.instead = [&menus] (const talv::oska::ui::MenuModel&, talv::oska::ui::MenuShow::Handler) { ++menus; };

    const int before = editor.gestureCount;
    // The zone's centre is in the content's units, and the presses are sent with the content as
    // their component, so no conversion is needed.
    const auto bells = editor.zones[0].getCentre().toFloat();
    editor.mouseDown (eventAt (editor.content, bells, true));
    EXPECT_EQ (editor.gestureCount, before);
    EXPECT_EQ (menus, 1);

    // Outside every zone, or with the left button, a press on the page is a gesture.
    editor.mouseDown (eventAt (editor.content, { 5.0f, 635.0f }, true));
    EXPECT_EQ (editor.gestureCount, before + 1);
    // The same point as the first press: only the button differs, which shows that it is the right
    // button inside a zone that is kept out of the gesture count.
    editor.mouseDown (eventAt (editor.content, bells, false));
    EXPECT_EQ (editor.gestureCount, before + 2);
}

TEST_F (EditorGestures, TheRightButtonNeverClicksAKey)
{
    juce::Button* keys[] { &editor.saveKey, &editor.presetKey, &editor.writeKey, &editor.takeKey, &editor.viewToggle,
                           &editor.midiKey, &editor.viewKey, &editor.bobKey, &editor.previousKey, &editor.instrumentKeys[1],
                           &editor.harpPage->takeKey, &editor.harpPage->loadClipKey };
    for (auto* k : keys)
    {
        SCOPED_TRACE (k->getButtonText());
        // A hidden JUCE button does not go down when pressed, and not every key shows on the page
        // as it opens. Giving each key a size and showing it keeps the check for no click from
        // passing merely because the key was hidden.
        k->setBounds (0, 0, 40, 20);
        k->setVisible (true);
        int clicks = 0;
        // Takes the place of the key's own action, so the test counts the click without saving,
        // loading or opening anything.
        k->onClick = [&clicks] { ++clicks; };
        juce::Component& c = *k;   // the key's own handlers, as the window calls them
        c.mouseDown (event (*k, true));
        c.mouseUp (event (*k, true));
        EXPECT_EQ (clicks, 0);
        // The left press is the counter-check: it proves that the same key can click, so the zero
        // above comes from the button used.
        c.mouseDown (event (*k, false));
        c.mouseUp (event (*k, false));
        EXPECT_EQ (clicks, 1);
    }
}

TEST_F (EditorGestures, EscapeClosesInOrder)
{
    // Arms learning directly, with GAP as its target; -1 stands for no learning. With sub-page 2
    // also open below, the first Escape has two things to choose from and must end the learning
    // only.
    p.midiMap->learnTarget.store (TowerIndex::gap);
    rig.setTower (TowerIndex::instrument, 1.0f);
    editor.updateView();
    ASSERT_TRUE (editor.harpShown);
    editor.harpPage->setPage (2);

    EXPECT_TRUE (key (juce::KeyPress::escapeKey, 0));
    EXPECT_EQ (p.midiMap->learnTarget.load(), -1);
    EXPECT_EQ (editor.currentStatus(), "MIDI LEARN CANCELLED");
    EXPECT_EQ (editor.harpPage->getPage(), 2);

    // Escape together with Shift is not used, so the sub-page stays open until the plain key
    // comes.
    EXPECT_FALSE (key (juce::KeyPress::escapeKey, shift));
    EXPECT_EQ (editor.harpPage->getPage(), 2);

    EXPECT_TRUE (key (juce::KeyPress::escapeKey, 0));
    EXPECT_EQ (editor.harpPage->getPage(), 0);
    EXPECT_TRUE (key (juce::KeyPress::escapeKey, 0));   // nothing open: used all the same
}

TEST_F (EditorGestures, InstrumentKeysAreOneStepEachAndFlipTheView)
{
    editor.instrumentKeys[1].onClick();
    // A press right after the choice, before any timer ran: its own step.
    editor.mouseDown (event (editor.bellsKnob, false));
    turn (TowerIndex::bells, 4.0f);
    editor.mouseUp (event (editor.bellsKnob, false));

    const auto names = labels();
    ASSERT_EQ (names.size(), 2);
    EXPECT_EQ (names[1], "INSTRUMENT  THE HARP");
    EXPECT_TRUE (editor.harpShown);
    EXPECT_EQ (editor.currentStatus(), "INSTRUMENT  |  THE HARP  |  UNDO TAKES IT BACK");

    // The lit HARP key does nothing; TOWER > HARP keeps the page; clicked again it flips it.
    editor.instrumentKeys[1].onClick();
    EXPECT_EQ (labels().size(), 2);
    // Goes from instrument 1 to 2, a real change and so a third step, while the harp stays in
    // view. The click after it finds 2 already chosen, so it turns the view over and adds no step.
    editor.instrumentKeys[2].onClick();
    EXPECT_TRUE (editor.harpShown);
    EXPECT_EQ (labels().size(), 3);
    editor.instrumentKeys[2].onClick();
    EXPECT_FALSE (editor.harpShown);
    EXPECT_EQ (labels().size(), 3);

    // The three steps come off newest first: the instrument goes from 2 to 1 with BELLS still at
    // 4, then BELLS from 4 to 6, then the instrument from 1 to 0.
    p.undoStep();
    EXPECT_EQ ((int) tower (TowerIndex::instrument), 1);
    EXPECT_EQ (tower (TowerIndex::bells), 4.0f);
    p.undoStep();
    EXPECT_EQ (tower (TowerIndex::bells), 6.0f);
    p.undoStep();
    EXPECT_EQ ((int) tower (TowerIndex::instrument), 0);
}

TEST_F (EditorGestures, AComboChoiceAfterTheReleaseIsNamed)
{
    // The popup's choice arrives after the press and release on the box.
    const float before = tower (TowerIndex::key);
    editor.mouseDown (event (editor.keyBox, false));
    editor.mouseUp (event (editor.keyBox, false));
    // The synchronous notification runs the box's listeners before the call returns, when the
    // release is already over. Index 2 counts from zero and matches the plain value 2 in the
    // expected name.
    editor.keyBox.setSelectedItemIndex (2, juce::sendNotificationSync);
    juce::MessageManager::getInstance()->runDispatchLoopUntil (50);

    EXPECT_EQ (labels(), juce::StringArray ({ "KEY  " + text (TowerIndex::key, before) + " > " + text (TowerIndex::key, 2.0f) }));
    p.undoStep();
    EXPECT_EQ (tower (TowerIndex::key), before);
}

TEST_F (EditorGestures, CallKeysTouchAndMidiSettings)
{
    // A call key leaves a number in the processor's request, 1 for BOB and 2 for SINGLE, and the
    // status line names the moment it is due.
    editor.bobKey.onClick();
    EXPECT_EQ (p.tower.callRequest.load(), 1);
    EXPECT_EQ (editor.currentStatus(), "BOB  |  AT THE NEXT LEAD END");
    editor.singleKey.onClick();
    EXPECT_EQ (p.tower.callRequest.load(), 2);
    EXPECT_EQ (editor.currentStatus(), "SINGLE  |  AT THE NEXT LEAD END");

    // Gives the undo further down an earlier touch to bring back.
    p.held.material.myTouch = "PB";
    // Blanks and the x are dropped and the rest is put in capitals, so "pp b s x" is kept as PPBS.
    // The touch choice moves to 8 along with it, the one the status line calls MINE.
    editor.touchWritten ("pp b s x");
    EXPECT_EQ (juce::String (p.held.material.myTouch), "PPBS");
    EXPECT_EQ ((int) tower (TowerIndex::touch), 8);
    EXPECT_EQ (editor.currentStatus(), "TOUCH  |  MINE  |  PPBS");
    EXPECT_EQ (labels(), juce::StringArray ({ "TOUCH  PPBS" }));
    // The written touch and the touch choice form one step, so a single undo must restore both: PB
    // and choice 0.
    EXPECT_TRUE (key ('Z', ctrl));
    EXPECT_EQ (juce::String (p.held.material.myTouch), "PB");
    EXPECT_EQ ((int) tower (TowerIndex::touch), 0);

    editor.handleMidiLinksMenuResult (talv::oska::ui::MidiLinksIds::omni + 3);
    EXPECT_EQ (p.inputChannel(), 3);
    EXPECT_EQ (editor.currentStatus(), "MIDI  |  CHANNEL 3  |  PROGRAM CHANGE ON");
    // A JUCE menu reports 0 when it is closed without a choice, so neither the channel nor the
    // status may change.
    editor.handleMidiLinksMenuResult (0);
    EXPECT_EQ (editor.currentStatus(), "MIDI  |  CHANNEL 3  |  PROGRAM CHANGE ON");
}

TEST_F (EditorGestures, ActionKeysCarryTheirMidiTargets)
{
    struct Case { juce::Component* key; int target; };
    // Action keys are numbered from a base of their own and controls that stand for a parameter
    // use its tower index, so one integer covers both kinds. The value -1 marks a key with no MIDI
    // target.
    const Case cases[] {
        { &editor.randomKey, midiActionBase + MidiAction::random },
        { &editor.nextKey, midiActionBase + MidiAction::nextPreset },
        { &editor.previousKey, midiActionBase + MidiAction::previousPreset },
        { &editor.bobKey, midiActionBase + MidiAction::bob },
        { &editor.singleKey, midiActionBase + MidiAction::single },
        { &editor.instrumentKeys[2], TowerIndex::instrument },
        { &editor.colourKnob, TowerIndex::colour },
        { &editor.saveKey, -1 }, { &editor.takeKey, -1 }, { &editor.writeKey, -1 }, { &editor.midiKey, -1 },
    };
    for (const auto& c : cases)
        EXPECT_EQ (talv::oska::ui::findMidiTarget (c.key), c.target) << c.key->getName();
}

TEST_F (EditorGestures, ChangesMadeWithoutAPressAreStepsOfTheirOwn)
{
    // A wheel turn, keys on a focused box or the host's automation after another step: the
    // change is a step of its own, named from its own values, and its undo takes back only it.
    struct Case
    {
        // The first function leaves one named step behind, the second moves parameter k without a
        // press on the editor. The loop at the end treats every case alike, so a new case needs
        // only these parts.
        const char* what;
        std::function<void()> stepBefore, change;
        int k;
    };
    // Where a change comes in several parts, such as three notches or two arrow keys 40 ms apart,
    // the parts must still join into one step, because the loop accepts just two labels in all.
    const Case cases[] {
        { "a wheel notch on SWING after the next preset",
          [this] { editor.mouseDown (event (editor.nextKey, false)); editor.nextKey.onClick(); editor.mouseUp (event (editor.nextKey, false)); },
          [this] { wheel (editor.swingKnob, 0.5f); },
          TowerIndex::swing },
        { "a wheel notch on BELLS after a press on COLOUR",
          [this] { drag (editor.colourKnob, TowerIndex::colour, 0.7f); },
          [this] { wheel (editor.bellsKnob, 0.5f); },
          TowerIndex::bells },
        { "three wheel notches on SWING within half a second",
          [this] { drag (editor.colourKnob, TowerIndex::colour, 0.6f); },
          [this] { for (int n = 0; n < 3; ++n) { wheel (editor.swingKnob, 0.5f); loop (40); } },
          TowerIndex::swing },
        { "two arrow keys on the focused KEY box",
          [this] { drag (editor.colourKnob, TowerIndex::colour, 0.4f); },
          [this] { for (int n = 0; n < 2; ++n) { editor.keyBox.keyPressed (juce::KeyPress (juce::KeyPress::downKey)); loop (40); } },
          TowerIndex::key },
        { "a wheel notch on BELLS right after one on SWING",
          [this] { wheel (editor.swingKnob, 0.5f); },
          [this] { wheel (editor.bellsKnob, -0.5f); },
          TowerIndex::bells },
        { "the host's automation of BELLS after a press on COLOUR",
          [this] { drag (editor.colourKnob, TowerIndex::colour, 0.3f); },
          [this]
          {
              // The value is set from a second thread, as a host may do, and the thread is joined
              // before anything is checked. The wait that follows ends at the second label, or
              // after 40 rounds of 30 ms, about 1.2 seconds.
              std::thread host ([this] { p.towerParams[TowerIndex::bells]->setValueNotifyingHost (p.towerParams[TowerIndex::bells]->convertTo0to1 (9.0f)); });
              host.join();
              // The parameter state writes it from its own timer.
              for (int n = 0; n < 40 && labels().size() < 2; ++n)
                  loop (30);
          },
          TowerIndex::bells },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // The cases share one editor and some of them move BELLS, so it returns to 6 each time.
        // Flushing before clearing keeps this reset out of the history.
        rig.setTower (TowerIndex::bells, 6.0f);
        p.flushParameterState();
        p.undoManager.clearUndoHistory();
        loop (30);

        c.stepBefore();
        loop (30);
        p.flushParameterState();
        // Exactly one step must stand here, otherwise the second label checked below could not be
        // put down to the change.
        ASSERT_EQ (labels().size(), 1);
        // All the tower's values are kept, not just the one that changes, so that the undo can be
        // checked for side effects on the others.
        float before[kTowerParamCount], after[kTowerParamCount];
        p.currentTowerValues (before);

        c.change();
        loop (30);
        p.currentTowerValues (after);
        // A knob already at the end of its range would not move, and the checks of the name and
        // the undo would then prove nothing.
        ASSERT_GT (std::abs (after[c.k] - before[c.k]), 1.0e-4f);

        const auto names = labels();
        ASSERT_EQ (names.size(), 2) << names.joinIntoString (" | ");
        EXPECT_EQ (names[0], towerSpecs()[(size_t) c.k].name + "  " + text (c.k, before[c.k]) + " > " + text (c.k, after[c.k]));

        // The values in before were read after the first step, so matching them shows that the
        // undo takes back the whole change and leaves that first step in place.
        p.undoStep();
        float undone[kTowerParamCount];
        p.currentTowerValues (undone);
        for (int i = 0; i < kTowerParamCount; ++i)
            EXPECT_NEAR (undone[i], before[i], 1.0e-4f) << towerSpecs()[(size_t) i].name;
    }
}
