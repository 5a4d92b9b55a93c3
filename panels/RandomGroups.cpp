/*
 * Supplies what a dock for an instrument offers: group names, tooltips, quick picks, starting
 * ticks and wording. The group names are plain strings that also serve as identifiers, so a pick
 * or default works only when it spells a name exactly as the group lists do. The instrument number
 * decides between tower groups, harp groups or both, and randomGroups joins them in a fixed order
 * that the full quick picks reuse.
 */
#include "panels/RandomGroups.h"
#include "processor/ChoiceLists.h"
#include "processor/TalvOskaProcessor.h"

namespace talv::oska
{
    namespace
    {
        // Filled at program start. harpGroupNames copies it once and keeps the copy, so its first
        // call must come after this has been built.
        const juce::StringArray laneGroups (LaneName::names, LaneName::count);

        // The tower's quick picks come for every instrument but THE HARP, the harp's for every
        // instrument but THE TOWER, as the chips do.
        bool offersTower (int instrument) { return instrument != InstrumentChoice::harp; }
        // An instrument that is neither THE HARP nor THE TOWER passes both tests and is offered
        // both sets.
        bool offersHarp (int instrument) { return instrument != InstrumentChoice::tower; }
    }

    int currentInstrument (const TalvOskaProcessor& processor)
    {
        // The parameter is stored as a float; the cast turns it into the whole number that
        // InstrumentChoice values are compared with.
        return (int) processor.towerRaw[TowerIndex::instrument]->load();
    }

    const juce::StringArray& towerGroupNames()
    {
        static const juce::StringArray names { "BELLS", "METHODS", "CARDS", "RINGERS", "ROPE", "TOWN" };
        return names;
    }

    const juce::StringArray& harpGroupNames()
    {
        // Built on the first call and then kept, so the returned reference stays valid. MODE
        // stands before the lanes and the other four names after them.
        static const juce::StringArray names = []
        {
            juce::StringArray n { "MODE" };
            n.addArray (laneGroups);
            n.addArray ({ "TIME", "ARC", "HANDS", "CANON" });
            return n;
        }();
        return names;
    }

    // The tower's names come first when both sets are offered. With both, the list has 6 tower
    // names, then MODE, the lanes and 4 more.
    juce::StringArray randomGroups (int instrument)
    {
        juce::StringArray groups;
        if (offersTower (instrument))
            groups.addArray (towerGroupNames());
        if (offersHarp (instrument))
            groups.addArray (harpGroupNames());
        return groups;
    }

    juce::String groupTip (const juce::String& group)
    {
        // Holds the groups whose text is fixed. It is searched before the lanes, so a lane that
        // shared a name with an entry here would get this text.
        static const std::pair<const char*, const char*> tips[] = {
            { "BELLS", "BELLS: COLOUR, how many bells, SPREAD, LOW" },
            { "METHODS", "METHODS: each ringer's method (and FIRE's STRUM)" },
            { "CARDS", "CARDS: each ringer's card, SHIFT and EUCLID" },
            { "RINGERS", "RINGERS: which ring, RATE, OCTAVE, GATE, VELOCITY (ringer A always rings; CHANNEL never changes)" },
            { "ROPE", "ROPE: SWING, GAP, HUMAN, WEIGHT" },
            { "TOWN", "TOWN: the progression (a clip's town is re-voiced, never replaced)" },
            { "MODE", "HARP MODE: the hand's path, OCTAVES and their direction" },
            { "TIME", "HARP TIME: RATE, SWING, GATE, STRUM, RUBBER and the ratchets' shape" },
            { "ARC", "HARP ARC: the phrase (on, length, shape, depth, what it opens)" },
            { "HANDS", "HARP HANDS: TWO HANDS, the split and the left hand's octave (never its channel)" },
            { "CANON", "HARP CANON: on, delay, interval, invert, its velocity (never its channel)" },
        };
        for (const auto& [name, tip] : tips)
            if (group == name)
                return tip;
        if (laneGroups.contains (group))   // exact comparison
            return "HARP " + group + ": the lane's steps and its length";
        // A name found in neither place serves as its own tooltip, so the result is empty only for
        // an empty name.
        return group;
    }

    // One set gives 4 picks (three of its own and ALL), both sets give 7. A name here that matches
    // no chip would simply tick nothing in RandomDock, without an error, so a renamed group must
    // be renamed in these lists as well.
    std::vector<QuickPick> randomQuickPicks (int instrument)
    {
        std::vector<QuickPick> picks;
        if (offersTower (instrument))
        {
            picks.push_back ({ "THE LINE", { "METHODS", "CARDS" } });
            picks.push_back ({ "THE CHORD", { "BELLS", "TOWN" } });
            picks.push_back ({ "THE FEEL", { "ROPE", "RINGERS" } });
        }
        if (offersHarp (instrument))
        {
            picks.push_back ({ "THE LANES", laneGroups });
            picks.push_back ({ "THE GROOVE", { "VELOCITY", "GATE", "RATCHET", "TIME" } });
            picks.push_back ({ "THE SHAPE", { "MODE", "NOTE", "OCTAVE" } });
        }
        // Carries the complete group list, so with chips made from the same list the counts agree
        // and RandomDock's tooltip reads "Tick everything".
        picks.push_back ({ "ALL", randomGroups (instrument) });
        return picks;
    }

    // One set gives 2 picks, both give 3. THE RINGING leaves out BELLS and TOWN; those are reached
    // through EVERYTHING or their own chips.
    std::vector<QuickPick> resetQuickPicks (int instrument)
    {
        std::vector<QuickPick> picks;
        if (offersTower (instrument))
            picks.push_back ({ "THE RINGING", { "METHODS", "CARDS", "RINGERS", "ROPE" } });
        if (offersHarp (instrument))
            picks.push_back ({ "THE LANES", laneGroups });
        picks.push_back ({ "EVERYTHING", randomGroups (instrument) });
        return picks;
    }

    // Harp names are ticked only when the harp stands alone. An instrument that offers both sets
    // starts with the tower's ticks and no harp group.
    juce::StringArray randomDefaultTicks (int instrument)
    {
        if (instrument == InstrumentChoice::harp)
            return { "VELOCITY", "GATE", "OCTAVE" };
        return { "METHODS", "CARDS" };
    }

    // The same choice as for RANDOM, but wider: these are the names of THE LANES or of THE RINGING
    // in resetQuickPicks, so the two lists should change together.
    juce::StringArray resetDefaultTicks (int instrument)
    {
        if (instrument == InstrumentChoice::harp)
            return laneGroups;
        return { "METHODS", "CARDS", "RINGERS", "ROPE" };
    }

    DockWords randomWords()
    {
        DockWords w;
        w.title = "RANDOM";
        w.rollText = "ROLL";
        w.closeText = "CLOSE";
        w.rollTip = "ROLL (RETURN): roll again. Every roll is one undo step";
        w.closeTip = "Close RANDOM (ESC; the RANDOM key opens it again)";
        w.hint = "TICK WHAT CHANGES, THEN ROLL";
        w.showAmount = true;
        return w;
    }

    // With showAmount off the dock leaves out the slider, its caption and its word. The hint is
    // long and relies on RandomDock's bottom line being allowed to wrap onto a second line.
    DockWords resetWords()
    {
        DockWords w;
        w.title = "RESET";
        w.rollText = "RESET";
        w.closeText = "CANCEL";
        w.rollTip = "RESET (RETURN): what is ticked goes back to the start, as one undo step";
        w.closeTip = "CANCEL (ESC): nothing changes. The RESET key opens it again";
        w.hint = "EVERYTHING ELSE STAYS (KEY, SCALE, HOLD, CHANNELS, THE MIDI MAP, MY PRESETS, SKIN, SIZE). UNDO TAKES IT BACK.";
        w.showAmount = false;
        return w;
    }
}
