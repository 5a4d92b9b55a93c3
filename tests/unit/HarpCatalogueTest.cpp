/*
 * Checks the catalogue that describes the harp page's children against a table written out by
 * hand. The first test walks both in step, so a child's place in the order counts as much as its
 * contents, and then looks at combo items, tabs and a few whole tooltips. The second works out
 * which children show for each sub-page, with and without the standalone, and which ones take part
 * in sub-page switching. A new child therefore needs a row at the right place here, and a new
 * total in the last test if it joins the page groups.
 */
#include "views/HarpCatalogue.h"

#include <gtest/gtest.h>

#include <set>

using namespace talv::morvatek::ui;

namespace
{
    using C = HarpChild;
    using K = HarpControlKind;

    // One expected child. The fields are plain values, so the table depends on the catalogue only
    // through the two enums and can disagree with it on everything else.
    struct Row
    {
        C child;
        K kind;
        const char* id;        // the parameter id it binds; "" none
        // The pads have a target but no parameter id: they can be learned although they bind
        // nothing. Tabs, buttons, the panel, the lanes view and the chip have neither.
        int target;            // MIDI learn target; -1 none
        int subPage;           // -1 every sub-page
        // The child's own text, empty for the combos, the panel, the lanes view and the chip.
        const char* text;
        const char* style;
        const char* tipStart;  // how its tooltip begins
    };

    // The page's children in the order it adds them, worked out by hand from the parameter
    // tables: target = 83 + the harp index, TEMPO the tower's 9.
    const Row rows[] = {
        { C::panel, K::panel, "", -1, -1, "", "", "" },
        { C::mode, K::combo, "harp_mode", 83, -1, "", "", "MODE: the hand's path" },
        { C::rate, K::combo, "harp_rate", 84, -1, "", "", "RATE: one step." },
        { C::octaves, K::knob, "harp_octaves", 85, -1, "OCTAVES", "", "OCTAVES: the chord across" },
        { C::octDir, K::combo, "harp_octDir", 86, -1, "", "", "OCTAVE DIRECTION: " },
        { C::gate, K::knob, "harp_gate", 87, -1, "GATE", "", "GATE: how long" },
        { C::swing, K::knob, "harp_swing", 88, -1, "SWING", "", "SWING: every second" },
        { C::strum, K::knob, "harp_strum", 93, -1, "STRUM", "", "STRUM (MODE CHORD;" },
        { C::velMode, K::combo, "harp_velMode", 90, -1, "", "", "VELOCITY FROM: AS PLAYED" },
        { C::velocity, K::knob, "harp_velocity", 91, -1, "VEL", "", "VELOCITY (FIXED;" },
        { C::change, K::combo, "harp_change", 92, -1, "", "", "CHANGE: what a new chord" },
        { C::hold, K::toggle, "harp_hold", 89, -1, "HOLD", "acid", "HOLD: let go of the keys" },
        { C::tempo, K::knob, "tempo", 9, -1, "TEMPO", "", "TEMPO: the standalone's own clock" },
        { C::run, K::toggle, "harp_run", 95, -1, "RUN", "pill", "RUN (the standalone)" },
        { C::tabLanes, K::tab, "", -1, -1, "LANES", "tab", "LANES: the harpist's sheet" },
        { C::tabTimeArc, K::tab, "", -1, -1, "TIME + ARC", "tab", "TIME: rubber time" },
        { C::tabHandsCanon, K::tab, "", -1, -1, "HANDS + CANON", "tab", "TWO HANDS, CANON, and OPEN" },
        { C::tabMidi, K::tab, "", -1, -1, "MIDI", "tab", "MIDI: the harp's channels" },
        { C::lanes, K::lanes, "", -1, 0, "", "", "" },
        { C::rubber, K::knob, "harp_rubber", 111, 1, "RUBBER", "", "RUBBER: the steps unequal" },
        { C::rubberCycle, K::combo, "harp_rubberCycle", 112, 1, "", "", "RUBBER OVER: " },
        { C::ratchetShape, K::knob, "harp_ratchetShape", 113, 1, "SHAPE", "", "RATCHET SHAPE: " },
        { C::ratchetFade, K::knob, "harp_ratchetFade", 114, 1, "FADE", "", "RATCHET FADE: " },
        { C::key, K::combo, "harp_key", 115, 1, "", "", "KEY: the key the ornaments" },
        { C::scale, K::combo, "harp_scale", 116, 1, "", "", "SCALE: THE CHORD takes" },
        { C::arcOn, K::toggle, "harp_arcOn", 117, 1, "ARC", "pill", "ARC: on / off" },
        { C::arcBars, K::combo, "harp_arcBars", 118, 1, "", "", "ARC LENGTH: " },
        { C::arcShape, K::combo, "harp_arcShape", 119, 1, "", "", "ARC SHAPE: " },
        { C::arcDepth, K::knob, "harp_arcDepth", 120, 1, "DEPTH", "", "ARC DEPTH: " },
        { C::arcOctaves, K::toggle, "harp_arcOctaves", 121, 1, "OCTAVES", "pill", "ARC OCTAVES: " },
        { C::arcVelocity, K::toggle, "harp_arcVelocity", 122, 1, "VELOCITY", "pill", "ARC VELOCITY: " },
        { C::arcGate, K::toggle, "harp_arcGate", 123, 1, "GATE", "pill", "ARC GATE: " },
        { C::arcOrnaments, K::toggle, "harp_arcOrnaments", 124, 1, "ORNAMENTS", "pill", "ARC ORNAMENTS: " },
        { C::handsOn, K::toggle, "harp_handsOn", 125, 2, "TWO HANDS", "pill", "TWO HANDS: on / off" },
        { C::handsSplit, K::combo, "harp_handsSplit", 126, 2, "", "", "SPLIT: LOW / HIGH" },
        { C::leftChannel, K::knob, "harp_leftChannel", 127, 2, "LEFT CH", "", "LEFT CHANNEL: " },
        { C::leftOctave, K::knob, "harp_leftOctave", 128, 2, "LEFT OCT", "", "LEFT OCTAVE: " },
        { C::canonOn, K::toggle, "harp_canonOn", 129, 2, "CANON", "pill", "CANON: on / off" },
        { C::canonDelay, K::combo, "harp_canonDelay", 130, 2, "", "", "CANON DELAY: " },
        { C::canonInterval, K::combo, "harp_canonInterval", 131, 2, "", "", "CANON INTERVAL: " },
        { C::canonInvert, K::toggle, "harp_canonInvert", 132, 2, "INVERT", "pill", "INVERT: the canon upside" },
        { C::canonChannel, K::knob, "harp_canonChannel", 133, 2, "CANON CH", "", "CANON CHANNEL: " },
        { C::canonVelocity, K::knob, "harp_canonVelocity", 134, 2, "CANON VEL", "", "CANON VELOCITY: " },
        { C::openSource, K::combo, "harp_openSource", 144, 2, "", "", "OPEN BY: " },
        { C::openDepth, K::knob, "harp_openDepth", 145, 2, "DEPTH", "", "OPEN DEPTH: " },
        { C::channelIn, K::knob, "harp_channelIn", 146, 3, "CH IN", "", "CHANNEL IN: " },
        { C::channelOut, K::knob, "harp_channelOut", 147, 3, "CH OUT", "", "CHANNEL OUT: " },
        { C::lowKey, K::knob, "harp_lowKey", 148, 3, "LOWEST", "", "LOWEST KEY: " },
        { C::highKey, K::knob, "harp_highKey", 149, 3, "HIGHEST", "", "HIGHEST KEY: " },
        { C::thru, K::toggle, "harp_thru", 150, 3, "THRU", "pill", "THRU: the keys" },
        { C::clockOut, K::toggle, "harp_clockOut", 151, 3, "CLOCK OUT", "pill", "CLOCK OUT: MIDI clock" },
        { C::loadClip, K::button, "", -1, 3, "LOAD A CLIP...", "pill", "A CLIP AS A PATTERN: " },
        { C::padFreeze, K::pad, "", 135, -1, "FREEZE", "pill", "FREEZE: the last steps" },
        { C::padOctUp, K::pad, "", 136, -1, "OCT +", "pill", "OCT +: everything an octave up" },
        { C::padOctDown, K::pad, "", 137, -1, "OCT -", "pill", "OCT -: everything an octave down" },
        { C::padHalf, K::pad, "", 138, -1, "HALF", "pill", "HALF: half the speed" },
        { C::padDouble, K::pad, "", 139, -1, "DOUBLE", "pill", "DOUBLE: twice the speed" },
        { C::padReverse, K::pad, "", 140, -1, "REVERSE", "pill", "REVERSE: the hand" },
        { C::padFill, K::pad, "", 141, -1, "FILL", "pill", "FILL: every lane full" },
        { C::padRest, K::pad, "", 142, -1, "REST", "pill", "REST: the hand lifts" },
        { C::freezeLength, K::knob, "harp_freezeLength", 143, -1, "STEPS", "", "FREEZE LENGTH: " },
        { C::take, K::button, "", -1, -1, "TAKE", "pill", "TAKE: record what the harp plays" },
        { C::takeChip, K::chip, "", -1, -1, "", "", "DRAG the last take" },
    };
}

// Both lists are read with the same index, so a child that is added, dropped or moved makes the
// rows after it fail too; the trace names the row.
TEST (HarpCatalogue, EveryChildInOrderWithItsBindingTargetSubPageAndTooltip)
{
    const auto& all = harpControls();
    // Fatal on purpose: the loop below indexes rows by the catalogue's size and would read past
    // the end if the catalogue were longer.
    ASSERT_EQ (all.size(), std::size (rows));
    ASSERT_EQ ((int) all.size(), kHarpChildCount);

    // Collects the targets seen so far, to catch two children that would answer to the same
    // learned control.
    std::set<int> targets;

    for (size_t n = 0; n < all.size(); ++n)
    {
        const auto& c = all[n];
        const auto& r = rows[n];
        SCOPED_TRACE (r.id + juce::String (" / ") + r.text + " row " + juce::String ((int) n));

        EXPECT_EQ (c.child, r.child);
        // Compares addresses: looking a child up must lead to the very entry in the list, not to a
        // copy or to another entry with the same contents.
        EXPECT_EQ (&harpControl (r.child), &c);
        EXPECT_EQ (c.kind, r.kind);
        EXPECT_EQ (harpBindingId (c), juce::String (r.id));
        EXPECT_EQ (harpMidiTarget (c), r.target);
        EXPECT_EQ (c.subPage, r.subPage);
        EXPECT_EQ (harpControlText (c), juce::String (r.text));
        // Both sides become juce::String so that the characters are compared and not the pointers.
        EXPECT_EQ (juce::String (c.style), juce::String (r.style));
        // Only the beginning is checked here, so the rest of a tooltip can be reworded without
        // touching the table. A few whole texts are compared further down.
        EXPECT_TRUE (harpTooltip (c).startsWith (r.tipStart)) << harpTooltip (c);

        // The -1 of children without a target occurs many times, so it stays out of the set. For
        // the others, insert reports false when the number is already there.
        if (r.target >= 0)
        {
            EXPECT_TRUE (targets.insert (r.target).second) << "target twice: " << r.target;
        }

        // A combo lists its parameter's choices as items 1..n.
        if (c.kind == K::combo)
        {
            // Indexing the harp's specs is valid for every combo, since all of them bind harp
            // parameters; TEMPO, the one control bound to the tower, is a knob. Ids start at 1
            // because a JUCE combo box uses 0 for nothing selected.
            const auto& choices = harpSpecs()[(size_t) c.parameter].choices;
            const auto items = harpComboItems (c.parameter);
            ASSERT_EQ ((int) items.size(), choices.size());
            ASSERT_GE (items.size(), 2u);
            for (size_t i = 0; i < items.size(); ++i)
            {
                EXPECT_EQ (items[i].id, (int) i + 1);
                EXPECT_EQ (items[i].text, choices[(int) i]);
            }
        }
    }

    // Only RUBBER, RATCHET SHAPE and LEFT OCTAVE draw their arc from the centre.
    for (const auto& c : all)
        EXPECT_EQ (c.bipolar, c.child == C::rubber || c.child == C::ratchetShape || c.child == C::leftOctave);

    // The tabs select their own sub-page, in order.
    EXPECT_EQ (harpControl (C::tabLanes).selects, 0);
    // The number a tab selects is the one its controls carry as subPage: 3 brings up CH IN to LOAD
    // A CLIP...
    EXPECT_EQ (harpControl (C::tabMidi).selects, 3);

    // Item ids are the choice index + 1: RATE's default 1/16 is item 6, MODE CHORD item 13.
    EXPECT_EQ (harpComboItems (HarpIndex::rate)[5].text, "1/16");
    // The last id is also the number of choices: 13 modes have the indices 0 to 12, so CHORD is
    // choice 12 and item 13.
    EXPECT_EQ (harpComboItems (HarpIndex::mode).back().id, 13);
    EXPECT_EQ (harpComboItems (HarpIndex::mode).back().text, "CHORD");

    // Tooltips that carry a suffix or are short enough to read whole.
    EXPECT_EQ (harpTooltip (harpControl (C::padHalf)),
               "HALF: half the speed while you hold it. Right-click > MIDI LEARN: a pad holds it while you hold the pad");
    // TEMPO and VELOCITY have learn targets too, 9 and 91, yet their texts end without the MIDI
    // LEARN sentence that HALF carries. Comparing the whole text pins that down.
    EXPECT_EQ (harpTooltip (harpControl (C::tempo)),
               "TEMPO: the standalone's own clock, the tower's too (in a DAW both follow the host)");
    EXPECT_EQ (harpTooltip (harpControl (C::takeChip)), "DRAG the last take into your DAW or the Finder");
    EXPECT_EQ (harpTooltip (harpControl (C::velocity)), "VELOCITY (FIXED; dim when AS PLAYED)");
}

// Goes through every child on every page in both settings and works out the expected answer from
// the child's own subPage, so a new control is covered without a change here.
TEST (HarpCatalogue, SubPagesShowTheirOwnControlsAndTheClockOnlyInTheStandalone)
{
    for (const bool standalone : { false, true })
        for (int page = -1; page <= 4; ++page)
        {
            // Pages outside 0 to 3 must act like the nearest one: -1 shows the lanes as page 0
            // does, and 4 shows the MIDI controls as page 3 does.
            const int shownPage = juce::jlimit (0, 3, page);

            for (const auto& c : harpControls())
            {
                // TEMPO and RUN have subPage -1 and would show everywhere by the general rule, so
                // they are taken out first and follow the standalone flag alone. On page 1 without
                // the standalone, RUBBER and TAKE show, CH IN and RUN do not.
                const bool clock = c.child == C::tempo || c.child == C::run;
                const bool expected = clock ? standalone : (c.subPage == -1 || c.subPage == shownPage);
                EXPECT_EQ (harpControlShown (c, page, standalone), expected)
                    << (int) c.child << " page " << page << " standalone " << standalone;
            }
        }

    // Sub-page switching touches the bound controls, TEMPO, the lanes view and LOAD A CLIP...,
    // never the panel, the tabs, the pads, TAKE or the chip.
    int grouped = 0;
    for (const auto& c : harpControls())
        grouped += harpControlInPageGroups (c) ? 1 : 0;

    // The sum is 48 of the table's 63 children. The 15 left out are the panel, four tabs, eight
    // pads, TAKE and the chip. A control added to a sub-page has to be added to its term here.
    EXPECT_EQ (grouped, 13 + 1 + 14 + 12 + 7 + 1);   // hand incl. TEMPO and RUN, lanes, pages 1..3, STEPS
    // The total alone would not notice one child leaving the groups while another joins, so a few
    // are checked by name, among them LOAD A CLIP..., which is in the groups although it binds no
    // parameter.
    EXPECT_FALSE (harpControlInPageGroups (harpControl (C::padRest)));
    EXPECT_FALSE (harpControlInPageGroups (harpControl (C::tabMidi)));
    EXPECT_FALSE (harpControlInPageGroups (harpControl (C::take)));
    EXPECT_TRUE (harpControlInPageGroups (harpControl (C::loadClip)));
}
