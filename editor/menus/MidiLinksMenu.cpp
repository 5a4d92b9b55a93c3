/*
 * Builds the MIDI menu from the processor's current links and settings, and carries out the id
 * that comes back. The menu is a snapshot: handling a result reads the processor afresh and does
 * not rely on what the rows showed. Changes to links or settings are followed by a notice to the
 * host and a status text. The device settings are reached through a function passed in, which
 * keeps the result handling free of the standalone program's classes.
 */
#include "editor/menus/MidiLinksMenu.h"

#include "processor/MidiMap.h"
#include "processor/TalvOskaProcessor.h"

#include <juce_audio_utils/juce_audio_utils.h>

#if JucePlugin_Build_Standalone
 #include <juce_audio_plugin_client/Standalone/juce_StandaloneFilterWindow.h>
#endif

namespace talv::oska::ui
{
    namespace
    {
        // A disabled row that only informs. The values fill MenuEntry's fields in their declared
        // order, here id, text and enabled, so reordering that struct would change the meaning of
        // these helpers.
        MenuEntry info (const juce::String& text)
        {
            return { MidiLinksIds::info, text, false };
        }

        MenuEntry item (int id, const juce::String& text, bool enabled = true, bool ticked = false)
        {
            return { id, text, enabled, ticked };
        }

        MenuEntry header (const juce::String& text)
        {
            return { 0, text, true, false, true };
        }

        MenuEntry separator()
        {
            MenuEntry e;
            e.separator = true;
            return e;
        }

        juce::String channelText (int channel)
        {
            return channel == 0 ? juce::String ("OMNI") : juce::String (channel);
        }

        const char* const portsNote = "PORTS: the host's (in a DAW or BRESNIK, the host routes MIDI)";

        // The links and the channel are not host parameters, so the host cannot notice a change by
        // itself. This flag tells it that the saved state differs.
        void tellHostStateChanged (TalvOskaProcessor& processor)
        {
            processor.updateHostDisplay (juce::AudioProcessor::ChangeDetails().withNonParameterStateChanged (true));
        }
    }

    MenuModel buildMidiLinksMenu (const TalvOskaProcessor& processor, bool portsAvailable)
    {
        MenuModel model;
        model.push_back (header ("Right-click any knob, switch or button > MIDI LEARN"));

        // Without a MIDI map the list is simply empty: the menu then says that nothing is learned
        // and disables the forget item.
        const auto links = processor.midiMap != nullptr ? processor.midiMap->currentLinks() : std::vector<MidiLink> {};
        // The list is capped to keep the menu's length in bounds. With 50 links, 48 get a row and
        // the row after them says "... and 2 more".
        for (size_t i = 0; i < links.size() && i < (size_t) kListedLinks; ++i)
        {
            const auto& l = links[i];
            model.push_back (info ("CC " + juce::String (l.cc) + "  ch " + juce::String (l.channel)
                                   + "   >   " + midiTargetName (l.target)));
        }
        if (links.size() > (size_t) kListedLinks)
            model.push_back (info ("... and " + juce::String ((int) links.size() - kListedLinks) + " more"));
        if (links.empty())
            model.push_back (info ("Nothing learned yet"));

        model.push_back (separator());
        model.push_back (info ("PROGRAM CHANGE picks a factory preset"));
        model.push_back (info ("C0 = BOB, D0 = SINGLE (with CALL KEYS on)"));
        // A negative target means that no learn is waiting, so the cancel row appears only from 0
        // upwards.
        if (processor.midiMap != nullptr && processor.midiMap->learnTarget.load() >= 0)
            model.push_back (item (MidiLinksIds::cancelLearn, "CANCEL MIDI LEARN"));
        model.push_back (item (MidiLinksIds::forgetAll, "Forget all MIDI learn", ! links.empty()));

        model.push_back (separator());
        model.push_back (header ("MIDI SETTINGS  (kept with the project)"));

        const int channel = processor.inputChannel();
        // The channel is carried in the id: CHANNEL 5 is 1000 + 5, and OMNI is 1000 itself, as
        // channel 0. The row holding the sub-menu keeps id 0, as it is not a choice of its own.
        MenuEntry listens;
        listens.text = "LISTENS ON:  " + channelText (channel);
        listens.subMenu.push_back (item (MidiLinksIds::omni, "OMNI  (every channel)", true, channel == 0));
        for (int n = 1; n <= 16; ++n)
            listens.subMenu.push_back (item (MidiLinksIds::omni + n, "CHANNEL " + juce::String (n), true, channel == n));
        model.push_back (listens);

        model.push_back (item (MidiLinksIds::programChange, "PROGRAM CHANGE PICKS PRESETS", true, processor.programChangePicksPresets()));

        if (portsAvailable)
            model.push_back (item (MidiLinksIds::ports, "PORTS ...  (the standalone's audio and MIDI devices)"));
        else
            model.push_back (item (MidiLinksIds::portsNote, portsNote, false));
        return model;
    }

    juce::String midiSettingsText (const TalvOskaProcessor& processor)
    {
        return "MIDI  |  CHANNEL " + channelText (processor.inputChannel()) + "  |  PROGRAM CHANGE "
               + (processor.programChangePicksPresets() ? "ON" : "OFF");
    }

    juce::String handleMidiLinksResult (TalvOskaProcessor& processor, int id, const std::function<void()>& openPorts)
    {
        // When there is no MIDI map, this test and the next one fail, and the id falls through to
        // the empty text at the end.
        if (id == MidiLinksIds::forgetAll && processor.midiMap != nullptr)
        {
            processor.midiMap->forgetAll();
            tellHostStateChanged (processor);
            return "MIDI LEARN  |  ALL LINKS FORGOTTEN";
        }
        if (id == MidiLinksIds::cancelLearn && processor.midiMap != nullptr)
        {
            processor.midiMap->cancelLearn();
            return "MIDI LEARN  |  CANCELLED";
        }
        // Undoes the menu's numbering: 1003 sets channel 3 and 1000 sets 0 for OMNI. The range
        // ends at 1016, below the program change id of 1020, so the two cannot be confused.
        if (id >= MidiLinksIds::omni && id <= MidiLinksIds::omni + 16)
        {
            processor.setInputChannel (id - MidiLinksIds::omni);
            tellHostStateChanged (processor);
            // The text is made after the change, so it shows the setting the processor now holds.
            return midiSettingsText (processor);
        }
        if (id == MidiLinksIds::programChange)
        {
            // Flips the value held now, not the one ticked when the menu was built.
            processor.setProgramChange (! processor.programChangePicksPresets());
            tellHostStateChanged (processor);
            return midiSettingsText (processor);
        }
        if (id == MidiLinksIds::ports)
        {
            // The function may be empty. The status text is returned either way.
            if (openPorts)
                openPorts();
            return "MIDI  |  PORTS";
        }
        return {};
    }

    bool standalonePortsAvailable()
    {
       #if JucePlugin_Build_Standalone
        // The build macro alone does not prove that the standalone program is running.
        // createInstance is null when no JUCE application was started, as when a host loads the
        // module, and the holder can be absent too.
        return juce::JUCEApplicationBase::createInstance != nullptr
               && juce::StandalonePluginHolder::getInstance() != nullptr;
       #else
        return false;
       #endif
    }

    void openStandalonePorts()
    {
       #if JucePlugin_Build_Standalone
        // The holder is looked up again because it may have gone since the menu was built. Without
        // it nothing opens.
        if (auto* holder = juce::StandalonePluginHolder::getInstance())
            holder->showAudioSettingsDialog();
       #endif
    }
}
