#pragma once

#include "engine/TowerDisplay.h"

#include <juce_core/juce_core.h>

#include <cstdint>

// The tower panel's words: its title, its hint, the method and source names, and the two text
// lines under the rows. Pure functions of a copy of the tower display block, so the panel's
// paint and the tests read the same text.
namespace talv::oska::ui
{
    // The panel's frame title.
    juce::String towerPanelTitle();

    // Shown in place of the bells while no bell rings (two lines).
    juce::String towerPanelHint();

    // "ROUNDS" .. "FIRE", "CLIP" for 8; empty outside 0..8.
    juce::String towerMethodName (int method);

    // "A" .. "D" for ringers 0..3 ("A" + r for any other r).
    juce::String ringerLetter (int ringer);

    // "DAWN" below 0.2, "MORNING" below 0.5, "NOON" below 0.78, "DUSK" below 0.95, else "NIGHT".
    juce::String dayPhaseWord (float dayPosition);

    // Where the bells come from: "KEYS", "CLIP BELLS", "TOWN", "HOME (THE END OF THE DAY)",
    // empty for 0 and any unknown source.
    juce::String bellSourceWord (int bellSource);

    // The bells that ring now: the block's count clamped to 0..8 (the block is read as
    // untrusted: a count past its array must not be followed).
    int shownBellCount (const TowerDisplay& display) noexcept;

    // Whether two copies of the display block draw the same panel showing ringer `selected`:
    // every field it shows (of the other ringers only whether they are on, for their tabs),
    // and whether a block has written it.
    bool sameTowerPanel (const TowerDisplay& a, const TowerDisplay& b, int selected) noexcept;

    // The selected ringer clamped to 0..3.
    int shownRinger (int selected) noexcept;

    // The first text line: the selected ringer's method, its round and its way home. Empty for a
    // block no audio block has written yet (its fields are not the tower's).
    juce::String towerStatusLine (const TowerDisplay& display, int selected);

    // The second text line: a waiting call, or the bells' source and chord, the town's bar,
    // the touch and the day. Empty for a block no audio block has written yet.
    juce::String towerSecondLine (const TowerDisplay& display, int selected);

    // Notes when the tower last took a call, so the second line can flash for a while.
    struct CallFlash
    {
        static constexpr uint32_t flashMilliseconds = 400;

        int32_t lastCalls = 0;
        uint32_t flashAt = 0;

        // Called with each new copy of the block: a changed call count starts the flash.
        void update (int32_t callsTaken, uint32_t now) noexcept;

        // The second line is in the accent colour while a call waits on the selected ringer
        // or for 400 ms after a call was taken (millisecond counter, wrapping).
        bool accented (const TowerDisplay& display, int selected, uint32_t now) const noexcept;
    };
}
