/*
 * Builds the right-click menu for one zone of the tower page and turns the chosen entry into new
 * tower values. Data runs one way: the page's children become plain records, the zone picks its
 * own from them, the menu is made from that pick, and a choice yields a full set of values that
 * only the last function writes to the processor. The menu and the action must be given the same
 * ModuleParams, because a switch's menu id is its position in the switch list.
 */
#include "editor/TowerModules.h"

#include "processor/StepNames.h"
#include "processor/TalvOskaProcessor.h"

#include <algorithm>

namespace talv::oska::ui
{
    namespace
    {
        bool isTowerIndex (int k) noexcept
        {
            return k >= 0 && k < kTowerParamCount;
        }

        // With a single switch the entry reads just "TURN ON" or "TURN OFF"; from two switches on,
        // each entry needs its name to tell them apart.
        juce::String switchWord (const ModuleParams& module, int towerIndex)
        {
            return module.switches.size() < 2 ? juce::String() : " " + moduleSwitchName (towerIndex);
        }
    }

    std::vector<ModuleZone> towerModuleZones (const std::array<juce::Rectangle<int>, 4>& zoneAreas)
    {
        static const char* const names[] = { "BELLS", "ROPE", "RINGERS", "TOWN" };
        std::vector<ModuleZone> zones;
        for (int i = 0; i < 4; ++i)
            zones.push_back ({ names[i], zoneAreas[(size_t) i], {} });
        return zones;
    }

    int moduleZoneAt (const std::vector<ModuleZone>& zones, juce::Point<int> position) noexcept
    {
        // A rectangle excludes its right and bottom edges, so a point on the border shared by two
        // adjoining zones lies in only one of them.
        for (size_t i = 0; i < zones.size(); ++i)
            if (zones[i].area.contains (position))
                return (int) i;
        return -1;
    }

    int controlMidiTarget (const juce::Component& control)
    {
        // The control's own property ends the search even when it holds a negative value; a parent
        // searching its children then moves on to the next child.
        if (const auto* target = control.getProperties().getVarPointer ("midiTarget"))
            return (int) *target;

        for (auto* child : control.getChildren())
        {
            const int k = controlMidiTarget (*child);
            if (k >= 0)
                return k;
        }
        return -1;
    }

    std::vector<ModuleControl> moduleControlsOf (const juce::Component& page)
    {
        std::vector<ModuleControl> controls;
        // Bounds are relative to the page, the same coordinates as the zone areas. isVisible is
        // the child's own flag and says nothing about whether the page is showing.
        for (auto* child : page.getChildren())
            controls.push_back ({ child->isVisible(), child->getBounds(), controlMidiTarget (*child) });
        return controls;
    }

    bool isModuleSwitch (int towerIndex)
    {
        if (! isTowerIndex (towerIndex))
            return false;
        const auto& spec = towerSpecs()[(size_t) towerIndex];
        return spec.kind == ParamKind::boolean && spec.id.endsWith ("On");
    }

    ModuleParams collectModule (const ModuleZone& zone, const std::vector<ModuleControl>& controls)
    {
        ModuleParams module;
        for (const auto& c : controls)
        {
            if (! c.visible)
                continue;
            // The centre decides for a control that straddles two zones. Halves round down: x 10
            // and width 25 give 22.
            const juce::Point<int> centre { c.bounds.getX() + c.bounds.getWidth() / 2,
                                            c.bounds.getY() + c.bounds.getHeight() / 2 };
            if (! zone.area.contains (centre))
                continue;
            const int k = c.target;
            // Controls without a target carry -1 and drop out here, as does a second control for a
            // parameter already listed.
            if (! isTowerIndex (k) || std::find (module.params.begin(), module.params.end(), k) != module.params.end())
                continue;
            module.params.push_back (k);
            if (isModuleSwitch (k))
                module.switches.push_back (k);
        }

        // The zone's own list replaces the switches found among the controls, but leaves
        // module.params as collected, so a switch can appear in the menu without having a visible
        // control.
        if (! zone.params.empty())
        {
            module.switches.clear();
            for (int k : zone.params)
                if (isTowerIndex (k))
                    module.switches.push_back (k);
        }
        return module;
    }

    juce::String moduleSwitchName (int towerIndex)
    {
        if (! isTowerIndex (towerIndex))
            return {};
        const auto& name = towerSpecs()[(size_t) towerIndex].name;
        const int cut = name.indexOf (" ON");
        return cut >= 0 ? name.substring (0, cut) : name;
    }

    MenuModel moduleMenuModel (const ModuleZone& zone, const ModuleParams& module,
                                                 const float* towerValues)
    {
        if (module.params.empty())
            return {};

        MenuModel entries { MenuEntry::sectionHeader (zone.name) };
        for (size_t i = 0; i < module.switches.size(); ++i)
        {
            const int s = module.switches[i];
            if (! isTowerIndex (s))
                continue;
            const auto word = switchWord (module, s);
            const auto text = towerValues[s] >= 0.5f ? "TURN OFF" + word + "  (every setting stays)"
                                                     : "TURN ON" + word;
            // The id comes from the list position, not from the count of entries added, so a
            // skipped index leaves a gap: switches 5, -1, 9 get the ids 100 and 102.
            entries.push_back (MenuEntry::item (ModuleMenuIds::switchBase + (int) i, text));
        }
        entries.push_back (MenuEntry::item (ModuleMenuIds::reset,
                                                 "RESET " + zone.name + "  (back to the start; UNDO takes it back)"));
        return entries;
    }

    std::optional<ModuleAction> moduleMenuAction (const juce::String& zoneName, const ModuleParams& module,
                                                  const float* towerValues, int result)
    {
        ModuleAction action;
        // Starting from a copy of all the values keeps every parameter outside the module as it
        // was.
        std::copy (towerValues, towerValues + kTowerParamCount, action.values.begin());

        if (result == ModuleMenuIds::reset)
        {
            float defaults[kTowerParamCount];
            towerDefaults (defaults);
            for (int k : module.params)
                if (isTowerIndex (k))
                    action.values[(size_t) k] = defaults[k];
            // This runs after the defaults so that a reset module ends switched on whatever its
            // switches default to, including switches that are not among its parameters.
            for (int s : module.switches)
                if (isTowerIndex (s))
                    action.values[(size_t) s] = 1.0f;
            action.label = "RESET  " + zoneName;
        }
        else if (result >= ModuleMenuIds::switchBase
                 && result - ModuleMenuIds::switchBase < (int) module.switches.size())
        {
            // The bounds were checked above: with three switches, 102 picks the last, while 103
            // and a dismissed menu's 0 fall through to no action.
            const int s = module.switches[(size_t) (result - ModuleMenuIds::switchBase)];
            if (! isTowerIndex (s))
                return std::nullopt;
            const bool wasOn = towerValues[s] >= 0.5f;
            action.values[(size_t) s] = wasOn ? 0.0f : 1.0f;
            action.label = (module.switches.size() < 2 ? zoneName : moduleSwitchName (s))
                         + (wasOn ? "  OFF" : "  ON");
        }
        else
        {
            return std::nullopt;
        }

        // The label's ending tells the cases apart: only switching off adds "OFF", and none of the
        // four zone names ends in it.
        action.status = action.label + (action.label.endsWith ("OFF") ? "   (EVERY SETTING STAYS)"
                                                                       : "   (UNDO TAKES IT BACK)");
        return action;
    }

    juce::String applyModuleAction (TalvOskaProcessor& processor, const ModuleAction& action)
    {
        // The step is opened before the values change, so that they are recorded under this label.
        processor.beginUndoStep (action.label);
        processor.applyTowerValues (action.values.data());
        // The parameter state writes its changes into the history later, from its own timer:
        // write them now, into this step.
        processor.flushParameterState();
        return action.status;
    }
}
