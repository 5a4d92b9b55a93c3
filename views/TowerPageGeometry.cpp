/*
 * Works out where parts of the tower page sit, which inks they take and which areas need
 * repainting, purely from the values passed in. The card functions share one cell count and one
 * cell width, so the boxes, their outlines and the lit step agree with each other. In the town row
 * the bars and names use 16 equal columns, while the day curve and its line span the full width.
 * The change list compares the line's boxes from two displays, so it depends on the same rounding
 * as the drawing.
 */
#include "views/TowerPageGeometry.h"

#include "engine/Cards.h"
#include "processor/ParameterTables.h"

#include <algorithm>
#include <cmath>

namespace talv::oska::ui
{
    juce::Rectangle<int> titleFirstWordBox() noexcept
    {
        return { 24, 12, 120, 32 };
    }

    juce::Rectangle<int> titleSecondWordBox (float firstWordWithSpaceWidth) noexcept
    {
        return { 24 + (int) firstWordWithSpaceWidth, 12, 200, 32 };
    }

    juce::Rectangle<int> pageStatusBox() noexcept
    {
        return { 200, 49, 600, 13 };
    }

    juce::Rectangle<int> presetPillBox (juce::Rectangle<int> presetKey) noexcept
    {
        // Reaches 26 pixels past the key on both sides: a key at x 100 and 80 wide gives a pill
        // from 74 to 206.
        return { presetKey.getX() - 26, presetKey.getY(),
                 std::max (presetKey.getWidth() + 52, 0), std::max (presetKey.getHeight(), 0) };
    }

    juce::Rectangle<float> presetPillOutline (juce::Rectangle<int> pill) noexcept
    {
        // Inset by half a pixel so that a stroke one pixel wide covers whole pixels instead of
        // blurring across two.
        return { (float) pill.getX() + 0.5f, (float) pill.getY() + 0.5f,
                 (float) std::max (pill.getWidth() - 1, 0), (float) std::max (pill.getHeight() - 1, 0) };
    }

    juce::String moduleFrameTitle (int zone)
    {
        switch (zone)
        {
            case 0:  return "02  BELLS";
            case 1:  return "03  ROPE";
            case 2:  return "04  RINGERS";
            default: return {};
        }
    }

    juce::Rectangle<int> knobCaptionBox (juce::Rectangle<int> slider) noexcept
    {
        // Wider than the knob by 14 pixels on each side, which keeps a long caption centred under
        // it.
        return { slider.getX() - 14, slider.getBottom(), slider.getWidth() + 28, 15 };
    }

    const std::array<ColumnHead, 8>& ringerColumnHeads()
    {
        static const std::array<ColumnHead, 8> heads { {
            { RingerColumn::method, "METHOD" },
            { RingerColumn::card, "CARD" },
            { RingerColumn::rate, "RATE" },
            { RingerColumn::octave, "OCT" },
            { RingerColumn::gate, "GATE" },
            { RingerColumn::velocity, "VEL" },
            { RingerColumn::channel, "CH" },
            { RingerColumn::shift, "SHIFT" },
        } };
        return heads;
    }

    juce::Rectangle<int> columnHeadBox (juce::Rectangle<int> control, int ringersZoneY) noexcept
    {
        // The offset of 32 is shared with the euclid and loom captions, which puts all of them on
        // one row.
        return { control.getX() - 6, ringersZoneY + 32, control.getWidth() + 12, 12 };
    }

    juce::String euclidCaption()
    {
        return "EUCLID / STRUM";
    }

    juce::String loomCaption()
    {
        return "THE CARD (LOOM)";
    }

    juce::Rectangle<int> euclidCaptionBox (int pulsesKnobX, int ringersZoneY) noexcept
    {
        return { pulsesKnobX, ringersZoneY + 32, 116, 12 };
    }

    juce::Rectangle<int> loomCaptionBox (juce::Rectangle<int> cardArea, int ringersZoneY) noexcept
    {
        return { cardArea.getX(), ringersZoneY + 32, cardArea.getWidth(), 12 };
    }

    //==============================================================================
    Card playedCard (const float* towerValues, int ringer, const Card& own) noexcept
    {
        const int r = std::clamp (ringer, 0, 3);
        // Parameters are stored as floats, and the cast drops any fraction before they are used as
        // choices and counts.
        const auto value = [&] (int k) { return (int) towerValues[TowerIndex::ringer (r, k)]; };

        Card card;
        cardPattern (card, value (TowerIndex::rCard), value (TowerIndex::rPulses),
                     value (TowerIndex::rSteps), value (TowerIndex::rRotate), own);
        return card;
    }

    int cardCellCount (int length) noexcept
    {
        // At least 1, because soundingCardStep divides by this count.
        return std::max (length, 1);
    }

    float cardCellWidth (float areaWidth, int length) noexcept
    {
        // Cards shorter than 16 steps keep the cell size of a 16-step card and leave the rest of
        // the area empty. In a width of 320, 8 steps get cells of 20 and 32 steps get cells of 10.
        return areaWidth / (float) std::max (length, 16);
    }

    int soundingCardStep (int64_t cardSteps, int length, int shift) noexcept
    {
        const int64_t n = cardCellCount (length);
        // The count includes the step now sounding, so the index is one less. A count of zero or
        // below is treated as the first step.
        const int64_t k = cardSteps > 0 ? cardSteps - 1 : 0;
        // Reduced before multiplying: the count of steps can be as large as the block holds.
        const int64_t s = ((shift % n) + n) % n;
        // Each completed pass through the card moves the start on by the shift. With 8 steps, a
        // shift of 3 and a count of 18, k is 17: position 1 in pass 2, moved by 6, gives step 7.
        return (int) ((k % n + s * ((k / n) % n)) % n);
    }

    int litCardStep (bool ringerOn, bool ringing, int64_t cardSteps, int length, int shift) noexcept
    {
        // Checked here because soundingCardStep returns step 0 for a count of zero, which would
        // light a cell before anything had sounded.
        if (! ringerOn || ! ringing || cardSteps <= 0)
            return -1;
        return soundingCardStep (cardSteps, length, shift);
    }

    juce::Rectangle<float> cardCellBox (juce::Rectangle<float> area, int length, int step) noexcept
    {
        const float c = cardCellWidth (area.getWidth(), length);
        // Leaves one pixel free on the left and right and two above and below. The size is held at
        // zero when the cell is narrower than its margins.
        return { area.getX() + (float) step * c + 1.0f, area.getY() + 2.0f,
                 std::max (c - 2.0f, 0.0f), std::max (area.getHeight() - 4.0f, 0.0f) };
    }

    juce::Rectangle<float> cardCellOutline (juce::Rectangle<float> area, int length, int step) noexcept
    {
        const float c = cardCellWidth (area.getWidth(), length);
        // This is the cell box grown by one pixel on every side. The 2 is added after the clamp,
        // so a cell too narrow to fill still gets an outline 2 wide.
        return { area.getX() + (float) step * c, area.getY() + 1.0f,
                 std::max (c - 2.0f, 0.0f) + 2.0f, std::max (area.getHeight() - 4.0f, 0.0f) + 2.0f };
    }

    CellInk cardCellInk (int value, bool lit, bool ringerOn) noexcept
    {
        // Steps that are neither 1 nor 2 look the same whether or not they are lit or the ringer
        // is on.
        if (value != 1 && value != 2)
            return { { 3, 0xCC }, 1.0f };
        // A lit step is fully opaque even if the ringer is off; otherwise being on or off decides
        // between 0.55 and 0.2.
        return { { value == 1 ? 9 : 10 }, lit ? 1.0f : (ringerOn ? 0.55f : 0.2f) };
    }

    //==============================================================================
    juce::String noTownText()
    {
        return "NO TOWN: CLICK TO LOAD A CLIP, OR DROP ONE ANYWHERE";
    }

    int townBarsShown (size_t chords) noexcept
    {
        // Compared as size_t, so a huge count is cut to 16 before the conversion to int.
        return (int) std::min (chords, (size_t) 16);
    }

    juce::Rectangle<float> townBarBox (juce::Rectangle<float> dayArea, int bar) noexcept
    {
        // The column width does not depend on how many chords there are. An area 800 wide gives
        // columns of 50, each with a bar of 47 and a gap of 3.
        const float c = dayArea.getWidth() / 16.0f;
        return { dayArea.getX() + (float) bar * c, dayArea.getY(), c - 3.0f, dayArea.getHeight() };
    }

    juce::Rectangle<int> townNameBox (juce::Rectangle<float> dayArea, int bar) noexcept
    {
        const float c = dayArea.getWidth() / 16.0f;
        // Keeps the text 2 pixels inside the bar at both ends: a bar of 47 leaves 43 for the name.
        return { juce::roundToInt (dayArea.getX() + (float) bar * c) + 2, (int) dayArea.getY(),
                 std::max (juce::roundToInt (c - 3.0f) - 4, 0), (int) dayArea.getHeight() };
    }

    TownBarInks townBarInks (bool playing) noexcept
    {
        if (playing)
            return { { 9, 0x40 }, { 9 } };
        return { { 3, 0xB2 }, { 8, 0xCC } };
    }

    namespace
    {
        // Eases from 0 to 1 with a level start and end, so joined pieces meet without a corner. An
        // input of 0.25 gives about 0.16.
        float smooth (float t) noexcept
        {
            t = std::clamp (t, 0.0f, 1.0f);
            return t * t * (3.0f - 2.0f * t);
        }
    }

    float dayLight (float g) noexcept
    {
        // Light rises over the first three quarters, falls until 0.95 and then stays at 0. The
        // pieces meet at 1 and at 0, and it is at half light at 0.375 and again at 0.85.
        if (g < 0.75f)
            return smooth (g / 0.75f);
        if (g < 0.95f)
            return 1.0f - smooth ((g - 0.75f) / 0.2f);
        return 0.0f;
    }

    bool dayCurveShown (float dayValue) noexcept
    {
        return dayValue > 0.5f;
    }

    std::vector<juce::Point<float>> dayCurvePoints (juce::Rectangle<float> dayArea, float dayDepth)
    {
        const float w = std::max (dayArea.getWidth(), 0.0f);
        const float h = std::max (dayArea.getHeight() - 4.0f, 0.0f);
        const float bottom = dayArea.getY() + 2.0f + h;

        std::vector<juce::Point<float>> points;
        points.reserve (121);
        // 120 segments need 121 points, so the last one lands on the right edge.
        for (int i = 0; i <= 120; ++i)
        {
            const float f = (float) i / 120.0f;
            // The last point wraps from 1 to 0, where the light is 0 as well, so the curve ends on
            // the bottom line. Depth scales the height, and y grows downwards, hence the
            // subtraction.
            points.push_back ({ dayArea.getX() + f * w, bottom - dayLight (f - std::floor (f)) * dayDepth * h });
        }
        return points;
    }

    std::optional<juce::Rectangle<float>> dayLineBox (juce::Rectangle<float> dayArea, float dayValue,
                                                      float dayPosition) noexcept
    {
        const float w = std::max (dayArea.getWidth(), 0.0f);
        const float h = std::max (dayArea.getHeight() - 4.0f, 0.0f);
        // The negated comparison also rejects a NaN position, which a plain test for below zero
        // would let through.
        if (! dayCurveShown (dayValue) || ! (dayPosition >= 0.0f) || h <= 0.0f)
            return std::nullopt;
        // Cut to a whole pixel, so moves within one pixel give an equal box and townRowChanges
        // reports nothing for them.
        return juce::Rectangle<float> { std::trunc (dayArea.getX() + w * dayPosition), dayArea.getY() + 2.0f, 1.0f, h };
    }

    juce::RectangleList<int> townRowChanges (juce::Rectangle<int> dayArea, float dayValue,
                                             const TowerDisplay& before, const TowerDisplay& now)
    {
        juce::RectangleList<int> areas;
        // A new chord changes which bar is marked, so the whole row is repainted. That area covers
        // the day line too, and the comparison below is not needed.
        if (before.townChord != now.townChord)
        {
            areas.add (dayArea.expanded (2));
            return areas;
        }
        const auto was = dayLineBox (dayArea.toFloat(), dayValue, before.dayPosition);
        const auto is = dayLineBox (dayArea.toFloat(), dayValue, now.dayPosition);
        // Two missing lines compare equal and add nothing. If the line has just appeared or gone,
        // only the one that exists is added; a move adds both the old and the new place.
        if (was != is)
            for (const auto& line : { was, is })
                if (line)
                    areas.add (line->expanded (1.0f).getSmallestIntegerContainer());
        return areas;
    }

    juce::Rectangle<int> recordingLightBox (juce::Rectangle<int> takeKey) noexcept
    {
        // Centred by whole pixels: a key at y 100 and 20 high puts the light from 107 to 113.
        return { takeKey.getX() + 5, takeKey.getY() + takeKey.getHeight() / 2 - 3, 6, 6 };
    }
}
