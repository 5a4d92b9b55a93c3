#pragma once

#include "panels/RandomDock.h"

#include <memory>

class TalvOskaProcessor;

// Builds the RANDOM dock and the RESET panel for an instrument from the group tables, and
// connects their actions to the processor: ROLL runs the randomiser, ORIGINAL / BACK TO RANDOM
// swaps with the roll, RESET puts the ticked groups back. Each action is one undo step and
// leaves its note on the panel. Closing is the owner's (onClose stays empty here).
namespace talv::oska::ui
{
    std::unique_ptr<RandomDock> makeRandomDock (int instrument);
    std::unique_ptr<RandomDock> makeResetPanel (int instrument);

    // The dock and the processor outlive nothing of each other here: the callbacks capture the
    // dock they are stored in and the processor, which outlives every editor.
    void connectRandomDock (RandomDock& dock, TalvOskaProcessor& processor);
    void connectResetPanel (RandomDock& panel, TalvOskaProcessor& processor);
}
