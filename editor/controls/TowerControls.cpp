/*
 * Holds the controls of the tower page, of a ringer strip and of the header as constant tables,
 * with the functions that turn a row into a parameter index or a tooltip. Each table of rows is a
 * static local, built at the first call and returned by const reference, so the reference stays
 * valid until the process ends. Strip rows are written once and serve every ringer: stripParameter
 * and stripTooltip combine them with the ringer's number. Header rows carry finished tooltips,
 * which headerTooltip finds by name.
 */
#include "editor/controls/TowerControls.h"
#include "processor/ParameterTables.h"

namespace TowerControls
{
    using B = Binding;
    using namespace TowerIndex;

    // Parameter and MIDI target are separate columns: BOB and SINGLE bind no parameter but still
    // carry a target, TOUCH uses its own index for both, and WRITE has neither.
    const std::vector<Row>& beforeHarpPage()
    {
        static const std::vector<Row> rows {
            { "bobKey", B::none, -1, "BOB", "BOB (C0 on your keyboard with CALL KEYS on): the line turns at each ringer's next lead end, and can still come home", 100003, "pill" },
            { "singleKey", B::none, -1, "SINGLE", "SINGLE (D0 with CALL KEYS on): a smaller turn, two bells swap at the lead end. Calls never break the music", 100004, "pill" },
            { "touchBox", B::combo, touch, "", "TOUCH: the calls written down and rung by themselves, one per lead end (P plain, B bob, S single), round and round. MINE is the touch you WRITE", touch, "" },
            { "writeKey", B::none, -1, "WRITE", "WRITE your own touch: letters P, B, S, one per lead end (for example PPBPS). It becomes TOUCH = MINE", -1, "pill" },
        };
        return rows;
    }

    // Rows with a binding give the same index twice, as parameter and as MIDI target, so both have
    // to change when a control is moved to another parameter. The two TAKE rows have binding none
    // and -1 in both places.
    const std::vector<Row>& afterHarpPage()
    {
        static const std::vector<Row> rows {
            { "inputBox", B::combo, input, "", "INPUT: FOLLOW rings the keys you hold. CHORD: one key rings the chord that belongs to it in KEY / SCALE", input, "" },
            { "keyBox", B::combo, key, "", "KEY: the key CHORD builds in and THE DAY comes home to (a clip loaded AS TOWN sets it); dim when neither is on", key, "" },
            { "scaleBox", B::combo, scale, "", "SCALE: the scale CHORD builds in; keys outside it give the borrowed chords; dim when neither CHORD nor THE DAY is on", scale, "" },
            { "latchKey", B::toggle, latch, "LATCH", "LATCH: the bells stay when you let go; the next chord replaces them", latch, "" },
            { "colourKnob", B::knob, colour, "COLOUR", "COLOUR (INPUT CHORD; dim otherwise): plain triads, then open (sus, add9), dark (7ths, 9ths), tense (11ths, clusters)", colour, "" },
            { "bellsKnob", B::knob, bells, "BELLS", "BELLS (CHORD, TOWN): how many bells hang in the tower, 3 to 8; chord tones double upward to fill them", bells, "" },
            { "spreadKnob", B::knob, spread, "SPREAD", "SPREAD: close to open; every other bell an octave up", spread, "" },
            { "lowKnob", B::knob, low, "LOW", "LOW: the lowest note a bell may have", low, "" },
            { "tuningBox", B::combo, tuning, "", "TUNING: EQUAL, or JUST (every bell tuned to the chord's root: pure thirds and fifths). JUST reaches the synth with MPE OUT", tuning, "" },
            { "mpeKey", B::toggle, mpe, "MPE OUT", "MPE OUT: every note on its own channel (2 to 16) with its own bend, so JUST tuning reaches an MPE synth (VESK, QUOBEL ...)", mpe, "" },
            { "swingKnob", B::knob, swing, "SWING", "SWING: every second step later", swing, "" },
            { "humanKnob", B::knob, human, "HUMAN", "HUMAN: a ringer is a little late (never early), softer and louder", human, "" },
            { "weightKnob", B::knob, weight, "WEIGHT", "WEIGHT: low bells ring longer, as a heavy tenor does", weight, "" },
            { "tempoKnob", B::knob, tempo, "TEMPO", "TEMPO: the standalone's clock (in a DAW the tower follows the host)", tempo, "" },
            { "gapKey", B::toggle, gap, "GAP", "GAP: the open handstroke, a beat of air before every other row, as a real tower rings", gap, "" },
            { "thruKey", B::toggle, thru, "THRU", "THRU: the keys you play also go out, under the bells", thru, "" },
            { "callKeysKey", B::toggle, callKeys, "CALL KEYS", "CALL KEYS: C0 calls BOB, D0 calls SINGLE from any keyboard (notes below C1 never become bells)", callKeys, "" },
            { "townKey", B::toggle, townOn, "TOWN", "TOWN: with no key held, the tower rings the town's chord on each bar while the host plays", townOn, "" },
            { "dayKey", B::toggle, dayOn, "DAY", "THE DAY: across the DAY LENGTH the tension rises to noon and lets go at dusk: chords darken, ringers B C D join, the cards fill in; the last bar comes home to the key's own chord, and a new day starts every ringer from rounds", dayOn, "" },
            { "dayLengthBox", B::combo, dayBars, "", "DAY LENGTH: how many bars one day lasts (a whole track's arc)", dayBars, "" },
            { "dayDepthKnob", B::knob, dayDepth, "", "DAY DEPTH: how far THE DAY leans on everything", dayDepth, "" },
            { "takeKey", B::none, -1, "TAKE", "TAKE: record what the tower rings (press again to stop). It is saved as a MIDI clip, whole bars, tempo and bars in its name (Music / Quenlaw / TALV OSKA / Takes); DRAG pulls it into your DAW", -1, "pill" },
            { "takeChip", B::none, -1, "", "DRAG the last take into your DAW or the Finder", -1, "" },
        };
        return rows;
    }

    // A const array at namespace scope would be private to this source file; the extern
    // declaration in the header, seen first, gives it the linkage that other files need.
    const char* const instrumentTexts[3] { "TOWER", "HARP", "TOWER > HARP" };

    // An instrument outside 0 to 2 takes the nearest text: -1 gives the tower's, 5 the last one.
    juce::String instrumentTooltip (int instrument)
    {
        // No text ends in a full stop, because the return below adds one with the shared closing
        // words.
        static const char* const texts[3] {
            "THE TOWER: chords rung in changes, the bells, the ringers, the town",
            "THE HARP: an arp played by hand. The keys you hold are its strings; the lanes, the arc, two hands and the canon play them (TALV MORVATEK lives here now)",
            "TOWER INTO HARP: the tower's bells are the harp's strings. The tower rings the chords, the harp's hand plays them",
        };
        return juce::String (texts[juce::jlimit (0, 2, instrument)]) + ". One undo step; right-click > MIDI LEARN";
    }

    // A negative offset here is a marker, not a missing parameter as -1 is in Row: REVERSE and
    // RE-KEY are toggles that live outside the ringer's block. The other offsets count from the
    // start of that block.
    const std::vector<StripRow>& stripRows()
    {
        // word ends in a space and ending brings its own punctuation, since only the ringer's
        // letter goes between them. An empty ending, as for OCTAVE, leaves just the word and the
        // letter.
        static const std::vector<StripRow> rows {
            { "onKey", B::toggle, rOn, "RINGER ", ": on / off (OFF keeps every setting)" },
            { "methodBox", B::combo, rMethod, "METHOD ", ": how the order changes each round. ROUNDS, HUNT, BOB, GRANDSIRE are real change ringing; ADD / SHED grow and shrink; MIRROR goes there and back; FIRE rings every bell at once" },
            { "cardBox", B::combo, rCard, "CARD ", ": the loom card that says ring (over), rest (under) or accent (knot) on each step" },
            { "rateBox", B::combo, rRate, "RATE ", ": one step of the card" },
            { "octaveKnob", B::knob, rOctave, "OCTAVE ", "" },
            { "gateKnob", B::knob, rGate, "GATE ", ": how long each bell sounds, as a share of a step (over 100 % they overlap)" },
            { "velocityKnob", B::knob, rVelocity, "VELOCITY ", ": knots ring at this, the other steps a little softer" },
            { "channelKnob", B::knob, rChannel, "CHANNEL ", ": the MIDI channel this ringer sends on (one instrument per ringer, if you like)" },
            { "shiftKnob", B::knob, rShift, "SHIFT ", ": the twill. Every pass the card starts this many steps later, so a short card weaves a long pattern" },
            { "pulsesKnob", B::knob, rPulses, "PULSES ", " (EUCLID): hits spread as evenly as they go" },
            { "stepsKnob", B::knob, rSteps, "STEPS ", " (EUCLID): the card's length" },
            { "rotateKnob", B::knob, rRotate, "ROTATE ", " (EUCLID): where the card starts" },
            { "strumKnob", B::knob, rStrum, "STRUM ", " (FIRE): the chord rolled up from the tenor" },
            { "reverseKey", B::toggle, -1, "REVERSE ", " (CLIP): the clip plays backwards" },
            { "rekeyKey", B::toggle, -2, "RE-KEY ", " (CLIP): the clip's notes move onto the bells (the chord you hold, or the town's)" },
        };
        return rows;
    }

    // The ringer number r is passed on unchecked, so the caller has to keep it within the ringers
    // that exist.
    int stripParameter (const StripRow& row, int r)
    {
        // The markers have to be caught before the last return, which would take -1 or -2 as a
        // place in the ringer's block. A further control kept outside the block needs its own
        // negative value and its own test here.
        if (row.offset == -1) return TowerIndex::reverse (r);
        if (row.offset == -2) return TowerIndex::rekey (r);
        return TowerIndex::ringer (r, row.offset);
    }

    // Ringer 0 is A: the RATE row with r = 1 gives "RATE B: one step of the card".
    juce::String stripTooltip (const StripRow& row, int r)
    {
        // charToString makes a letter of the code; a String built straight from the int 'A' + 1
        // would read 66.
        return juce::String (row.word) + juce::String::charToString ((juce::juce_wchar) ('A' + r)) + row.ending;
    }

    // The MIDI targets do not follow the row order (100002, 100001, then 100000 further down), so
    // they can't be worked out from a position, and a row that moves has to take its number along.
    const std::vector<HeaderRow>& headerRows()
    {
        static const std::vector<HeaderRow> rows {
            { "previousKey", "<", "icon", "The previous preset (one undo step)", 100002 },
            { "nextKey", ">", "icon", "The next preset (one undo step)", 100001 },
            { "presetKey", "", "preset", "PRESETS: click for the list. A preset is one undo step: UNDO brings back what you had", -1 },
            { "saveKey", "SAVE", "pill", "SAVE as one of MY PRESETS: the tower with its TOWN, the harp with its lanes, and the INSTRUMENT (Music / Quenlaw / TALV OSKA / Presets)", -1 },
            { "midiKey", "MIDI", "", "MIDI: what your controller is linked to. Right-click any knob, switch or button > MIDI LEARN; PROGRAM CHANGE picks a preset", -1 },
            { "viewKey", "skin", "", "SKIN (SPACE / TALV) and SIZE (70 to 175 %). You can also drag the bottom-right corner.", -1 },
            { "randomKey", "", "", "RANDOM: pick what changes (BELLS, METHODS, CARDS, RINGERS, ROPE, TOWN) and how much, then ROLL. ORIGINAL takes you back", 100000 },
            { "undoKey", "", "", "UNDO (cmd-Z)", -1 },
            { "redoKey", "", "", "REDO (cmd-shift-Z)", -1 },
            { "historyKey", "", "", "HISTORY: every change, newest at the top; click one to go back to it", -1 },
            { "resetKey", "", "", "RESET: choose what goes back to the start, part by part. Everything else stays; UNDO takes it back", -1 },
            { "thanksSpot", "", "", "THANK YOU: the people behind this", -1 },
        };
        return rows;
    }

    // Compares the text, case included, with each row in turn and stops at the first match. An
    // unknown name gives an empty String and no assertion, so a misspelt name shows up only as a
    // missing tooltip.
    juce::String headerTooltip (const juce::String& name)
    {
        for (const auto& row : headerRows())
            if (name == row.name)
                return row.tooltip;
        return {};
    }
}
