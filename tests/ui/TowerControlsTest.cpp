/*
 * Opens the real editor on a processor and holds its controls against the tables in TowerControls
 * and towerSpecs: MIDI target, tooltip and the link to a parameter. The table loops do most of the
 * work, handing bound controls to expectBound, which pushes a value from parameter to control and
 * then another from control to parameter. Literal indices, ids and texts beside the loops pin the
 * tables themselves, which a loop reading both sides from them could not do. Clicks are followed
 * by a short run of the message loop before their effect is read.
 */
#include "ui/EditorRig.h"
#include "editor/controls/TowerControls.h"

namespace
{
    // The rig is a base class, so a test can hand itself to expectBound as the EditorRig.
    // GoogleTest builds a new fixture for each test, so values moved in one do not reach the next.
    struct TowerControlsTest : ::testing::Test, EditorRig {};

    int midiTargetOf (const juce::Component& c)
    {
        // -1 stands for a control that carries no midiTarget property.
        return (int) c.getProperties().getWithDefault ("midiTarget", -1);
    }

    juce::String tooltipOf (juce::Component& c)
    {
        // juce::Component has no tooltip of its own, so a control that is not a TooltipClient
        // gives an empty string and fails against a row that has a text.
        auto* client = dynamic_cast<juce::TooltipClient*> (&c);
        return client != nullptr ? client->getTooltip() : juce::String();
    }

    // Moves the parameter to a value away from where it is and back to its default, and checks
    // that the control follows (the binding runs both ways through the attachment).
    void expectBound (EditorRig& rig, juce::Component& c, int k)
    {
        const auto& spec = towerSpecs()[(size_t) k];
        auto* param = rig.processor.towerParams[k];
        // A floating parameter goes 30% up its range, so 0 to 10 gives 3; a choice or switch goes
        // to its maximum. The host call takes a normalised value, hence the conversion.
        const float target = spec.kind == ParamKind::floating ? spec.min + 0.3f * (spec.max - spec.min) : spec.max;
        param->setValueNotifyingHost (param->convertTo0to1 (target));

        if (auto* box = dynamic_cast<juce::ComboBox*> (&c))
        {
            EXPECT_EQ (box->getNumItems(), spec.choices.size()) << spec.id;
            // ComboBox ids start at 1, because JUCE keeps 0 for no selection, while choices count
            // from 0: choice 3 is id 4. Selecting id 1 below must therefore bring the parameter to
            // 0.
            EXPECT_EQ (box->getSelectedId(), (int) target + 1) << spec.id;
            box->setSelectedId (1, juce::sendNotificationSync);
            EXPECT_FLOAT_EQ (rig.processor.towerRaw[k]->load(), 0.0f) << spec.id;
        }
        else if (auto* slider = dynamic_cast<juce::Slider*> (&c))
        {
            // The tolerance grows with the range, so that wide ranges are not failed for the
            // slider's rounding: a range of 100 allows about 0.1.
            EXPECT_NEAR (slider->getValue(), target, 1e-3 * (spec.max - spec.min) + 1e-4) << spec.id;
            EXPECT_EQ (slider->getSliderStyle(), juce::Slider::RotaryHorizontalVerticalDrag);
            EXPECT_EQ (slider->getTextBoxPosition(), juce::Slider::NoTextBox);
            // The synchronous notification makes the change reach the parameter before the next
            // line reads it.
            slider->setValue (spec.min, juce::sendNotificationSync);
            EXPECT_NEAR (rig.processor.towerRaw[k]->load(), spec.min, 1e-4) << spec.id;
        }
        else if (auto* button = dynamic_cast<juce::Button*> (&c))
        {
            EXPECT_TRUE (button->getToggleState()) << spec.id;
            EXPECT_TRUE (button->getClickingTogglesState());
            button->setToggleState (false, juce::sendNotificationSync);
            EXPECT_FLOAT_EQ (rig.processor.towerRaw[k]->load(), 0.0f) << spec.id;
        }
        else
        {
            // A control of another type fails here instead of passing without a check.
            ADD_FAILURE() << spec.id << " is bound to nothing";
        }
    }
}

TEST_F (TowerControlsTest, EveryControlCarriesItsTargetTooltipAndBinding)
{
    auto& e = open();
    for (const auto* rows : { &TowerControls::beforeHarpPage(), &TowerControls::afterHarpPage() })
    {
        for (const auto& row : *rows)
        {
            SCOPED_TRACE (row.name);
            auto* c = e.towerControl (row.name);
            // This has to be an ASSERT, since the pointer is dereferenced straight after.
            ASSERT_NE (c, nullptr);
            EXPECT_EQ (c->getParentComponent(), &e.content);
            EXPECT_EQ (midiTargetOf (*c), row.midiTarget);
            EXPECT_EQ (tooltipOf (*c), juce::String (row.tooltip));
            // Rows without a binding have no parameter to follow, so the remaining checks would
            // not apply to them.
            if (row.binding == TowerControls::Binding::none)
                continue;
            EXPECT_EQ (row.midiTarget, row.parameter);
            if (row.binding == TowerControls::Binding::toggle)
            {
                // The static_cast relies on toggle rows being built as buttons; a row marked
                // toggle for another control type would break it.
                EXPECT_EQ (static_cast<juce::Button*> (c)->getButtonText(), juce::String (row.text));
                EXPECT_EQ (c->getProperties()["style"].toString(), "pill");
            }
            expectBound (*this, *c, row.parameter);
        }
    }

    // Captions: the BELLS and ROPE knobs draw theirs, DAY DEPTH and the ringers' knobs none.
    ASSERT_EQ (e.knobCaptions.size(), 8u);
    // Captions are matched by position, so adding or moving a knob means changing this list and
    // the count above.
    const char* captions[] { "COLOUR", "BELLS", "SPREAD", "LOW", "SWING", "HUMAN", "WEIGHT", "TEMPO" };
    for (size_t i = 0; i < 8; ++i)
        EXPECT_EQ (e.knobCaptions[i].second, juce::String (captions[i]));
}

TEST_F (TowerControlsTest, RingerStripsBindTheirOwnParameters)
{
    auto& e = open();
    for (int r = 0; r < 4; ++r)
    {
        // Ringers count from 0 and are lettered from A, so r = 2 is C, the ringer used in the
        // checks after the loop.
        EXPECT_EQ (e.strips[(size_t) r].onKey.getButtonText(), juce::String::charToString ((juce::juce_wchar) ('A' + r)));
        for (const auto& row : TowerControls::stripRows())
        {
            SCOPED_TRACE (juce::String (row.name) + " " + juce::String (r));
            auto* c = e.stripControl (r, row.name);
            const int k = TowerControls::stripParameter (row, r);
            EXPECT_EQ (midiTargetOf (*c), k);
            EXPECT_EQ (tooltipOf (*c), TowerControls::stripTooltip (row, r));
            expectBound (*this, *c, k);
        }
    }

    // Spot checks of the names the catalogue makes.
    EXPECT_EQ (midiTargetOf (e.strips[2].methodBox), 43);
    // Index and id are pinned together: a reordered catalogue could still satisfy the loop above,
    // but not these literals.
    EXPECT_EQ (towerSpecs()[43].id, "rC_method");
    EXPECT_EQ (midiTargetOf (e.strips[2].reverseKey), 78);
    EXPECT_EQ (towerSpecs()[78].id, "rC_reverse");
    EXPECT_EQ (midiTargetOf (e.strips[2].rekeyKey), 79);
    EXPECT_EQ (e.strips[2].reverseKey.getButtonText(), "REV");
    EXPECT_EQ (tooltipOf (e.strips[0].octaveKnob), "OCTAVE A");
    EXPECT_EQ (tooltipOf (e.strips[0].onKey), "RINGER A: on / off (OFF keeps every setting)");
}

TEST_F (TowerControlsTest, HeaderAndInstrumentKeys)
{
    auto& e = open();
    // These five keys carry targets from 100000 up, well away from the parameter indices checked
    // in these tests.
    EXPECT_EQ (midiTargetOf (e.randomKey), 100000);
    EXPECT_EQ (midiTargetOf (e.nextKey), 100001);
    EXPECT_EQ (midiTargetOf (e.previousKey), 100002);
    EXPECT_EQ (midiTargetOf (e.bobKey), 100003);
    EXPECT_EQ (midiTargetOf (e.singleKey), 100004);
    EXPECT_EQ (e.previousKey.getProperties()["style"].toString(), "icon");
    EXPECT_EQ (e.presetKey.getProperties()["style"].toString(), "preset");
    EXPECT_EQ (e.saveKey.getProperties()["style"].toString(), "pill");
    EXPECT_EQ (e.undoKey.getTooltip(), "UNDO (cmd-Z)");
    EXPECT_EQ (e.undoKey.type, 1);
    EXPECT_EQ (e.midiKey.type, 5);
    EXPECT_EQ (e.midiKey.getButtonText(), "MIDI");
    EXPECT_EQ (e.midiKey.getTooltip(), TowerControls::headerTooltip ("midiKey"));
    EXPECT_EQ (e.viewKey.getName(), "skin");
    EXPECT_EQ (e.viewKey.getTooltip(), "SKIN (SPACE / TALV) and SIZE (70 to 175 %). You can also drag the bottom-right corner.");
    EXPECT_EQ (e.thanksSpot.getTooltip(), "THANK YOU: the people behind this");

    for (int i = 0; i < 3; ++i)
    {
        auto& key = e.instrumentKeys[(size_t) i];
        // The three keys share one target because they choose values of a single parameter. They
        // do not toggle themselves on a click; the key's index becomes the value.
        EXPECT_EQ (midiTargetOf (key), 82);
        EXPECT_FALSE (key.getClickingTogglesState());
        EXPECT_TRUE (key.getTooltip().endsWith (". One undo step; right-click > MIDI LEARN"));
    }
    EXPECT_EQ (e.instrumentKeys[1].getButtonText(), "HARP");

    // A click on an instrument key sets INSTRUMENT as one named undo step.
    e.instrumentKeys[2].triggerClick();
    // triggerClick only posts the click, so the message loop has to run before the parameter can
    // show it.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (10);
    EXPECT_EQ ((int) processor.towerRaw[TowerIndex::instrument]->load(), 2);
    EXPECT_TRUE (e.currentStatus().startsWith ("INSTRUMENT  |  TOWER INTO HARP"));
    // One undo must bring back 0, which shows that the click left a single step.
    processor.undoStep();
    EXPECT_EQ ((int) processor.towerRaw[TowerIndex::instrument]->load(), 0);

    // BOB and SINGLE ask the audio thread for a call.
    e.singleKey.triggerClick();
    juce::MessageManager::getInstance()->runDispatchLoopUntil (10);
    // callRequest tells the two calls apart by number, and SINGLE is 2.
    EXPECT_EQ (processor.tower.callRequest.load(), 2);
    EXPECT_EQ (e.currentStatus(), "SINGLE  |  AT THE NEXT LEAD END");
}
