#include "views/HarpPage.h"
#include "editor/menus/MenuModel.h"
#include "processor/StepNames.h"
#include "processor/TalvOskaProcessor.h"
#include "support/ProcessorProbe.h"
#include "support/TempHome.h"
#include "ui/EditorRig.h"
#include "ui/Pictures.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace talv::morvatek::ui;

namespace
{
    // A real processor (plug-in or standalone) with its harp page, laid out at design size.
    struct PageRig
    {
        TempHome home;
        std::unique_ptr<TalvOskaProcessor> processor;
        std::unique_ptr<HarpPage> page;
        juce::StringArray statuses;

        explicit PageRig (bool standalone = false)
        {
            if (standalone)
                juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Standalone);
            processor = std::make_unique<TalvOskaProcessor>();
            juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Undefined);
            processor->stopTimer();
            page = std::make_unique<HarpPage> (*processor, [this] (const juce::String& s) { statuses.add (s); });
            page->setBounds (0, 0, 1000, 640);
        }

        ~PageRig()
        {
            page.reset();
            processor.reset();
        }

        void setHarp (int k, float plain)
        {
            auto* p = processor->harpParams[k];
            p->setValueNotifyingHost (p->convertTo0to1 (plain));
        }

        float harp (int k) const { return processor->harpRaw[k]->load(); }
    };

    juce::String tooltipOf (juce::Component* c)
    {
        if (auto* t = dynamic_cast<juce::TooltipClient*> (c))
            return t->getTooltip();
        return {};
    }

    juce::MouseEvent mouse (juce::Component& c, juce::Point<float> at, juce::ModifierKeys mods, int clicks = 1,
                            juce::Point<float> down = { 10.0f, 10.0f })
    {
        auto source = juce::Desktop::getInstance().getMainMouseSource();
        const auto now = juce::Time::getCurrentTime();
        return juce::MouseEvent (source, at, mods, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, &c, &c, now, down, now, clicks, false);
    }

    const juce::ModifierKeys left (juce::ModifierKeys::leftButtonModifier);
    const juce::ModifierKeys right (juce::ModifierKeys::rightButtonModifier);
}

TEST (HarpPage, EveryCatalogueRowIsBuiltInOrderBoundToItsParameterWithItsTargetTooltipAndStyle)
{
    PageRig rig;
    auto& page = *rig.page;
    int lastIndex = -1;

    for (const auto& row : harpControls())
    {
        SCOPED_TRACE (juce::String ((int) row.child) + " " + row.text);
        auto* c = page.control (row.child);
        ASSERT_NE (c, nullptr);

        // The page's children follow the catalogue.
        const int index = page.getIndexOfChildComponent (c);
        EXPECT_GT (index, lastIndex);
        lastIndex = index;

        const auto& props = c->getProperties();
        const int target = harpMidiTarget (row);
        if (target >= 0)
        {
            EXPECT_EQ ((int) props["midiTarget"], target);
        }
        else
        {
            EXPECT_FALSE (props.contains ("midiTarget"));
        }

        if (row.kind != HarpControlKind::panel && row.kind != HarpControlKind::lanes)
        {
            EXPECT_EQ (tooltipOf (c), harpTooltip (row));
        }
        if (juce::String (row.style).isNotEmpty())
        {
            EXPECT_EQ (props["style"].toString(), juce::String (row.style));
        }
        EXPECT_EQ ((bool) props.getWithDefault ("bipolar", false), row.bipolar);

        if (auto* button = dynamic_cast<juce::Button*> (c))
        {
            EXPECT_EQ (button->getButtonText(), harpControlText (row));
        }

        // A bound control follows its parameter: the highest value shows at once.
        const bool tower = row.towerParameter;
        auto* parameter = row.parameter < 0 || row.kind == HarpControlKind::pad ? nullptr
                        : tower ? rig.processor->towerParams[row.parameter] : rig.processor->harpParams[row.parameter];
        if (parameter == nullptr)
            continue;
        EXPECT_EQ (parameter->getParameterID(), harpBindingId (row));
        parameter->setValueNotifyingHost (1.0f);
        const float top = parameter->convertFrom0to1 (1.0f);

        if (auto* box = dynamic_cast<juce::ComboBox*> (c))
        {
            const auto items = harpComboItems (row.parameter);
            ASSERT_EQ (box->getNumItems(), (int) items.size());
            for (int i = 0; i < box->getNumItems(); ++i)
            {
                EXPECT_EQ (box->getItemId (i), items[(size_t) i].id);
                EXPECT_EQ (box->getItemText (i), items[(size_t) i].text);
            }
            EXPECT_EQ (box->getSelectedId(), (int) top + 1);
        }
        else if (auto* knob = dynamic_cast<juce::Slider*> (c))
        {
            EXPECT_EQ (knob->getSliderStyle(), juce::Slider::RotaryHorizontalVerticalDrag);
            EXPECT_EQ (knob->getTextBoxPosition(), juce::Slider::NoTextBox);
            EXPECT_FLOAT_EQ ((float) knob->getValue(), top);
        }
        else if (auto* toggle = dynamic_cast<juce::Button*> (c))
        {
            EXPECT_TRUE (toggle->getClickingTogglesState());
            EXPECT_TRUE (toggle->getToggleState());
        }
    }

    // The knobs are captioned in the order they were added, STEPS last.
    ASSERT_FALSE (page.captions.empty());
    EXPECT_EQ (page.captions.front().caption, "OCTAVES");
    EXPECT_EQ (page.captions.back().caption, "STEPS");
    EXPECT_EQ (page.getChildComponent (0), &page.harpPanel);
    bool self = true, inside = true;
    page.harpPanel.getInterceptsMouseClicks (self, inside);
    EXPECT_FALSE (self);
    EXPECT_FALSE (inside);
}

TEST (HarpPage, SetPageShowsExactlyThatSubPageAndTellsTheClampedPageEveryTime)
{
    for (const bool standalone : { false, true })
    {
        PageRig rig (standalone);
        auto& page = *rig.page;
        std::vector<int> told;
        page.onPageChanged = [&told] (int n) { told.push_back (n); };

        const int asked[] { 2, -1, 9, 3, 1, 1, 0 };
        const int shown[] { 2, 0, 3, 3, 1, 1, 0 };
        for (size_t a = 0; a < std::size (asked); ++a)
        {
            SCOPED_TRACE (juce::String (asked[a]) + (standalone ? " standalone" : " plug-in"));
            page.setPage (asked[a]);
            EXPECT_EQ (page.subPage, shown[a]);
            ASSERT_EQ (told.size(), a + 1);
            EXPECT_EQ (told.back(), shown[a]);

            for (const auto& row : harpControls())
                EXPECT_EQ (page.control (row.child)->isVisible(), harpControlShown (row, shown[a], standalone))
                    << (int) row.child << " " << row.text;
            for (int k = 0; k < kHarpSubPages; ++k)
                EXPECT_EQ (page.tabs[(size_t) k].getToggleState(), k == shown[a]);
        }

        // A layout does not bring TEMPO and RUN into a plug-in host.
        page.setBounds (0, 0, 1000, 641);
        page.setBounds (0, 0, 1000, 640);
        EXPECT_EQ (page.control (HarpChild::tempo)->isVisible(), standalone);
        EXPECT_EQ (page.control (HarpChild::run)->isVisible(), standalone);
        EXPECT_EQ ((int) page.control (HarpChild::tempo)->getProperties()["midiTarget"], TowerIndex::tempo);

        // Clicking the tab already shown leaves it lit; another tab switches.
        page.tabs[0].triggerClick();
        page.tabs[2].triggerClick();
        juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
        EXPECT_EQ (page.subPage, 2);
        EXPECT_TRUE (page.tabs[2].getToggleState());
        page.tabs[2].triggerClick();
        juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
        EXPECT_TRUE (page.tabs[2].getToggleState());
    }
}

TEST (HarpPage, EveryChildSitsAtItsDesignRectangle)
{
    PageRig rig (true);
    for (const auto& place : harpLayout())
        EXPECT_EQ (rig.page->control (place.child)->getBounds(), place.bounds) << (int) place.child;

    EXPECT_EQ (rig.page->lanes.getBounds(), harpAreas().lanes);
    EXPECT_EQ (rig.page->areas.perform, harpAreas().perform);
    EXPECT_FALSE (rig.page->hitTest (500, 57));
    EXPECT_TRUE (rig.page->hitTest (500, 58));
}

TEST (HarpPage, CallbacksAreCalledOnlyWhenSetAndTheChipAsksForTheTakeFile)
{
    PageRig rig;
    auto& page = *rig.page;

    // Nothing set: the keys do nothing and the chip has no file.
    page.takeKey.onClick();
    page.loadClipKey.onClick();
    EXPECT_EQ (page.takeChip.offeredFile(), juce::File());

    int takes = 0, clips = 0;
    page.onTake = [&takes] { ++takes; };
    page.onChooseClip = [&clips] { ++clips; };
    const auto take = rig.home.dir().getChildFile ("take.mid");
    ASSERT_TRUE (take.replaceWithText ("MThd"));
    page.takeFile = [take] { return take; };

    page.takeKey.onClick();
    page.loadClipKey.onClick();
    EXPECT_EQ (takes, 1);
    EXPECT_EQ (clips, 1);
    EXPECT_EQ (page.takeChip.offeredFile(), take);

    // TAKE lights while recording; the pads light from their parameters.
    bool recording = true;
    page.isRecording = [&recording] { return recording; };
    page.refresh();
    EXPECT_TRUE (page.takeKey.getToggleState());
    recording = false;
    page.refresh();
    EXPECT_FALSE (page.takeKey.getToggleState());
}

TEST (HarpPage, APadHoldsItsParameterFromPressToReleaseAnywhereAndTheRightButtonChangesNothing)
{
    PageRig rig;
    auto& page = *rig.page;

    for (int k = 0; k < 8; ++k)
    {
        SCOPED_TRACE (page.pads[(size_t) k].getButtonText());
        auto& pad = page.pads[(size_t) k];
        auto& other = page.pads[(size_t) ((k + 1) % 8)];
        const int index = HarpIndex::freeze + k;
        const int otherIndex = HarpIndex::freeze + (k + 1) % 8;

        // Press, drag across the next pad, release far outside: held all the way, then let go.
        pad.mouseDown (mouse (pad, { 10, 10 }, left));
        EXPECT_EQ (rig.harp (index), 1.0f);
        pad.mouseDrag (mouse (pad, { 120, 10 }, left));
        EXPECT_EQ (rig.harp (otherIndex), 0.0f);
        page.refresh();
        EXPECT_TRUE (pad.getToggleState());
        EXPECT_FALSE (other.getToggleState());
        pad.mouseUp (mouse (pad, { -300, 400 }, left));
        EXPECT_EQ (rig.harp (index), 0.0f);
        page.refresh();
        EXPECT_FALSE (pad.getToggleState()) << "a click never leaves a pad lit";

        // A double click: two presses and two releases, nothing left on.
        pad.mouseDown (mouse (pad, { 10, 10 }, left));
        pad.mouseUp (mouse (pad, { 10, 10 }, left));
        pad.mouseDown (mouse (pad, { 10, 10 }, left, 2));
        EXPECT_EQ (rig.harp (index), 1.0f);
        pad.mouseDoubleClick (mouse (pad, { 10, 10 }, left, 2));
        pad.mouseUp (mouse (pad, { 10, 10 }, left, 2));
        EXPECT_EQ (rig.harp (index), 0.0f);

        // The right button neither presses nor lets go of what a controller holds.
        pad.mouseDown (mouse (pad, { 10, 10 }, right));
        EXPECT_EQ (rig.harp (index), 0.0f);
        rig.setHarp (index, 1.0f);
        pad.mouseUp (mouse (pad, { 10, 10 }, right));
        EXPECT_EQ (rig.harp (index), 1.0f);
        rig.setHarp (index, 0.0f);
        EXPECT_FALSE (pad.getToggleState());
    }

    // A pad with nothing to call does nothing.
    HoldKey loose ("FREEZE");
    loose.mouseDown (mouse (loose, { 1, 1 }, left));
    loose.mouseUp (mouse (loose, { 1, 1 }, left));
    EXPECT_FALSE (loose.getToggleState());
}

TEST (HarpPage, AModuleSwitchOrResetIsOneUndoStepWithItsLabel)
{
    PageRig rig;
    auto& page = *rig.page;
    auto& p = *rig.processor;

    auto find = [&page] (const juce::String& name)
    {
        for (const auto& m : page.modules())
            if (m.name == name)
                return m;
        ADD_FAILURE() << "no module " << name;
        return HarpPage::Module {};
    };

    // ARC, switched on, offers TURN OFF; turning it off changes ARC alone.
    page.setPage (1);
    rig.setHarp (HarpIndex::arcOn, 1.0f);
    rig.setHarp (HarpIndex::arcDepth, 0.9f);
    const auto arc = find ("ARC");
    const auto menu = talv::oska::ui::readMenu (page.moduleMenu (arc));
    ASSERT_EQ (menu.size(), 3u);
    EXPECT_TRUE (menu[0].header);
    EXPECT_EQ (menu[0].text, "ARC");
    EXPECT_EQ (menu[1].id, 1);
    EXPECT_EQ (menu[1].text, "TURN OFF  (every setting stays)");
    EXPECT_EQ (menu[2].id, 2);
    EXPECT_EQ (menu[2].text, "RESET ARC  (one undo step)");

    p.beginUndoStep ("BEFORE");
    page.applyModuleChoice (arc, 1);
    p.flushParameterState();
    EXPECT_EQ (rig.harp (HarpIndex::arcOn), 0.0f);
    EXPECT_NEAR (rig.harp (HarpIndex::arcDepth), 0.9f, 1e-4f);
    EXPECT_EQ (stepLabel (p.undoManager.getUndoDescription()), "ARC  OFF");
    EXPECT_EQ (rig.statuses.joinIntoString ("/"), "ARC  OFF  |  EVERY SETTING KEPT");

    // CANON's reset brings its switch back to its default too; one undo returns every setting.
    page.setPage (2);
    rig.setHarp (HarpIndex::canonOn, 1.0f);
    rig.setHarp (HarpIndex::canonVelocity, 0.2f);
    rig.setHarp (HarpIndex::canonChannel, 9.0f);
    rig.setHarp (HarpIndex::hold, 1.0f);
    const auto canon = find ("CANON");
    p.beginUndoStep ("BEFORE RESET");
    page.applyModuleChoice (canon, 2);
    p.flushParameterState();
    float defaults[kHarpParamCount];
    harpDefaults (defaults);
    for (int i : canon.params)
        EXPECT_NEAR (rig.harp (i), defaults[i], 1e-4f) << i;
    EXPECT_EQ (rig.harp (HarpIndex::hold), 1.0f);
    EXPECT_EQ (stepLabel (p.undoManager.getUndoDescription()), "RESET  CANON");
    EXPECT_EQ (rig.statuses[1], "RESET  |  CANON  |  UNDO TAKES IT BACK");
    p.undoStep();
    EXPECT_EQ (rig.harp (HarpIndex::canonOn), 1.0f);
    EXPECT_NEAR (rig.harp (HarpIndex::canonVelocity), 0.2f, 1e-4f);
    EXPECT_EQ (rig.harp (HarpIndex::canonChannel), 9.0f);

    // A dismissed menu changes nothing; THE HAND has no switch.
    const int steps = p.undoManager.getNumActionsInCurrentTransaction();
    page.applyModuleChoice (canon, 0);
    EXPECT_EQ (p.undoManager.getNumActionsInCurrentTransaction(), steps);
    EXPECT_EQ (rig.statuses.size(), 2);
    EXPECT_EQ (talv::oska::ui::readMenu (page.moduleMenu (find ("THE HAND"))).size(), 2u);

    // A right click on a knob belongs to the knob, not to its module.
    auto* knob = page.control (HarpChild::canonVelocity);
    page.mouseDown (mouse (*knob, { 5, 5 }, right).getEventRelativeTo (knob));
    EXPECT_EQ (rig.statuses.size(), 2);
}


// The editor hands the page its TAKE, clip chooser and take file; the harp page's TAKE starts
// and stops the one shared recording and its key and dot follow it.
TEST (HarpPage, TheEditorsTakeAndClipOperationsReachThePage)
{
    EditorRig rig;
    auto& e = rig.open();
    rig.setTower (TowerIndex::instrument, 1);
    e.timerCallback();
    auto& page = *e.harpPage;
    ASSERT_TRUE (page.isVisible());
    EXPECT_TRUE ((bool) page.onChooseClip);

    EXPECT_FALSE (page.isRecording());
    page.takeKey.onClick();
    EXPECT_TRUE (rig.processor.isRecording());
    EXPECT_TRUE (page.isRecording());
    e.timerCallback();
    EXPECT_TRUE (page.takeKey.getToggleState());

    page.takeKey.onClick();
    EXPECT_FALSE (rig.processor.isRecording());
    EXPECT_EQ (e.currentStatus(), "TAKE  |  NOTHING PLAYED, NOTHING SAVED");
    e.timerCallback();
    EXPECT_FALSE (page.takeKey.getToggleState());

    ProcessorProbe::lastTake (rig.processor) = rig.home.dir().getChildFile ("a take.mid");
    EXPECT_EQ (page.takeFile(), rig.processor.lastTakeFile());
}

// On TIME + ARC each refresh repaints only what changed of the ARC preview; what the page then
// shows is what a whole paint of it shows, at 100 % and 175 %: a play head that moves, jumps,
// wraps and goes, the strings' copy moving on before the paint, a new depth, shape and bar count
// and ARC off from the host. (Two levels per channel pass: the renderer cuts the curve through a repainted column
// a step short at the column's edge.)
TEST (HarpPage, RepaintingOnlyWhatTheArcPreviewChangedShowsWhatAWholePaintShows)
{
    PageRig rig;
    auto& page = *rig.page;
    rig.setHarp (HarpIndex::arcOn, 1.0f);
    rig.setHarp (HarpIndex::arcBars, 2.0f);
    page.setPage (1);

    // The strings' ticks repaint their own changes too (their words show the arc's level).
    double now = 1.0e6;
    juce::RectangleList<int> repainted;
    auto phaseTo = [&] (float phase)
    {
        {
            const juce::SpinLock::ScopedLockType lock (rig.processor->harp.harpDisplayLock);
            rig.processor->harp.harpDisplay.arcPhase = phase;
        }
        now += 25.0;
        auto areas = page.harpPanel.tick (now);
        areas.offsetAll (page.harpPanel.getPosition());
        repainted.add (areas);
    };

    // A setting changed by the host; its control repaints itself.
    auto set = [&] (int index, float value, HarpChild control)
    {
        rig.setHarp (index, value);
        repainted.add (page.control (control)->getBounds());
    };

    struct Step
    {
        const char* what;
        std::function<void()> change;
        float movesOnTo = -2.0f;   // the strings' copy's phase after the refresh, before the paint (-2: none)
    };

    const Step steps[] = {
        { "the first refresh", [&] { phaseTo (0.1f); } },
        { "the play head moves", [&] { phaseTo (0.107f); } },
        { "it moves on before the paint", [&] { phaseTo (0.2f); }, 0.26f },
        { "it jumps", [&] { phaseTo (0.6f); } },
        { "it wraps", [&] { phaseTo (0.01f); } },
        { "it goes", [&] { phaseTo (-1.0f); } },
        { "it comes back", [&] { phaseTo (0.3f); } },
        { "a new depth", [&] { set (HarpIndex::arcDepth, 0.2f, HarpChild::arcDepth); phaseTo (0.31f); } },
        { "a new shape", [&] { set (HarpIndex::arcShape, 1.0f, HarpChild::arcShape); } },
        { "more bars", [&] { set (HarpIndex::arcBars, 3.0f, HarpChild::arcBars); } },
        { "ARC off", [&] { set (HarpIndex::arcOn, 0.0f, HarpChild::arcOn); phaseTo (0.35f); } },
    };

    const float scales[] { 1.0f, 1.75f };
    juce::Image shown[2];
    for (const auto& step : steps)
    {
        SCOPED_TRACE (step.what);
        repainted.clear();
        step.change();
        repainted.add (page.refreshArcPreview());
        if (step.movesOnTo > -2.0f)
            phaseTo (step.movesOnTo);

        for (int k = 0; k < 2; ++k)
        {
            SCOPED_TRACE (scales[k]);
            EXPECT_EQ (pictures::stalePixels (shown[k], page, scales[k], repainted, 2), 0);
        }
    }
}
