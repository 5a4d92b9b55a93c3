#pragma once

#include "processor/ParameterTables.h"
#include "editor/menus/MenuModel.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <optional>
#include <vector>

class TalvOskaProcessor;

// The tower page's four modules (BELLS, ROPE, RINGERS, TOWN) and their right-click menus: which
// module a point lies in, which parameters and switches its visible controls stand for, the
// menu's entries, and what a choice does to the tower values, as one named undo step.
namespace talv::oska::ui
{
    struct ModuleZone
    {
        juce::String name;
        juce::Rectangle<int> area;   // design coordinates of the page
        std::vector<int> params;     // when not empty: taken as the module's switches
    };

    // The four zones in order BELLS, ROPE, RINGERS, TOWN over the layout's zone rectangles.
    std::vector<ModuleZone> towerModuleZones (const std::array<juce::Rectangle<int>, 4>& zoneAreas);

    // The first zone holding the point, -1 for none.
    int moduleZoneAt (const std::vector<ModuleZone>& zones, juce::Point<int> position) noexcept;

    // The parameter a control stands for: its "midiTarget" property, else the first one found
    // among its children (depth first, in child order), else -1.
    int controlMidiTarget (const juce::Component& control);

    // A child of the page as the module menu sees it.
    struct ModuleControl
    {
        bool visible = true;
        juce::Rectangle<int> bounds;
        int target = -1;
    };

    // The page's direct children, in child order.
    std::vector<ModuleControl> moduleControlsOf (const juce::Component& page);

    // A switch: a tower parameter of kind bool whose id ends in "On".
    bool isModuleSwitch (int towerIndex);

    // The module's parameters (tower indices of the visible controls whose centre lies in the
    // zone, each once, in child order) and its switches.
    struct ModuleParams
    {
        std::vector<int> params;
        std::vector<int> switches;
    };
    ModuleParams collectModule (const ModuleZone& zone, const std::vector<ModuleControl>& controls);

    // A switch's name in the menu: its display name cut before the first " ON".
    juce::String moduleSwitchName (int towerIndex);

    namespace ModuleMenuIds
    {
        constexpr int reset = 1, switchBase = 100;
    }

    // The menu over the 83 current plain tower values; empty when the module has no parameters
    // (then no menu opens).
    MenuModel moduleMenuModel (const ModuleZone& zone, const ModuleParams& module,
                                                 const float* towerValues);

    // What a choice makes of the tower values: all 83 values, the undo label and the status.
    struct ModuleAction
    {
        std::array<float, kTowerParamCount> values {};
        juce::String label;
        juce::String status;
    };

    // None for a dismissed menu or an unknown id.
    std::optional<ModuleAction> moduleMenuAction (const juce::String& zoneName, const ModuleParams& module,
                                                  const float* towerValues, int result);

    // Applies the values as one undo step named after the label; returns the status text.
    juce::String applyModuleAction (TalvOskaProcessor& processor, const ModuleAction& action);
}
