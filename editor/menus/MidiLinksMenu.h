#pragma once

#include "editor/menus/MenuModel.h"

#include <functional>

class TalvOskaProcessor;

// The MIDI key's menu: every learned link, how program changes and the call keys work, CANCEL
// of a waiting learn, forgetting all links, and the MIDI settings kept with the project (the
// channel listened on, program change). Its last entry says where the MIDI ports are chosen.
namespace talv::oska::ui
{
    namespace MidiLinksIds
    {
        enum : int
        {
            info = -1,
            forgetAll = 1,
            cancelLearn = 2,
            omni = 1000,          // 1000 + n: channel n, 1..16
            programChange = 1020,
            ports = 1041,         // the standalone program's device settings
            portsNote = 1063      // the disabled note where the host routes MIDI
        };
    }

    constexpr int kListedLinks = 48;

    // The menu as the processor holds its links and settings now. With portsAvailable the last
    // entry opens the standalone program's device settings; otherwise it is a disabled note.
    MenuModel buildMidiLinksMenu (const TalvOskaProcessor& processor, bool portsAvailable);

    // "MIDI  |  CHANNEL " + OMNI or the channel + "  |  PROGRAM CHANGE " + ON or OFF.
    juce::String midiSettingsText (const TalvOskaProcessor& processor);

    // Carries out a chosen item. `openPorts` opens the device settings (PORTS). A change of the
    // links or settings tells the host the state changed, so the project keeps it. Returns the
    // status text; "" for a dismissed menu or an unknown id.
    juce::String handleMidiLinksResult (TalvOskaProcessor& processor, int id, const std::function<void()>& openPorts);

    // Whether this is the standalone program with its plug-in holder in place now.
    bool standalonePortsAvailable();

    // Opens the standalone program's audio and MIDI device settings when its holder exists.
    void openStandalonePorts();
}
