#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>

// Where everything sits on the 1000 x 640 design surface. The window shows the surface scaled by
// width / 1000; nothing here depends on the window's size. Only the header's row after the title
// depends on W, the measured width of the title "TALV OSKA" in the skin font at 24.
namespace EditorLayout
{
    using R = juce::Rectangle<int>;

    constexpr int designWidth = 1000, designHeight = 640;

    // Module zones of the tower page: BELLS, ROPE, RINGERS, TOWN.
    inline const std::array<R, 4> zones { R (608, 64, 368, 168), R (608, 240, 368, 124),
                                          R (24, 372, 952, 188), R (24, 568, 952, 56) };
    enum Zone { bellsZone = 0, ropeZone = 1, ringersZone = 2, townZone = 3 };

    // Header: the title spot, the preset row and the instrument keys follow the title's width.
    struct Header
    {
        R thanksSpot, previousKey, presetKey, nextKey, saveKey;
        std::array<R, 3> instrumentKeys;
        R viewToggle;
    };
    Header header (int titleWidth);

    // The six icon keys (RANDOM, UNDO, REDO, HISTORY, RESET, MIDI) and the skin swatch.
    inline R iconKey (int i) { return { 794 + 26 * i, 16, 26, 26 }; }
    inline const R viewKey { 951, 16, 26, 26 };

    inline const R towerPanel { 24, 64, 572, 300 };
    inline const R harpPage { 0, 0, 1000, 640 };

    // Under the tower panel.
    struct CallRow { R singleKey, bobKey, touchBox, writeKey; };
    CallRow callRow();

    // BELLS zone.
    struct Bells { R inputBox, keyBox, scaleBox, latchKey; std::array<R, 4> knobs; R tuningBox, mpeKey; };
    Bells bells();

    // ROPE zone; the knobs are SWING, HUMAN, WEIGHT, TEMPO.
    struct Rope { std::array<R, 4> knobs; R gapKey, thruKey, callKeysKey; };
    Rope rope();

    // One ringer's strip (r = 0..3); knobs are OCTAVE, GATE, VELOCITY, CHANNEL, SHIFT, PULSES,
    // STEPS, ROTATE.
    struct Strip { R onKey, methodBox, cardBox, rateBox; std::array<R, 8> knobs; R strumKnob, reverseKey, rekeyKey, cardArea; };
    Strip strip (int r);

    // TOWN zone.
    struct Town { R townKey, dayKey, dayLengthBox, dayDepthKnob, takeChip, takeKey, dayArea; };
    Town town();

    // A RANDOM or RESET dock with k chips: seven to a row, growing upwards from 616.
    R dock (int chips);
    inline const R historyPanel { 656, 64, 320, 400 };

    // The status line: the rectangle repainted and the one the text is drawn in.
    inline const R statusArea { 200, 48, 600, 15 };
    inline const R statusText { 200, 49, 600, 13 };

    // The rectangle the status text is drawn in. While the view key of TOWER INTO HARP shows (it
    // sits in the status row), the text keeps to the room of the row left of the key, from the
    // page's left margin to 8 units before the key, so no status runs under it.
    R statusTextBox (bool viewKeyShown, R viewKey);

    // How far the status text may be squeezed across in a box before it is cut: 0.7 in the usual
    // rectangle, and in a narrower one as much more as it is narrower, so every text that fits
    // the usual line whole fits there whole too.
    float statusMinimumScale (R box);
}
