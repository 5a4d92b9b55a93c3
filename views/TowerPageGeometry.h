#pragma once

#include "processor/Held.h"
#include "views/TowerPanelGeometry.h"

#include <juce_graphics/juce_graphics.h>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

// Where the tower page draws: the title, the status strip, the preset pill, the module frames,
// the captions, each ringer's card with its sounding step, the town's bars and the day curve,
// and the recording light. Pure functions of the layout's rectangles and plain values, called
// by the page's paint and by its mouse handling.
namespace talv::oska::ui
{
    // Title: "TALV" in the first box; "OSKA" follows at 24 + the width of "TALV " (with its
    // space, in the title font), truncated.
    juce::Rectangle<int> titleFirstWordBox() noexcept;
    juce::Rectangle<int> titleSecondWordBox (float firstWordWithSpaceWidth) noexcept;

    // The page's status strip (one line, centred).
    juce::Rectangle<int> pageStatusBox() noexcept;

    // The pill behind the PRESET key: 26 wider on both sides; and its outline inset by half a unit.
    juce::Rectangle<int> presetPillBox (juce::Rectangle<int> presetKey) noexcept;
    juce::Rectangle<float> presetPillOutline (juce::Rectangle<int> pill) noexcept;

    // The frame titles of zones 0..3: "02  BELLS", "03  ROPE", "04  RINGERS", and none for TOWN.
    juce::String moduleFrameTitle (int zone);

    // A knob's caption under it.
    juce::Rectangle<int> knobCaptionBox (juce::Rectangle<int> slider) noexcept;

    // The heads over ringer A's columns.
    enum class RingerColumn { method, card, rate, octave, gate, velocity, channel, shift };
    struct ColumnHead
    {
        RingerColumn column;
        const char* text;
    };
    const std::array<ColumnHead, 8>& ringerColumnHeads();

    juce::Rectangle<int> columnHeadBox (juce::Rectangle<int> control, int ringersZoneY) noexcept;

    // "EUCLID / STRUM" over ringer A's PULSES knob and "THE CARD (LOOM)" over its card.
    juce::String euclidCaption();
    juce::String loomCaption();
    juce::Rectangle<int> euclidCaptionBox (int pulsesKnobX, int ringersZoneY) noexcept;
    juce::Rectangle<int> loomCaptionBox (juce::Rectangle<int> cardArea, int ringersZoneY) noexcept;

    //==============================================================================
    // Cards.

    // The card ringer r plays: its CARD, PULSES, STEPS and ROTATE (of the 83 plain tower values,
    // truncated) over its own card.
    Card playedCard (const float* towerValues, int ringer, const Card& own) noexcept;

    // Cells drawn: max(length, 1). A cell is area width / max(length, 16) wide, so a card shorter
    // than 16 steps takes that many sixteenths of the area.
    int cardCellCount (int length) noexcept;
    float cardCellWidth (float areaWidth, int length) noexcept;

    // The step sounding after cardSteps steps of a card of the given length, moved on by SHIFT
    // at each pass through the card: (k mod n + shift x (k div n)) mod n with k = cardSteps - 1.
    int soundingCardStep (int64_t cardSteps, int length, int shift) noexcept;

    // The lit step: the sounding one while the ringer is on, ringing and has taken a step; -1 else.
    int litCardStep (bool ringerOn, bool ringing, int64_t cardSteps, int length, int shift) noexcept;

    // Step j's filled cell and, when lit, its outline.
    juce::Rectangle<float> cardCellBox (juce::Rectangle<float> area, int length, int step) noexcept;
    juce::Rectangle<float> cardCellOutline (juce::Rectangle<float> area, int length, int step) noexcept;

    // A cell's colour: UNDER in colour 3 at 0xCC; OVER in colour 9 and KNOT in colour 10 at
    // opacity 1 when lit, 0.55 when the ringer is on, 0.2 when it is off.
    struct CellInk
    {
        Ink ink;
        float opacity = 1.0f;
    };
    CellInk cardCellInk (int value, bool lit, bool ringerOn) noexcept;

    //==============================================================================
    // The town strip and the day.

    juce::String noTownText();

    // The first 16 chords are shown.
    int townBarsShown (size_t chords) noexcept;

    // Bar j's box (a sixteenth of the strip, 3 units apart) and the box of its chord name.
    juce::Rectangle<float> townBarBox (juce::Rectangle<float> dayArea, int bar) noexcept;
    juce::Rectangle<int> townNameBox (juce::Rectangle<float> dayArea, int bar) noexcept;

    // The bar playing is lit in the accent.
    struct TownBarInks
    {
        Ink fill, name;
    };
    TownBarInks townBarInks (bool playing) noexcept;

    // The day's light at g (0..1 of the day): rises over the first three quarters, falls to
    // dark by 0.95 and stays dark.
    float dayLight (float g) noexcept;

    // The day curve over the strip (121 points), drawn while DAY is on, with its depth.
    bool dayCurveShown (float dayValue) noexcept;
    std::vector<juce::Point<float>> dayCurvePoints (juce::Rectangle<float> dayArea, float dayDepth);

    // The line where the day stands: none with DAY off, the day not running or no height.
    std::optional<juce::Rectangle<float>> dayLineBox (juce::Rectangle<float> dayArea, float dayValue,
                                                      float dayPosition) noexcept;

    // What of the town row a new display block repaints (after the bar sounding or the day moved):
    // the whole row, widened by 2, for a new bar; else the day line's old and new spots, widened
    // by 1, when it moved to another pixel column or came or went. The day moves on every tick
    // but its line only now and then.
    juce::RectangleList<int> townRowChanges (juce::Rectangle<int> dayArea, float dayValue,
                                             const TowerDisplay& before, const TowerDisplay& now);

    // The 6 x 6 light beside the TAKE key while a take records.
    juce::Rectangle<int> recordingLightBox (juce::Rectangle<int> takeKey) noexcept;
}
