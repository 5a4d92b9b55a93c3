/*
 * Holds the harp page's controls as one table and answers questions about its rows. Each row joins
 * a child of the page to its kind, its parameter, the sub-page it belongs to and its texts. The
 * table is built once, at the first call of harpControls, and isn't changed afterwards. The other
 * functions take a row and derive from it the parameter id to attach to, the number for MIDI
 * learn, the tooltip and whether it is shown, so a new control mostly means a new row here. Rows
 * are looked up by position, which ties their order to HarpChild.
 */
#include "HarpCatalogue.h"

namespace talv::morvatek::ui
{
    namespace
    {
        using C = HarpChild;
        using K = HarpControlKind;
        constexpr int every = kEverySubPage;

        // Row makers: the columns that differ by kind stay out of the table.
        HarpControl combo (C child, int index, int sub, const char* tip)
        {
            // The values are positional: child, kind, parameter index, whether that index is the
            // tower's, sub-page, the sub-page a tab selects (-1 for none), text, tooltip, bipolar,
            // style, standalone only. A new field in HarpControl has to be fitted in here, in the
            // other makers and in the rows written out in full. A combo has no caption, so its
            // text is empty.
            return { child, K::combo, index, false, sub, -1, "", tip, false, "", false };
        }

        // Bipolar is for knobs whose value goes both ways from a centre, such as RUBBER (+ rushes,
        // - drags); the others leave it out.
        HarpControl knob (C child, int index, int sub, const char* caption, const char* tip, bool bipolar = false)
        {
            return { child, K::knob, index, false, sub, -1, caption, tip, bipolar, "", false };
        }

        // HOLD is the one row that asks for a style other than the default.
        HarpControl toggle (C child, int index, int sub, const char* text, const char* tip, const char* style = "pill")
        {
            return { child, K::toggle, index, false, sub, -1, text, tip, false, style, false };
        }

        // A tab has no parameter (-1), so it gets neither an id nor a MIDI target. It is on show
        // on every sub-page, or there would be no way back; selects is the number that rows of its
        // sub-page carry, so TIME + ARC selects 1 and RUBBER is listed under 1.
        HarpControl tab (C child, int selects, const char* text, const char* tip)
        {
            return { child, K::tab, -1, false, every, selects, text, tip, false, "tab", false };
        }

        // A pad has a parameter but is held, not set: harpMidiTarget gives it a number, while
        // harpBindingId gives it no id.
        HarpControl pad (C child, int index, const char* text, const char* tip)
        {
            return { child, K::pad, index, false, every, -1, text, tip, false, "pill", false };
        }

        // The rows must stand in the order of HarpChild, because harpControl uses the child's
        // value as the index. A new child goes into the enum and into this table at the same
        // place; a row out of order would give a control its neighbour's parameter, text and
        // tooltip.
        std::vector<HarpControl> buildControls()
        {
            using namespace HarpIndex;

            // Rows that no maker fits are written out in full: TEMPO, whose index counts in the
            // tower's parameters, RUN, which is for the standalone only, and the panel, lanes
            // view, buttons and chip, which have no parameter. In the makers' calls the number
            // after the index is the sub-page, 0 to 3 in the order of the tabs.
            std::vector<HarpControl> t {
                { C::panel, K::panel, -1, false, every, -1, "", "", false, "", false },

                combo (C::mode, mode, every,
                       "MODE: the hand's path across the strings. UP, DOWN, UP-DOWN (the ends once), UP & DOWN (the ends twice), "
                       "DOWN-UP, ORDER (as you played them), RANDOM, WALK (a string either way), CONVERGE (outside in), "
                       "DIVERGE (inside out), THUMB (the lowest between every other), PINKY (the highest between every other), "
                       "CHORD (all at once, STRUM rolls it)"),
                combo (C::rate, rate, every,
                       "RATE: one step. 1/64 to a bar; T triplets, . dotted. In a DAW it locks to the host's beats"),
                knob (C::octaves, octaves, every, "OCTAVES",
                      "OCTAVES: the chord across 1 to 4 octaves (fainter strings on the harp)"),
                combo (C::octDir, octDir, every,
                       "OCTAVE DIRECTION: the octaves go UP, DOWN or BOTH ways from the chord you hold"),
                knob (C::gate, gate, every, "GATE",
                      "GATE: how long each note sounds, as a share of a step (over 100 % they overlap)"),
                knob (C::swing, swing, every, "SWING", "SWING: every second step later (100 % = a dotted feel)"),
                knob (C::strum, strum, every, "STRUM",
                      "STRUM (MODE CHORD; dim otherwise): the chord rolled up from the bottom string"),
                combo (C::velMode, velMode, every,
                       "VELOCITY FROM: AS PLAYED (each string as hard as you pressed its key) or FIXED (the VELOCITY knob). "
                       "The VELOCITY lane accents either"),
                knob (C::velocity, velocity, every, "VEL", "VELOCITY (FIXED; dim when AS PLAYED)"),
                combo (C::change, change, every,
                       "CHANGE: what a new chord does. KEEP PLACE: the hand goes on from the nearest string of the new chord, "
                       "so a progression sounds like one part. RESTART: from the top. NEXT BEAT / NEXT BAR: the old chord "
                       "plays to the line, the new one on it"),
                toggle (C::hold, hold, every, "HOLD",
                        "HOLD: let go of the keys and it keeps going; the next chord you play replaces it. The sustain pedal "
                        "holds too. Press again to let go",
                        "acid"),
                { C::tempo, K::knob, TowerIndex::tempo, true, every, -1, "TEMPO",
                  "TEMPO: the standalone's own clock, the tower's too (in a DAW both follow the host)", false, "", true },
                { C::run, K::toggle, run, false, every, -1, "RUN",
                  "RUN (the standalone): the clock keeps running with no key held, so CLOCK OUT drives a box on the desk",
                  false, "pill", true },

                tab (C::tabLanes, 0, "LANES",
                     "LANES: the harpist's sheet, one lane per thing the hand does, each its own length"),
                tab (C::tabTimeArc, 1, "TIME + ARC",
                     "TIME: rubber time and the ratchets' shape. KEY: what the ornaments and the canon move in. "
                     "ARC: the phrase breathes"),
                tab (C::tabHandsCanon, 2, "HANDS + CANON", "TWO HANDS, CANON, and OPEN (pressure opens the pattern)"),
                tab (C::tabMidi, 3, "MIDI",
                     "MIDI: the harp's channels, its key range, THRU, CLOCK OUT, and a clip as a pattern"),

                // The lanes view carries its own switch, lane keys and length sliders.
                { C::lanes, K::lanes, -1, false, 0, -1, "", "", false, "", false },

                knob (C::rubber, rubber, 1, "RUBBER",
                      "RUBBER: the steps unequal inside each cycle. + rushes (a hand running to the top, a ball bouncing), "
                      "- drags. It always lands on the cycle's end, so it stays in time with the band",
                      true),
                combo (C::rubberCycle, rubberCycle, 1,
                       "RUBBER OVER: the cycle the rubber bends inside (a beat to two bars)"),
                knob (C::ratchetShape, ratchetShape, 1, "SHAPE",
                      "RATCHET SHAPE: + the repeats close in (accelerate), - they spread out", true),
                knob (C::ratchetFade, ratchetFade, 1, "FADE", "RATCHET FADE: each repeat softer than the last"),
                combo (C::key, key, 1,
                       "KEY: the key the ornaments and the canon move in. ROOT (the default) puts the scale on the root of "
                       "the chord you hold, so PHRYGIAN follows your hands (THE CHORD needs no key)"),
                combo (C::scale, scale, 1,
                       "SCALE: THE CHORD takes its steps from the chord you hold (its tones, the gaps filled with the dark "
                       "ones: flat 2, 4, flat 6, flat 7), so it is always in key; or a scale of your own"),
                toggle (C::arcOn, arcOn, 1, "ARC",
                        "ARC: on / off (OFF keeps every setting). Over 1 to 8 bars one shape opens and closes the hand: "
                        "octaves widen, velocity swells, the gate gets longer, the ornaments come in, then it folds back"),
                combo (C::arcBars, arcBars, 1, "ARC LENGTH: the phrase, 1 to 8 bars, on the host's bars"),
                combo (C::arcShape, arcShape, 1,
                       "ARC SHAPE: SWELL (opens and closes), RISE (opens to the end), FALL (open at the start), "
                       "BREATH (twice)"),
                knob (C::arcDepth, arcDepth, 1, "DEPTH", "ARC DEPTH: how far it opens"),
                toggle (C::arcOctaves, arcOctaves, 1, "OCTAVES", "ARC OCTAVES: the arc adds up to two octaves of strings"),
                toggle (C::arcVelocity, arcVelocity, 1, "VELOCITY", "ARC VELOCITY: the arc swells the velocity"),
                toggle (C::arcGate, arcGate, 1, "GATE", "ARC GATE: the arc lengthens the notes"),
                toggle (C::arcOrnaments, arcOrnaments, 1, "ORNAMENTS",
                        "ARC ORNAMENTS: the arc brings in grace notes, mordents and passing notes (in KEY / SCALE)"),

                toggle (C::handsOn, handsOn, 2, "TWO HANDS",
                        "TWO HANDS: on / off (OFF keeps every setting). The line split between two hands on two MIDI "
                        "channels: send the left hand to another instrument and one arp plays two sounds, woven"),
                combo (C::handsSplit, handsSplit, 2,
                       "SPLIT: LOW / HIGH (the low half of the strings to the left hand) or INTERLOCK (every other note, "
                       "the way two players share one fast part)"),
                knob (C::leftChannel, leftChannel, 2, "LEFT CH", "LEFT CHANNEL: the MIDI channel the left hand plays on"),
                knob (C::leftOctave, leftOctave, 2, "LEFT OCT", "LEFT OCTAVE: the left hand two octaves down to two up",
                      true),
                toggle (C::canonOn, canonOn, 2, "CANON",
                        "CANON: on / off (OFF keeps every setting). A copy of the line follows, later, moved in KEY / "
                        "SCALE or turned upside down: one arp becomes a round"),
                combo (C::canonDelay, canonDelay, 2,
                       "CANON DELAY: how far behind it follows (in steps of RATE, beats or a bar)"),
                combo (C::canonInterval, canonInterval, 2,
                       "CANON INTERVAL: how far it is moved, in KEY / SCALE (octaves are exact)"),
                toggle (C::canonInvert, canonInvert, 2, "INVERT",
                        "INVERT: the canon upside down round the middle of the harp"),
                knob (C::canonChannel, canonChannel, 2, "CANON CH",
                      "CANON CHANNEL: the MIDI channel the canon plays on (its own instrument, if you like)"),
                knob (C::canonVelocity, canonVelocity, 2, "CANON VEL", "CANON VELOCITY: how loud the canon follows"),
                combo (C::openSource, openSource, 2,
                       "OPEN BY: what opens the pattern as you press harder: VELOCITY (how hard you play the chord), "
                       "AFTERTOUCH, or the MOD WHEEL. Open means more octaves and more ratchets"),
                knob (C::openDepth, openDepth, 2, "DEPTH",
                      "OPEN DEPTH: how far pressure opens it (dim when OPEN BY is OFF)"),

                knob (C::channelIn, channelIn, 3, "CH IN",
                      "CHANNEL IN: the channel the harp listens to (0: every channel). Other channels go past, as they are"),
                knob (C::channelOut, channelOut, 3, "CH OUT", "CHANNEL OUT: the channel the hand plays on"),
                knob (C::lowKey, lowKey, 3, "LOWEST",
                      "LOWEST KEY: keys below it go past, as they are (a bass under the arp)"),
                knob (C::highKey, highKey, 3, "HIGHEST",
                      "HIGHEST KEY: keys above it go past, as they are (a melody over the arp)"),
                toggle (C::thru, thru, 3, "THRU", "THRU: the keys the harp gets also go out, under the arp"),
                toggle (C::clockOut, clockOut, 3, "CLOCK OUT",
                        "CLOCK OUT: MIDI clock (24 a beat), START and STOP go out with the notes. In the standalone, pick "
                        "the MIDI output in its settings, and RUN keeps the clock going with no key held"),
                { C::loadClip, K::button, -1, false, 3, -1, "LOAD A CLIP...",
                  "A CLIP AS A PATTERN: a MIDI file read on the RATE's grid into NOTE, OCTAVE, VELOCITY and GATE: its "
                  "shape, accents and lengths. Hold any chord and it plays that riff. The file is never changed. One "
                  "undo step. You can also drop a clip anywhere",
                  false, "pill", false },

                pad (C::padFreeze, freeze, "FREEZE",
                     "FREEZE: the last steps as they were played (FREEZE LENGTH 1 to 8), looped while you hold it; let go "
                     "and the hand goes on from where it was"),
                pad (C::padOctUp, octUp, "OCT +", "OCT +: everything an octave up while you hold it"),
                pad (C::padOctDown, octDown, "OCT -", "OCT -: everything an octave down while you hold it"),
                pad (C::padHalf, half, "HALF", "HALF: half the speed while you hold it"),
                pad (C::padDouble, doubleRate, "DOUBLE", "DOUBLE: twice the speed while you hold it"),
                pad (C::padReverse, reverse, "REVERSE",
                     "REVERSE: the hand (and the lanes) run backwards while you hold it"),
                pad (C::padFill, fill, "FILL",
                     "FILL: every lane full while you hold it (no rests, every step plays, ratchets)"),
                pad (C::padRest, rest, "REST", "REST: the hand lifts while you hold it; the pattern keeps counting"),
                knob (C::freezeLength, freezeLength, every, "STEPS",
                      "FREEZE LENGTH: how many of the last steps FREEZE loops, 1 to 8"),
                { C::take, K::button, -1, false, every, -1, "TAKE",
                  "TAKE: record what the harp plays (press again to stop). It is saved as a MIDI clip, whole bars, tempo "
                  "and bars in its name (Music / Quenlaw / TALV OSKA / Takes); DRAG pulls it into your DAW",
                  false, "pill", false },
                { C::takeChip, K::chip, -1, false, every, -1, "", "DRAG the last take into your DAW or the Finder",
                  false, "", false },
            };

            // Catches a missing or surplus row in debug builds. It compares counts only, so two
            // swapped rows pass; the order has to be checked by eye.
            jassert ((int) t.size() == kHarpChildCount);
            return t;
        }

        // Tells whether a row stands for one parameter that can be attached or learned. Both
        // conditions must hold: an index of -1 means none, and a tab, button, chip, panel or lanes
        // row wouldn't count even if it were given an index.
        bool bindsParameter (const HarpControl& c)
        {
            return c.parameter >= 0
                && (c.kind == K::combo || c.kind == K::knob || c.kind == K::toggle || c.kind == K::pad);
        }
    }

    const std::vector<HarpControl>& harpControls()
    {
        // Built on first use, and C++ makes that initialisation safe between threads. The vector
        // then stays until the program ends, so callers may keep references to its rows.
        static const std::vector<HarpControl> controls = buildControls();
        return controls;
    }

    const HarpControl& harpControl (HarpChild child)
    {
        const auto& all = harpControls();
        // A value outside the enum is clamped rather than read past the table: a negative one
        // gives the panel, one too large gives the last row, the take's chip.
        return all[(size_t) juce::jlimit (0, kHarpChildCount - 1, (int) child)];
    }

    // Puts the parameters of both instruments into one row of numbers: the tower's keep their
    // index and the harp's follow after kTowerParamCount. Harp parameter 3 becomes
    // kTowerParamCount + 3, so it can't be taken for tower parameter 3. Pads are included, as they
    // can be learned; -1 means there is nothing to learn.
    int harpMidiTarget (const HarpControl& c)
    {
        if (! bindsParameter (c))
            return -1;

        return c.towerParameter ? c.parameter : kTowerParamCount + c.parameter;
    }

    juce::String harpBindingId (const HarpControl& c)
    {
        // No id means the caller must not attach the control. Pads are left out although they have
        // a parameter, since they hold it on only while pressed.
        if (! bindsParameter (c) || c.kind == K::pad)
            return {};

        // The index counts in the tower's list here, so it must not go to harpParameterId, which
        // would give the id of an unrelated harp parameter. TEMPO is the row that takes this way.
        if (c.towerParameter)
            return towerSpecs()[(size_t) juce::jlimit (0, kTowerParamCount - 1, c.parameter)].id;

        return harpParameterId (c.parameter);
    }

    juce::String harpTooltip (const HarpControl& c)
    {
        const juce::String tip (c.tooltip);

        // The added sentence brings its own full stop, so a pad's tip in the table must end
        // without one, or the tooltip would show two.
        if (c.kind == K::pad)
            return tip + ". Right-click > MIDI LEARN: a pad holds it while you hold the pad";

        return tip;
    }

    juce::String harpControlText (const HarpControl& c)
    {
        // juce::String reads a plain char pointer as ASCII, so the table's texts and tips must
        // keep to ASCII characters.
        return juce::String (c.text);
    }

    std::vector<HarpComboItem> harpComboItems (int harpIndex)
    {
        // The index counts in the harp's parameters only; a row with towerParameter set mustn't be
        // looked up here. One out of range is clamped to the first or last parameter.
        const auto& choices = harpSpecs()[(size_t) juce::jlimit (0, kHarpParamCount - 1, harpIndex)].choices;

        std::vector<HarpComboItem> items;
        items.reserve ((size_t) choices.size());

        // Item ids start at 1 because JUCE's combo boxes and menus keep 0 for nothing selected:
        // choice 0 gets id 1, choice 4 gets id 5. Whoever reads an id back has to subtract 1 to
        // get the choice.
        for (int i = 0; i < choices.size(); ++i)
            items.push_back ({ i + 1, choices[i] });

        return items;
    }

    bool harpControlInPageGroups (const HarpControl& c)
    {
        // Goes by the kind and not by the sub-page, so MODE, which is on every sub-page, counts as
        // much as RUBBER. There is no default case, so a compiler that warns about unhandled enum
        // values points here when a kind is added.
        switch (c.kind)
        {
            case K::combo:
            case K::knob:
            case K::toggle:
            case K::lanes:
                return true;
            case K::button:
                // Of the two buttons only LOAD A CLIP counts; TAKE is turned down with the tabs,
                // the pads and the chip.
                return c.child == C::loadClip;
            case K::panel:
            case K::tab:
            case K::pad:
            case K::chip:
                break;
        }

        return false;
    }

    bool harpControlShown (const HarpControl& c, int subPage, bool standalone)
    {
        // Asked before the sub-page, because TEMPO and RUN belong to every sub-page and would
        // otherwise show up in a DAW, where the host has the clock.
        if (c.standaloneOnly && ! standalone)
            return false;

        // Only the requested number is clamped, so one past the end shows the last sub-page
        // instead of an empty one. With sub-page 1, RUBBER (1) and MODE (every) are shown and THRU
        // (3) is not.
        return c.subPage == kEverySubPage || c.subPage == juce::jlimit (0, kHarpSubPages - 1, subPage);
    }
}
