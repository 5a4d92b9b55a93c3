#pragma once

#include "editor/menus/MenuModel.h"

#include <functional>

class MidiMap;
class TalvOskaProcessor;

// The MIDI menu of one control: learn it to a controller, forget its links, or cancel a learn
// that waits (for any control). Opened by a right-click on a control carrying "midiTarget".
namespace talv::oska::ui
{
    namespace MidiMenuIds
    {
        enum : int { learn = 1, forget = 2, cancelLearn = 3 };
    }

    // The MIDI target of a component: its own "midiTarget" or the nearest parent's; -1 when
    // none carries one or the one found is negative.
    int findMidiTarget (const juce::Component* component);

    // The menu of a target, as the map holds it now.
    MenuModel buildMidiMenu (const MidiMap& map, int target);

    // Carries out a chosen item on the map (and the map file for FORGET). Returns the status
    // text; "" for a dismissed menu or an unknown id.
    juce::String handleMidiMenuResult (MidiMap& map, int target, int id);

    // Carries out a chosen item on the processor's map, tells the host when links were forgotten
    // and hands the status text to `status` when that holds a function.
    void chooseFromMidiMenu (TalvOskaProcessor& processor, int target, int id,
                             const std::function<void (const juce::String&)>& status);

    // Builds the menu and shows it attached to `attachTo` through `shower`, which calls back
    // only while `owner` exists; the choice is carried out as chooseFromMidiMenu says.
    void showMidiMenu (TalvOskaProcessor& processor, int target, juce::Component* attachTo,
                       const MenuShow& shower, juce::Component& owner,
                       std::function<void (const juce::String&)> status);
}
