#pragma once

#include <juce_core/juce_core.h>

#include <vector>

class TalvOskaProcessor;

// The groups of settings that RANDOM rolls and RESET puts back, as data: which groups each
// instrument offers, their tooltips, the quick picks, the ticks a panel starts with and the
// panels' words. Nothing here knows a component; the RANDOM dock and the RESET panel are
// built from these tables.
namespace talv::oska
{
    // The instrument as tower parameter 82 holds it: 0 THE TOWER, 1 THE HARP, 2 TOWER INTO HARP.
    int currentInstrument (const TalvOskaProcessor& processor);

    // "BELLS", "METHODS", "CARDS", "RINGERS", "ROPE", "TOWN".
    const juce::StringArray& towerGroupNames();

    // "MODE", the seven lane names "NOTE" .. "ORNAMENT", "TIME", "ARC", "HANDS", "CANON".
    const juce::StringArray& harpGroupNames();

    // The groups an instrument offers, in chip order: the tower's unless the instrument is 1,
    // then the harp's unless it is 0 (6, 12 or 18 groups).
    juce::StringArray randomGroups (int instrument);

    // A chip's tooltip; a name that is no group gives the name itself.
    juce::String groupTip (const juce::String& group);

    // A quick pick: its text and the chips it ticks (every other chip is unticked).
    struct QuickPick
    {
        juce::String name;
        juce::StringArray names;
    };

    // RANDOM: THE LINE, THE CHORD, THE FEEL (tower); THE LANES, THE GROOVE, THE SHAPE (harp);
    // ALL last. RESET: THE RINGING (tower); THE LANES (harp); EVERYTHING last.
    std::vector<QuickPick> randomQuickPicks (int instrument);
    std::vector<QuickPick> resetQuickPicks (int instrument);

    // The ticks a panel opens with when nothing was stored.
    juce::StringArray randomDefaultTicks (int instrument);
    juce::StringArray resetDefaultTicks (int instrument);

    // The texts of one panel.
    struct DockWords
    {
        juce::String title, rollText, closeText, rollTip, closeTip, hint;
        bool showAmount = true;
    };

    DockWords randomWords();
    DockWords resetWords();
}
