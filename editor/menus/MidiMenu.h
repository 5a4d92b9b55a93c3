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

    // Builds the menu and shows it attached to `attachTo`; the choice is carried out on the
    // processor's map later and its status text goes to `status` when that holds a function.
    void showMidiMenu (TalvOskaProcessor& processor, int target, juce::Component* attachTo,
                       std::function<void (const juce::String&)> status);
}
