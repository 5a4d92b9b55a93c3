/*
 * Finds a control's MIDI target, builds the menu for it and applies the chosen item to the map.
 * showMidiMenu fills the menu from the map as it stands at that moment; the chosen id comes back
 * later through chooseFromMidiMenu, which has handleMidiMenuResult change the map and then passes
 * on its status text. The audio callback reads and writes the same links and learn target, so both
 * may change while the menu is open.
 */
#include "editor/menus/MidiMenu.h"

#include "processor/MidiMap.h"
#include "processor/TalvOskaProcessor.h"

namespace talv::oska::ui
{
    int findMidiTarget (const juce::Component* component)
    {
        for (auto* c = component; c != nullptr; c = c->getParentComponent())
        {
            // A null pointer means the property is absent, so the search goes on to the parent; a
            // target of 0 is valid. A negative value ends the search, so a child carrying -1 hides
            // its parent's target.
            const auto* value = c->getProperties().getVarPointer ("midiTarget");
            if (value == nullptr)
                continue;
            const int target = (int) *value;
            return target >= 0 ? target : -1;
        }
        return -1;
    }

    namespace
    {
        // The first slot linked to the target, in slot order; -1 for none.
        int firstLinkedSlot (const MidiMap& map, int target)
        {
            // Links hold target + 1, with 0 for an unlinked slot, so target must be 0 or above: -1
            // would match the first free slot.
            for (int s = 0; s < MidiMap::numSlots; ++s)
                if (map.link[s].load() == target + 1)
                    return s;
            return -1;
        }
    }

    MenuModel buildMidiMenu (const MidiMap& map, int target)
    {
        const auto label = midiTargetName (target);
        MenuModel model;
        model.push_back ({ 0, label + "  |  MIDI", true, false, true });
        model.push_back ({ MidiMenuIds::learn, "MIDI LEARN  -  then move a knob or fader on your controller" });

        // A slot is channel index * 128 + controller: slot 135 reads as CC 7, channel 2.
        const int slot = firstLinkedSlot (map, target);
        if (slot >= 0)
            model.push_back ({ MidiMenuIds::forget, "FORGET MIDI  (CC " + juce::String (slot % 128) + ", channel "
                                                       + juce::String (slot / 128 + 1) + ")" });

        if (map.learnTarget.load() >= 0)
            model.push_back ({ MidiMenuIds::cancelLearn, "CANCEL MIDI LEARN" });
        return model;
    }

    juce::String handleMidiMenuResult (MidiMap& map, int target, int id)
    {
        const auto label = midiTargetName (target);
        switch (id)
        {
            case MidiMenuIds::learn:
                map.armLearn (target);
                return "MIDI LEARN  |  " + label + "  |  MOVE A KNOB OR FADER ON YOUR CONTROLLER";

            case MidiMenuIds::forget:
                // Every link of the target goes, not only the one the menu named.
                map.forgetTarget (target);
                return "MIDI  |  " + label + "  |  FORGOTTEN";

            case MidiMenuIds::cancelLearn:
                map.cancelLearn();
                return "MIDI LEARN  |  CANCELLED";

            default:
                return {};
        }
    }

    void chooseFromMidiMenu (TalvOskaProcessor& processor, int target, int id,
                             const std::function<void (const juce::String&)>& status)
    {
        // A dismissed menu touches nothing: it may be dismissed because its window went.
        if (id <= 0 || processor.midiMap == nullptr)
            return;
        // An unknown id gives no text, so neither the host nor status hears of it.
        const auto text = handleMidiMenuResult (*processor.midiMap, target, id);
        if (text.isEmpty())
            return;
        if (id == MidiMenuIds::forget)
            processor.updateHostDisplay (juce::AudioProcessor::ChangeDetails().withNonParameterStateChanged (true));
        if (status)
            status (text);
    }

    void showMidiMenu (TalvOskaProcessor& processor, int target, juce::Component* attachTo,
                       const MenuShow& shower, juce::Component& owner,
                       std::function<void (const juce::String&)> status)
    {
        if (processor.midiMap == nullptr)
            return;

        // The callback keeps a bare pointer, so the processor must outlive owner.
        auto* p = &processor;
        shower.show (owner, buildMidiMenu (*processor.midiMap, target),
                     juce::PopupMenu::Options().withTargetComponent (attachTo),
                     [p, target, status = std::move (status)] (int id) { chooseFromMidiMenu (*p, target, id, status); });
    }
}
