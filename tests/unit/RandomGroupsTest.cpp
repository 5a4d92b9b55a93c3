/*
 * Pins down the group names offered for random and reset, and the text that stores a dock's amount
 * and ticks. The names tie it together: chips, quick picks, default ticks, tips and stored text
 * all refer to a group by its exact name, so a changed spelling breaks the link. Instrument 0 has
 * the tower's groups, 1 the harp's, and 2 both. Stored text has the form amount|names; reading it
 * limits the amount to 0..100 and keeps only names that are chips of the given instrument.
 */
#include "panels/RandomGroups.h"
#include "panels/DockState.h"

#include <gtest/gtest.h>

using namespace talv::oska;

namespace
{
    // Keeps the order of the picks, because the comparisons below check order as well as content.
    juce::StringArray pickNames (const std::vector<QuickPick>& picks)
    {
        juce::StringArray names;
        for (const auto& q : picks)
            names.add (q.name);
        return names;
    }

    // The seven lane groups in chip order, which are also the harp's default reset ticks.
    const juce::StringArray lanes { "NOTE", "OCTAVE", "VELOCITY", "GATE", "RATCHET", "CHANCE", "ORNAMENT" };
}

TEST (RandomGroups, EachInstrumentOffersItsGroupsPicksAndTicks)
{
    struct Case
    {
        int instrument;
        int chips;
        const char* first;
        const char* last;
        juce::StringArray randomPicks, resetPicks, randomTicks, resetTicks;
    };
    // Instrument 2 joins the other two lists, tower first: 6 + 12 = 18 chips, from the tower's
    // BELLS to the harp's CANON. Its default ticks are the tower's alone, so no harp group starts
    // ticked there.
    const Case cases[] = {
        { 0, 6, "BELLS", "TOWN",
          { "THE LINE", "THE CHORD", "THE FEEL", "ALL" }, { "THE RINGING", "EVERYTHING" },
          { "METHODS", "CARDS" }, { "METHODS", "CARDS", "RINGERS", "ROPE" } },
        { 1, 12, "MODE", "CANON",
          { "THE LANES", "THE GROOVE", "THE SHAPE", "ALL" }, { "THE LANES", "EVERYTHING" },
          { "VELOCITY", "GATE", "OCTAVE" }, lanes },
        { 2, 18, "BELLS", "CANON",
          { "THE LINE", "THE CHORD", "THE FEEL", "THE LANES", "THE GROOVE", "THE SHAPE", "ALL" },
          { "THE RINGING", "THE LANES", "EVERYTHING" },
          { "METHODS", "CARDS" }, { "METHODS", "CARDS", "RINGERS", "ROPE" } },
    };

    for (const auto& c : cases)
    {
        // Adds the instrument number to each failure message, since the same checks run for all
        // three.
        SCOPED_TRACE (c.instrument);
        const auto groups = randomGroups (c.instrument);
        EXPECT_EQ (groups.size(), c.chips);
        EXPECT_EQ (groups[0], c.first);
        EXPECT_EQ (groups[groups.size() - 1], c.last);

        const auto randomPicks = randomQuickPicks (c.instrument);
        const auto resetPicks = resetQuickPicks (c.instrument);
        EXPECT_EQ (pickNames (randomPicks), c.randomPicks);
        EXPECT_EQ (pickNames (resetPicks), c.resetPicks);
        EXPECT_EQ (randomPicks.back().names, groups);   // ALL: every chip, in chip order
        EXPECT_EQ (resetPicks.back().names, groups);    // EVERYTHING likewise

        EXPECT_EQ (randomDefaultTicks (c.instrument), c.randomTicks);
        EXPECT_EQ (resetDefaultTicks (c.instrument), c.resetTicks);

        // Every name a pick or a default tick uses is a chip of the instrument.
        for (const auto& picks : { randomPicks, resetPicks })
            for (const auto& q : picks)
                for (const auto& n : q.names)
                    EXPECT_TRUE (groups.contains (n)) << q.name << ": " << n;
        // A default tick without a matching chip could not be shown or unticked, so these lists
        // are held to the same rule as the picks.
        for (const auto& n : randomDefaultTicks (c.instrument))
            EXPECT_TRUE (groups.contains (n)) << n;
        for (const auto& n : resetDefaultTicks (c.instrument))
            EXPECT_TRUE (groups.contains (n)) << n;
    }

    // The harp's groups in their chip order.
    EXPECT_EQ (randomGroups (1), juce::StringArray ({ "MODE", "NOTE", "OCTAVE", "VELOCITY", "GATE", "RATCHET",
                                                       "CHANCE", "ORNAMENT", "TIME", "ARC", "HANDS", "CANON" }));
    // Pick 1 is THE GROOVE. It mixes three lane groups with TIME, so a pick need not be a run of
    // neighbouring chips.
    EXPECT_EQ (randomQuickPicks (1)[1].names, juce::StringArray ({ "VELOCITY", "GATE", "RATCHET", "TIME" }));
}

TEST (RandomGroups, ChipTips)
{
    // A name without a tip comes back unchanged, so the caller has some text to show for any
    // group.
    const std::pair<const char*, const char*> cases[] = {
        { "BELLS", "BELLS: COLOUR, how many bells, SPREAD, LOW" },
        { "RINGERS", "RINGERS: which ring, RATE, OCTAVE, GATE, VELOCITY (ringer A always rings; CHANNEL never changes)" },
        { "CANON", "HARP CANON: on, delay, interval, invert, its velocity (never its channel)" },
        { "RATCHET", "HARP RATCHET: the lane's steps and its length" },
        { "ratchet", "ratchet" },   // names are exact
        { "SOMETHING", "SOMETHING" },
    };
    for (const auto& [group, tip] : cases)
        EXPECT_EQ (groupTip (group), juce::String (tip));
}

TEST (DockState, RoundTripsAndReadsDamagedTextSafely)
{
    const auto chips = randomGroups (0);
    // The amount comes first, then a bar, then the ticked names parted by single spaces. This
    // works only while no group name contains a space or a bar.
    EXPECT_EQ (dockStateText ({ 60, { "METHODS", "CARDS" } }), "60|METHODS CARDS");
    // The bar is written even when nothing is ticked, because text without one is refused on
    // reading.
    EXPECT_EQ (dockStateText ({ 0, {} }), "0|");
    // The amount is limited on writing as well as on reading, so 140 is stored as 100.
    EXPECT_EQ (dockStateText ({ 140, { "TOWN" } }), "100|TOWN");

    struct Case
    {
        const char* text;
        bool read;
        int amount;
        juce::StringArray ticked;
    };
    // Only the first bar separates the parts. In the entry with two bars the names are therefore
    // "methods", "NOTE" and "ROPE|TOWN": the first has the wrong case, the second is a harp group
    // and the third is one unknown word, so nothing is ticked although the read succeeds.
    const Case cases[] = {
        { "60|METHODS CARDS", true, 60, { "METHODS", "CARDS" } },
        { "35|TOWN BELLS", true, 35, { "BELLS", "TOWN" } },                   // ticks come back in chip order
        { "", false, 60, { "METHODS", "CARDS" } },                            // no "|": the defaults stay
        { "80 METHODS", false, 60, { "METHODS", "CARDS" } },
        { "150|ROPE", true, 100, { "ROPE" } },
        { "-20|ROPE", true, 0, { "ROPE" } },
        { "abc|ROPE", true, 0, { "ROPE" } },                                  // no number reads 0
        { "99999999999999999999|ROPE", true, 100, { "ROPE" } },               // no overflow
        { "70|", true, 70, {} },                                              // nothing ticked
        { "70|methods NOTE  ROPE|TOWN", true, 70, {} },                       // no chip named exactly
        { "70|ROPE  RINGERS ", true, 70, { "RINGERS", "ROPE" } },             // extra spaces are harmless
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.text);
        // Starts from known values to show both outcomes: a refused text leaves amount and ticks
        // as they were, and an accepted one replaces the ticks instead of adding to them.
        DockChoice choice { 60, { "METHODS", "CARDS" } };
        EXPECT_EQ (readDockState (c.text, chips, choice), c.read);
        EXPECT_EQ (choice.amount, c.amount);
        EXPECT_EQ (choice.ticked, c.ticked);
    }

    // What is written reads back.
    DockChoice back;
    // The names are given in chip order here, because reading returns them in that order whatever
    // the text had.
    ASSERT_TRUE (readDockState (dockStateText ({ 45, { "CARDS", "ROPE", "TOWN" } }), chips, back));
    EXPECT_EQ (back.amount, 45);
    EXPECT_EQ (back.ticked, juce::StringArray ({ "CARDS", "ROPE", "TOWN" }));
}
