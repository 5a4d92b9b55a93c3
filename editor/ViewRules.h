#pragma once

#include "engine/TowerDisplay.h"

#include <juce_core/juce_core.h>

// Which controls the editor's timer shows, dims and lights, as pure rules over parameter
// values, and which page the window shows.
namespace ViewRules
{
    constexpr float dimAlpha = 0.75f;
    constexpr float lengthSliderDimAlpha = 0.45f;

    // One ringer strip, from its METHOD (8 CLIP, 7 FIRE) and CARD (11 EUCLID) choices and ON.
    struct RingerShown
    {
        bool euclid = false;    // PULSES, STEPS, ROTATE
        bool strum = false;     // STRUM
        bool clip = false;      // REVERSE, RE-KEY
        float alpha = 1.0f;     // every control but the ON key
    };
    RingerShown ringerShown (int method, int card, float on);

    // Tower KEY and SCALE share one alpha, COLOUR has its own; from INPUT (1 CHORD) and DAY.
    struct BellsShown { float keyAndScale = 1.0f; float colour = 1.0f; };
    BellsShown bellsShown (int input, float dayOn);

    // The page the window shows, the view key and its text, and what harpView becomes.
    struct Page
    {
        bool showHarp = false;
        bool toggleVisible = false;
        juce::String toggleText;
        bool harpView = false;
    };
    Page page (int instrument, bool harpView);

    // The status line is cleared when it holds a text, no MIDI learn is armed and more than
    // 5000 ms have passed (unsigned difference, so a wrapping counter keeps a fresh text).
    bool statusExpired (bool hasText, bool learnArmed, juce::uint32 now, juce::uint32 shownAt);

    // The harp page's dimming, from the 69 harp values and whether the ORNAMENT lane is at its
    // defaults.
    struct HarpShown
    {
        float strum = 1.0f, velocity = 1.0f, arc = 1.0f, hands = 1.0f, canon = 1.0f, openDepth = 1.0f,
              scale = 1.0f, key = 1.0f;
    };
    HarpShown harpShown (const float* harpValues, bool ornamentLaneAtDefaults);

    // A lane's LENGTH slider: full when LANES and the lane are on, else 0.45.
    float laneLengthAlpha (float lanesOn, float laneOn);

    // What of a new tower display block the tower page draws itself: a ringer's card (its lit
    // step follows the steps played and whether the ringer is awake), and the town row (the bar
    // sounding and where the day stands). The rows and the rest are the tower panel's.
    bool cardDisplayChanged (const RingerDisplay& before, const RingerDisplay& now);
    bool townDisplayChanged (const TowerDisplay& before, const TowerDisplay& now);
}
