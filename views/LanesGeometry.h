#pragma once

#include <juce_graphics/juce_graphics.h>

// The lanes view's geometry in its own pixels (w = the view's width): the 7 rows of 32 step
// cells, the header zone of each row, the children beside them, and the mouse's meaning
// (which step, which lane, which value). Paint and the mouse handlers share these, so what
// is drawn is what is hit.
namespace talv::morvatek::ui
{
    // Width of one step: (w - 164) / 32.
    float laneStepWidth (int w);

    // The step area runs from x 148 up to w - 16 (exclusive); it exists only when w > 164.
    bool inLaneStepArea (int w, int x);

    // The step under x, clamped to 0..31 (also outside the step area, as a drag needs).
    // 0 when the view has no step area.
    int laneStepAt (int w, int x);

    // The lane whose row holds y (rows of 25 px from y 38), -1 above and below the rows.
    int laneRowAt (int y);

    // The header zone of a row: x 16 to 139 inclusive.
    bool inLaneHeader (int x);

    // The drawn cell of a lane's step.
    juce::Rectangle<float> laneCell (int w, int lane, int step);

    // A continuous lane's value at height y in the row of `lane`: 1 at the row's top line,
    // 0 at its bottom, clamped; on GATE a value below 0.12 is a rest (0).
    float laneValueAtY (int lane, int y);

    // A click on a discrete lane's step (NOTE, OCTAVE, RATCHET, ORNAMENT) steps the stored
    // value (truncated toward zero) to the next value of the lane's range, or with
    // `backwards` to the previous one, wrapping round at both ends.
    float laneClickValue (int lane, float stored, bool backwards);

    // A drag on a discrete lane sets one value per 10 px of height from the value the click
    // gave (up is higher), clamped to the lane's range.
    float laneDragValue (int lane, float startValue, int startY, int y);

    // The mouse y for step j on the line from (lastStep, lastY) to (step, y), to the
    // nearest pixel (halves to even): a fast drag leaves no step between unwritten.
    int laneSweepY (int lastStep, int lastY, int step, int y, int j);

    // The children beside the rows.
    juce::Rectangle<int> lanesSwitchBounds (int w);
    juce::Rectangle<int> laneKeyBounds (int lane);
    juce::Rectangle<int> laneLengthBounds (int lane);
}
