/*
 * Follows a tower zone from its rectangle on the page to one step in the undo history. A zone
 * collects parameter indices and switches from a list of controls, the menu model words them by
 * the current values, and the chosen id becomes an action with new values, a label and a status
 * text. Values travel as arrays of kTowerParamCount floats indexed by TowerIndex. The last test
 * applies such an action to a real processor and undoes it.
 */
#include "editor/TowerModules.h"
#include "processor/StepNames.h"
#include "processor/TalvOskaProcessor.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>

using namespace talv::oska::ui;

namespace
{
    // The layout's zone rectangles: BELLS, ROPE, RINGERS, TOWN.
    const std::array<juce::Rectangle<int>, 4> zoneAreas { { { 608, 64, 368, 168 }, { 608, 240, 368, 124 },
                                                            { 24, 372, 952, 188 }, { 24, 568, 952, 56 } } };

    // The TOWN zone's controls as the layout places them, plus a few that must be left out.
    std::vector<ModuleControl> townControls()
    {
        // The order counts: collected indices are compared as sequences, and a switch's place sets
        // its menu id. townOn comes first and gets 100, dayOn gets 101.
        return {
            { true, { 40, 584, 64, 24 }, TowerIndex::townOn },
            { true, { 112, 584, 50, 24 }, TowerIndex::dayOn },
            { true, { 168, 584, 84, 24 }, TowerIndex::dayBars },
            { true, { 256, 580, 32, 32 }, TowerIndex::dayDepth },
            { false, { 300, 584, 40, 24 }, TowerIndex::tempo },        // hidden
            { true, { 400, 584, 40, 24 }, TowerIndex::townOn },        // listed once
            { true, { 846, 584, 56, 24 }, -1 },                        // no parameter (TAKE)
            { true, { 500, 584, 40, 24 }, 100000 },                    // RANDOM: not a tower parameter
            { true, { 40, 426, 34, 24 }, TowerIndex::ringer (0, 0) },  // in RINGERS
            { true, { 24, 540, 20, 36 }, TowerIndex::swing },          // straddles: centre (34, 558) in RINGERS
        };
    }

    const float* defaults()
    {
        // One array shared by all calls and refilled each time, so the pointer outlives the call.
        // Tests that change values fill an array of their own.
        static float values[kTowerParamCount];
        towerDefaults (values);
        return values;
    }
}

TEST (TowerModules, ZonesAndTheirHits)
{
    const auto zones = towerModuleZones (zoneAreas);
    ASSERT_EQ (zones.size(), 4u);
    EXPECT_EQ (zones[0].name, "BELLS");
    EXPECT_EQ (zones[3].name, "TOWN");
    EXPECT_EQ (zones[2].area, juce::Rectangle<int> (24, 372, 952, 188));
    EXPECT_TRUE (zones[3].params.empty());

    // Left and top edges belong to a zone, right and bottom edges do not: BELLS ends at x 608 +
    // 368 = 976, so 975 hits and 976 misses. The strips between zones, such as y 560 to 567, give
    // -1.
    const struct { int x, y, zone; } cases[] = {
        { 608, 64, 0 }, { 975, 231, 0 }, { 976, 100, -1 }, { 607, 100, -1 }, { 700, 232, -1 },
        { 608, 240, 1 }, { 24, 372, 2 }, { 975, 559, 2 }, { 500, 560, -1 }, { 500, 600, 3 }, { 0, 0, -1 },
    };
    for (const auto& c : cases)
        EXPECT_EQ (moduleZoneAt (zones, { c.x, c.y }), c.zone) << c.x << "," << c.y;
}

TEST (TowerModules, MidiTargetIsTheControlsOwnOrItsFirstChilds)
{
    juce::Component control, plain, wrapper, inner, other;
    control.addChildComponent (plain);
    control.addChildComponent (wrapper);
    wrapper.addChildComponent (inner);
    control.addChildComponent (other);
    EXPECT_EQ (controlMidiTarget (control), -1);

    // inner is a grandchild, yet its 69 wins over the 8 on the direct child other, because
    // wrapper's subtree is searched before the next child.
    inner.getProperties().set ("midiTarget", 69);
    other.getProperties().set ("midiTarget", 8);
    EXPECT_EQ (controlMidiTarget (control), 69);   // depth first, in child order

    control.getProperties().set ("midiTarget", 4);
    EXPECT_EQ (controlMidiTarget (control), 4);

    juce::Component page, a, b;
    page.addChildComponent (a);
    // a keeps JUCE's default of invisible, b is switched on. Both are listed, as collectModule
    // does the filtering. page itself was never made visible, so the flag is the control's own and
    // not whether it shows on screen.
    page.addAndMakeVisible (b);
    a.setBounds (40, 584, 64, 24);
    a.getProperties().set ("midiTarget", TowerIndex::townOn);
    b.setBounds (112, 584, 50, 24);
    const auto controls = moduleControlsOf (page);
    ASSERT_EQ (controls.size(), 2u);
    EXPECT_FALSE (controls[0].visible);
    EXPECT_EQ (controls[0].target, TowerIndex::townOn);
    EXPECT_EQ (controls[0].bounds, juce::Rectangle<int> (40, 584, 64, 24));
    EXPECT_TRUE (controls[1].visible);
    EXPECT_EQ (controls[1].target, -1);
}

TEST (TowerModules, CollectTakesVisibleControlsByTheirCentre)
{
    const auto zones = towerModuleZones (zoneAreas);
    // Four of the ten rows remain, in list order. A repeated townOn would take a second menu id,
    // and -1 or 100000 would later index outside the value array.
    const auto town = collectModule (zones[3], townControls());
    EXPECT_EQ (town.params, (std::vector<int> { TowerIndex::townOn, TowerIndex::dayOn, TowerIndex::dayBars,
                                                 TowerIndex::dayDepth }));
    EXPECT_EQ (town.switches, (std::vector<int> { TowerIndex::townOn, TowerIndex::dayOn }));

    const auto ringers = collectModule (zones[2], townControls());
    EXPECT_EQ (ringers.params, (std::vector<int> { TowerIndex::ringer (0, 0), TowerIndex::swing }));
    EXPECT_TRUE (ringers.switches.empty());   // a ringer's "on" is no switch

    // A zone's own list replaces the switches found.
    ModuleZone own { "DAY", zoneAreas[3], { TowerIndex::dayOn, 500 } };
    // townOn lies in the zone but not in its list, and 500 is in the list but on no control, so
    // dayOn alone remains a switch. The params are still collected in full.
    const auto day = collectModule (own, townControls());
    EXPECT_EQ (day.params.size(), 4u);
    EXPECT_EQ (day.switches, (std::vector<int> { TowerIndex::dayOn }));

    EXPECT_TRUE (collectModule (zones[0], townControls()).params.empty());

    EXPECT_TRUE (isModuleSwitch (TowerIndex::townOn));
    EXPECT_TRUE (isModuleSwitch (TowerIndex::dayOn));
    EXPECT_FALSE (isModuleSwitch (TowerIndex::latch));
    EXPECT_FALSE (isModuleSwitch (TowerIndex::mpe));
    EXPECT_FALSE (isModuleSwitch (-1));
    EXPECT_FALSE (isModuleSwitch (kTowerParamCount));
    EXPECT_EQ (moduleSwitchName (TowerIndex::townOn), "TOWN");
    EXPECT_EQ (moduleSwitchName (TowerIndex::dayOn), "DAY");
}

TEST (TowerModules, MenuNamesSwitchesOnlyWhenThereAreTwo)
{
    const auto zones = towerModuleZones (zoneAreas);
    const auto town = collectModule (zones[3], townControls());

    // Joins entries as id:text, so one comparison covers order, ids and wording. Id 0 is the
    // header, 1 the reset and 100 + i the module's switch i.
    auto items = [] (const MenuModel& model)
    {
        juce::StringArray texts;
        for (const auto& e : model)
            texts.add (juce::String (e.id) + ":" + e.text);
        return texts.joinIntoString ("|");
    };

    // Defaults: TOWN on, DAY off.
    EXPECT_EQ (items (moduleMenuModel (zones[3], town, defaults())),
               "0:TOWN|100:TURN OFF TOWN  (every setting stays)|101:TURN ON DAY"
               "|1:RESET TOWN  (back to the start; UNDO takes it back)");

    // A single switch goes unnamed in its entry. The wording follows the current value, so dayOn
    // is set to 1 here to get TURN OFF; its default of 0 would offer the opposite.
    const ModuleParams oneSwitch { town.params, { TowerIndex::dayOn } };
    float values[kTowerParamCount];
    towerDefaults (values);
    values[TowerIndex::dayOn] = 1.0f;
    EXPECT_EQ (items (moduleMenuModel (zones[3], oneSwitch, values)),
               "0:TOWN|100:TURN OFF  (every setting stays)|1:RESET TOWN  (back to the start; UNDO takes it back)");

    const ModuleParams resetOnly { { TowerIndex::swing }, {} };
    EXPECT_EQ (items (moduleMenuModel (zones[1], resetOnly, values)),
               "0:ROPE|1:RESET ROPE  (back to the start; UNDO takes it back)");

    // A module that collected nothing gets no menu at all, not even the header.
    EXPECT_TRUE (moduleMenuModel (zones[0], {}, values).empty());
    EXPECT_TRUE (moduleMenuModel (zones[3], town, defaults()).front().header);
}

TEST (TowerModules, ChoicesMakeValuesLabelAndStatus)
{
    const auto zones = towerModuleZones (zoneAreas);
    const auto town = collectModule (zones[3], townControls());

    float values[kTowerParamCount];
    towerDefaults (values);
    values[TowerIndex::townOn] = 0.0f;
    values[TowerIndex::dayBars] = 3.0f;
    values[TowerIndex::dayDepth] = 0.2f;
    values[TowerIndex::bells] = 7.0f;   // not in the module

    const auto reset = moduleMenuAction ("TOWN", town, values, ModuleMenuIds::reset);
    ASSERT_TRUE (reset.has_value());
    EXPECT_EQ (reset->values[TowerIndex::townOn], 1.0f);
    EXPECT_EQ (reset->values[TowerIndex::dayOn], 1.0f);   // on, although its default is off
    EXPECT_EQ (reset->values[TowerIndex::dayBars], defaults()[TowerIndex::dayBars]);
    EXPECT_EQ (reset->values[TowerIndex::dayDepth], defaults()[TowerIndex::dayDepth]);
    EXPECT_EQ (reset->values[TowerIndex::bells], 7.0f);
    EXPECT_EQ (reset->label, "RESET  TOWN");
    EXPECT_EQ (reset->status, "RESET  TOWN   (UNDO TAKES IT BACK)");

    values[TowerIndex::townOn] = 1.0f;
    // 100 picks switches[0], townOn, and flips its current value from 1 to 0.
    const auto off = moduleMenuAction ("TOWN", town, values, 100);
    EXPECT_EQ (off->values[TowerIndex::townOn], 0.0f);
    EXPECT_EQ (off->label, "TOWN  OFF");
    EXPECT_EQ (off->status, "TOWN  OFF   (EVERY SETTING STAYS)");

    // 101 picks switches[1], dayOn. The reset above wrote its 1 into the action's own array and
    // left values alone, so dayOn is still 0 here and turns on.
    const auto on = moduleMenuAction ("TOWN", town, values, 101);
    EXPECT_EQ (on->values[TowerIndex::dayOn], 1.0f);
    EXPECT_EQ (on->label, "DAY  ON");
    EXPECT_EQ (on->status, "DAY  ON   (UNDO TAKES IT BACK)");

    const ModuleParams oneSwitch { town.params, { TowerIndex::townOn } };
    EXPECT_EQ (moduleMenuAction ("TOWN", oneSwitch, values, 100)->label, "TOWN  OFF");
    // 0.4 counts as off, so the choice turns the switch on: a nonzero value alone is not enough.
    values[TowerIndex::townOn] = 0.4f;
    EXPECT_EQ (moduleMenuAction ("TOWN", oneSwitch, values, 100)->label, "TOWN  ON");

    // Ids without an entry to choose give no action: 0 is the header, 2 and 99 lie between the
    // reset and the switches, and 101 is already past the end with one switch.
    for (int id : { 0, 2, 99, 101, 102 })
        EXPECT_FALSE (moduleMenuAction ("TOWN", oneSwitch, values, id).has_value()) << id;
}

TEST (TowerModules, ApplyingAChoiceIsOneUndoStep)
{
    TempHome home;
    TalvOskaProcessor p;
    const auto zones = towerModuleZones (zoneAreas);
    const auto town = collectModule (zones[3], townControls());

    float values[kTowerParamCount];
    p.currentTowerValues (values);
    values[TowerIndex::dayDepth] = 0.25f;
    // The depth change gets a named step of its own, settled by the flush before the reset opens
    // the next. The undo at the end relies on this to return to 0.25 with DEPTH on top.
    p.undoManager.beginNewTransaction (stepName ("DEPTH"));
    p.applyTowerValues (values);
    p.flushParameterState();

    const auto action = moduleMenuAction ("TOWN", town, values, ModuleMenuIds::reset);
    EXPECT_EQ (applyModuleAction (p, *action), "RESET  TOWN   (UNDO TAKES IT BACK)");
    EXPECT_EQ (stepLabel (p.undoManager.getUndoDescription()), "RESET  TOWN");

    // The next press finds nothing of the reset left to write.
    p.undoManager.beginNewTransaction (stepName ("NEXT PRESS"));
    // Anything the reset had left unwritten would land in NEXT PRESS and split it over two steps.
    // A transaction without actions adds no step, so the undo below meets the reset.
    p.flushParameterState();
    EXPECT_EQ (p.undoManager.getNumActionsInCurrentTransaction(), 0);

    float now[kTowerParamCount];
    p.currentTowerValues (now);
    EXPECT_EQ (now[TowerIndex::dayOn], 1.0f);
    EXPECT_NEAR (now[TowerIndex::dayDepth], 0.7f, 1e-6);

    p.undoStep();
    p.currentTowerValues (now);
    EXPECT_EQ (now[TowerIndex::dayOn], 0.0f);
    EXPECT_NEAR (now[TowerIndex::dayDepth], 0.25f, 1e-6);
    EXPECT_EQ (stepLabel (p.undoManager.getUndoDescription()), "DEPTH");
}
