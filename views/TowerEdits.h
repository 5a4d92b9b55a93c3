#pragma once

#include "views/TowerCardEdits.h"

class TalvOskaProcessor;

// The tower page's card and town edits carried out on the processor, each as one undo step.
// The page calls these from its mouse handling and its menu callbacks (message thread).
namespace talv::oska::ui
{
    // The card ringer r plays now: its CARD, PULSES, STEPS and ROTATE over its own card.
    Card playedCardOf (const TalvOskaProcessor& processor, int ringer);

    // Writes the edited card into the ringer's own card and switches its CARD to MINE, as one
    // undo step named after the edit's label.
    void applyCardEdit (TalvOskaProcessor& processor, const CardEdit& edit);

    // Draws on ringer r's card at step i (a left press): cycles the step and applies it.
    // Returns the status text, empty when the step lies outside the card (nothing changes).
    juce::String drawOnCard (TalvOskaProcessor& processor, int ringer, int step);

    // Carries out a card-menu choice; false for a dismissed menu or an unknown id.
    bool applyCardMenuChoice (TalvOskaProcessor& processor, int ringer, int id);

    // Lets go of the clip's bells as one undo step when there are any; returns the status
    // text, which is shown in any case.
    juce::String letGoOfClipBells (TalvOskaProcessor& processor);
}
