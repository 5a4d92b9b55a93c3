#pragma once

#include <juce_core/juce_core.h>

// The choice of a RANDOM or RESET panel as the editor settings file keeps it: the AMOUNT, "|",
// then the ticked chips' names in chip order joined with single spaces ("60|METHODS CARDS").
namespace talv::oska
{
    struct DockChoice
    {
        int amount = 60;               // 0..100
        juce::StringArray ticked;      // in chip order
    };

    // The state string of a choice; the AMOUNT is clamped to 0..100.
    juce::String dockStateText (const DockChoice& choice);

    // Reads a stored state string onto `choice` for a panel with these chips. A text without
    // "|" is not a state: false, and `choice` keeps what it had (the defaults). Otherwise the
    // text before the first "|" is the AMOUNT (no number reads 0; clamped to 0..100) and the
    // names after it, split at spaces, tick exactly the chips they name (case matters; names
    // that are no chip tick nothing).
    bool readDockState (const juce::String& text, const juce::StringArray& chips, DockChoice& choice);
}
