/*
 * Carries card and bell edits to the processor, with each change made inside editHeld. A card edit
 * first works out what the ringer plays from the current parameter values and its own card, then
 * stores a changed copy as the own card and switches the ringer to it. Drawing and the card menu
 * meet in applyCardEdit, and a step or id that yields no edit ends before it.
 */
#include "views/TowerEdits.h"

#include "engine/Cards.h"
#include "processor/StepNames.h"
#include "processor/TalvOskaProcessor.h"
#include "views/TowerPageGeometry.h"

#include <algorithm>

namespace talv::oska::ui
{
    Card playedCardOf (const TalvOskaProcessor& processor, int ringer)
    {
        const int r = std::clamp (ringer, 0, 3);
        float values[kTowerParamCount];
        processor.currentTowerValues (values);
        return playedCard (values, r, processor.held.material.cards[r]);
    }

    void applyCardEdit (TalvOskaProcessor& processor, const CardEdit& edit)
    {
        const int r = std::clamp (edit.ringer, 0, 3);

        float values[kTowerParamCount];
        processor.currentTowerValues (values);
        // The full set of current values is read first and one entry replaced, so applying the set
        // leaves the other parameters at the values just read.
        values[TowerIndex::ringer (r, TowerIndex::rCard)] = (float) CardChoice::mine;

        // The parameter change and the card land in the same step: addHeldStep writes the
        // parameter state into the history before it records the card.
        processor.editHeld (edit.label, [&] (Held& held)
        {
            held.material.cards[r] = edit.card;
            processor.applyTowerValues (values);
        });
    }

    juce::String drawOnCard (TalvOskaProcessor& processor, int ringer, int step)
    {
        // Starts from the played card rather than the stored one, so the edit builds on what is
        // showing even when the ringer was not on its own card.
        const auto edit = drawnCardEdit (playedCardOf (processor, ringer), ringer, step);
        if (! edit)
            return {};
        applyCardEdit (processor, *edit);
        return drawnCardStatus (edit->label);
    }

    bool applyCardMenuChoice (TalvOskaProcessor& processor, int ringer, int id)
    {
        const auto edit = cardMenuEdit (playedCardOf (processor, ringer), ringer, id);
        if (! edit)
            return false;
        applyCardEdit (processor, *edit);
        return true;
    }

    juce::String letGoOfClipBells (TalvOskaProcessor& processor)
    {
        if (! processor.held.material.bells.empty())
            processor.editHeld (letGoOfBellsLabel(), [] (Held& held) { held.material.bells.clear(); });
        return letGoOfBellsStatus();
    }
}
