#pragma once

#include "processor/ParameterTables.h"

#include <juce_core/juce_core.h>

#include <vector>

// The harp page's children as data: what each one is, which parameter it binds, where it
// shows and what its tooltip says. The page builds its children by looping over
// harpControls(); the layout (HarpLayout.h) places them by the same names.
namespace talv::morvatek::ui
{
    // Every child of the harp page, in the order the page adds them.
    enum class HarpChild : int
    {
        panel,
        // THE HAND, on every sub-page
        mode, rate, octaves, octDir, gate, swing, strum, velMode, velocity, change, hold, tempo, run,
        // the sub-page tabs
        tabLanes, tabTimeArc, tabHandsCanon, tabMidi,
        // LANES
        lanes,
        // TIME + ARC
        rubber, rubberCycle, ratchetShape, ratchetFade, key, scale, arcOn, arcBars, arcShape, arcDepth,
        arcOctaves, arcVelocity, arcGate, arcOrnaments,
        // HANDS + CANON
        handsOn, handsSplit, leftChannel, leftOctave, canonOn, canonDelay, canonInterval, canonInvert,
        canonChannel, canonVelocity, openSource, openDepth,
        // MIDI
        channelIn, channelOut, lowKey, highKey, thru, clockOut, loadClip,
        // PERFORM, on every sub-page
        padFreeze, padOctUp, padOctDown, padHalf, padDouble, padReverse, padFill, padRest,
        freezeLength, take, takeChip,
        count
    };

    constexpr int kHarpChildCount = (int) HarpChild::count;
    constexpr int kHarpSubPages = 4;   // 0 LANES, 1 TIME + ARC, 2 HANDS + CANON, 3 MIDI
    constexpr int kEverySubPage = -1;

    enum class HarpControlKind
    {
        panel,    // the strings view
        lanes,    // the lanes view
        combo,    // a parameter's choices as items 1..n
        knob,     // rotary, captioned below by the page
        toggle,   // a text button that toggles its parameter
        tab,      // selects a sub-page
        button,   // a plain click (LOAD A CLIP..., TAKE)
        pad,      // held while pressed (FREEZE .. REST)
        chip      // drags the last take out
    };

    struct HarpControl
    {
        HarpChild child;
        HarpControlKind kind;
        int parameter;          // harp index 0..68; the tower's index for TEMPO; -1 none
        bool towerParameter;    // parameter is an index of the tower table
        int subPage;            // shown on this sub-page only; kEverySubPage on all of them
        int selects;            // a tab's sub-page; -1 for everything else
        const char* text;       // a knob's caption, a button's text; empty for combos and views
        const char* tooltip;    // as shown, except a pad's, which harpTooltip completes
        bool bipolar;           // the knob's arc starts at the centre
        const char* style;      // the look's "style" property; empty when none is set
        bool standaloneOnly;    // shown only in the standalone program
    };

    // All children of the page, one row each, in HarpChild order.
    const std::vector<HarpControl>& harpControls();

    // The row of one child.
    const HarpControl& harpControl (HarpChild child);

    // The MIDI learn target: 83 + i for harp parameter i, the tower index for TEMPO, and -1
    // for children that carry none (panel, lanes view, tabs, buttons, chip).
    int harpMidiTarget (const HarpControl& control);

    // The parameter id the control binds ("harp_" + the harp table's id, or the tower
    // table's id for TEMPO); empty when it binds none. Pads write theirs without a binding.
    juce::String harpBindingId (const HarpControl& control);

    // The tooltip as the control shows it: a pad's text gets the MIDI learn note appended.
    juce::String harpTooltip (const HarpControl& control);

    // The text a toggle, tab, button or pad shows, or a knob's caption.
    juce::String harpControlText (const HarpControl& control);

    // A combo box item: its id (the choice index + 1) and the choice's name.
    struct HarpComboItem
    {
        int id;
        juce::String text;
    };

    // The items of a combo box for harp parameter i (clamped to the table), taken from the
    // parameter's choices; an item id is the choice index + 1.
    std::vector<HarpComboItem> harpComboItems (int harpIndex);

    // True when the control takes part in sub-page switching (its sub-page decides whether
    // it shows): the bound knobs, combos and toggles, TEMPO, the lanes view and LOAD A CLIP...
    bool harpControlInPageGroups (const HarpControl& control);

    // Whether the control is shown on the sub-page (clamped to 0..3), in the standalone
    // program or in a plug-in host.
    bool harpControlShown (const HarpControl& control, int subPage, bool standalone);
}
