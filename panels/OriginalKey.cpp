#include "panels/OriginalKey.h"
#include "processor/TalvOskaProcessor.h"
#include "processor/StepNames.h"

namespace talv::oska
{
    juce::String swapOriginal (TalvOskaProcessor& p)
    {
        auto& memory = p.randomMemory;
        if (! memory.hasOriginal)
            return {};

        // Edits still waiting to be written belong to the step before this one.
        if (memory.onOriginal)
        {
            p.editHeld ("BACK TO RANDOM", [&] (Held& held)
            {
                p.applyTowerValues (memory.rollTower);
                p.applyHarpValues (memory.rollHarp);
                held = memory.rollHeld;
            });
        }
        else
        {
            // BACK TO RANDOM returns to exactly what is set now, edits after the roll included.
            p.currentTowerValues (memory.rollTower);
            p.currentHarpValues (memory.rollHarp);
            memory.rollHeld = p.held;

            p.editHeld ("ORIGINAL", [&] (Held& held)
            {
                p.applyTowerValues (memory.originalTower);
                p.applyHarpValues (memory.hasOriginalHarp ? memory.originalHarp : memory.rollHarp);
                if (memory.originalHeld.has_value())
                    held = *memory.originalHeld;
            });
        }

        memory.onOriginal = ! memory.onOriginal;

        return memory.onOriginal ? "ORIGINAL: WHAT YOU HAD BEFORE YOU ROLLED" : "BACK TO THE ROLL";
    }
}
