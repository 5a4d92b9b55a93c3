#pragma once

#include "engine/HarpEngine.h"

#include <cstdint>

// The harp panel's strings as numbers: where each string stands, how brightly it glows after
// a strike, which strings carry a name, and the panel's memory from one poll to the next
// (the chord kept on screen for a moment after the keys let go, the glows' start times).
// The panel component paints from these; tests check them without a window.
namespace talv::morvatek::ui
{
    constexpr int kHarpMaxStrings = 48;
    constexpr double kHarpKeepChordMs = 1500.0;

    // The strings' geometry in a panel of w x h pixels.
    struct HarpStringGeometry
    {
        int count = 0;            // strings drawn: min(stringCount, 48), at least 0
        float spacing = 0.0f;     // distance between neighbouring strings
        float bottom = 0.0f;      // where every string ends
        float x[kHarpMaxStrings] = {};
        float top[kHarpMaxStrings] = {};
    };

    // The strings spread evenly over the width inside 22-px margins, the first one the
    // longest, the tops falling in a straight line toward the last.
    HarpStringGeometry harpStringGeometry (int w, int h, int stringCount);

    // A string's glow after a strike at startMs (0: never struck), fading with the time
    // constant (220 ms for the hands, 300 ms for the canon).
    float harpGlow (double nowMs, double startMs, double fadeMs);
    constexpr double kHandGlowMs = 220.0;
    constexpr double kCanonGlowMs = 300.0;

    // How one string is drawn from its three glows (hand, left hand, canon) and the spacing.
    struct HarpStringLook
    {
        float sway = 0.0f;         // amplitude of the sway in px
        int glowColour = 0;        // palette colour the base is mixed toward: 9 accent, 10 accent2, 0 none
        float glowMix = 0.0f;      // how far toward it, 0..1
        float width = 1.0f;        // stroke width: 1.6 for a held key, else 1
        int haloAlpha = 0;         // alpha of the canon's 4-px halo, 0 none
        bool litLabel = false;     // the name lights while the hand's glow is above 0.3
    };

    HarpStringLook harpStringLook (float handGlow, float leftGlow, float canonGlow, float spacing, bool isKey);

    // x of the swaying string at u (0 top .. 1 bottom) at time tSeconds: each string's phase
    // one radian from its neighbour's, still at both ends.
    float harpSwayX (float x, float sway, int stringIndex, double tSeconds, float u);

    // Whether string i shows its note name: every string up to 24 strings, beyond that only
    // the held keys themselves.
    bool harpStringLabelled (int stringCount, bool isKey);

    // The current-string marker glides a little more than half the way to its target on
    // each paint; it jumps there the first time (markerX below 0).
    float harpMarkerGlide (float markerX, float target);

    // The marker's place after one tick of a live panel, which glides it there rather than each
    // paint: a glide, but there at once the first time and once within a tenth of a pixel, so
    // it comes to rest where a fresh paint draws it.
    float harpMarkerStep (float markerX, float target);

    // What the panel remembers from one poll to the next.
    struct HarpPanelMemory
    {
        int32_t lastStrikes[3][kHarpMaxStrings] = {};
        double glowStart[3][kHarpMaxStrings] = {};   // ms of the last strike per voice and string; 0 none
        int32_t lastNotes[kHarpMaxStrings] = {};
        int32_t lastCount = 0;
        int32_t keptCount = 0;                         // the last chord that had strings; 0 none
        int32_t keptNotes[kHarpMaxStrings] = {};
        uint8_t keptIsKey[kHarpMaxStrings] = {};
        double keptAt = 0.0;
    };

    // One poll, on a fresh copy of the display block at nowMs:
    //   - a chord with strings is remembered; with no strings, the remembered chord is put
    //     back into the copy for 1500 ms, unless REST is held or a key went past on another
    //     channel (then it is forgotten at once);
    //   - a new chord (count or notes changed) clears every glow;
    //   - each strike counter that moved starts its string's glow now.
    void harpPanelPoll (HarpPanelMemory& memory, HarpDisplay& display, double nowMs);

    // True while string i still glows visibly (above 1 %) at nowMs: it fades and sways only
    // then, so the panel needs to repaint it only until it stands still.
    bool harpStringGlowing (const HarpPanelMemory& memory, int i, double nowMs);
}
