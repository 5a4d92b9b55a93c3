#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The application icon (a bell, resources/icon) for the standalone program's window. The
// Windows programs carry it as their icon groups (the build gives it to JUCE), and JUCE's
// windows there take it from the program; on Linux the window gets it from here.
namespace talv::oska::ui
{
    // The icon at 64 x 64, decoded from the embedded PNG.
    juce::Image appIcon();

    // Gives the icon to the desktop window that holds `c` (task bar, window switcher), on Linux;
    // nothing while `c` is on no desktop window, and nothing on other systems.
    void showAppIconOnWindow (juce::Component& c);
}
