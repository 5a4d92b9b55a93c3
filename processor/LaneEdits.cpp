/*
 * Changes harp parameters and lane steps, and turns lane changes into undo steps. A drag runs from
 * beginLaneEdit through setLaneStep calls, which publish at once, to commitLaneEdit, which records
 * it as one step. applyLaneOperation does the same for a single operation.
 */
#include "processor/TalvOskaProcessor.h"

#include <cmath>

void TalvOskaProcessor::setHarpParameter (int index, float value)
{
    auto* p = harpParams[juce::jlimit (0, kHarpParamCount - 1, index)];
    p->beginChangeGesture();
    p->setValueNotifyingHost (p->convertTo0to1 (value));
    p->endChangeGesture();
}

void TalvOskaProcessor::beginLaneEdit()
{
    laneEditStart = held;
}

void TalvOskaProcessor::setLaneStep (int lane, int step, float value)
{
    // The cast turns negative numbers into huge ones, so one comparison checks both ends.
    if ((unsigned) lane > 6u || (unsigned) step > 31u)
        return;

    // Without a beginLaneEdit, the first step change opens the gesture itself, before held is
    // altered.
    if (! laneEditStart.has_value())
        laneEditStart = held;

    // Nothing non-finite reaches the lanes.
    if (! std::isfinite (value))
        return;

    const auto& range = talv::morvatek::laneRange (lane);
    value = juce::jlimit (range.min, range.max, value);
    // On the OCTAVE lane, -1.5 is stored as -2.
    if (range.whole)
        value = std::round (value);   // halves away from zero

    auto& stored = held.lanes.lane[lane][step];
    if (std::abs (stored - value) < 1.0e-6f)
        return;

    stored = value;
    publishLanes();
}

void TalvOskaProcessor::commitLaneEdit (const juce::String& label)
{
    if (! laneEditStart.has_value())
        return;

    const Held start = *laneEditStart;
    laneEditStart.reset();

    bool changed[talv::morvatek::kLaneCount] = {};
    bool any = false;
    for (int l = 0; l < talv::morvatek::kLaneCount; ++l)
        for (int s = 0; s < talv::morvatek::kLaneSteps; ++s)
            if (! (start.lanes.lane[l][s] == held.lanes.lane[l][s]))
                changed[l] = any = true;
    // A drag that ends where it began leaves no undo step.
    if (! any)
        return;

    // Each lane that changed is switched on, along with the lanes as a whole.
    float values[kHarpParamCount];
    currentHarpValues (values);
    for (int l = 0; l < talv::morvatek::kLaneCount; ++l)
        if (changed[l])
            values[HarpIndex::laneOnBase + l] = 1.0f;
    values[HarpIndex::lanesOn] = 1.0f;

    beginUndoStep (label);
    applyHarpValues (values);
    addHeldStep (start);
}

void TalvOskaProcessor::applyLaneOperation (int lane, const juce::String& label,
                                            const std::function<void (talv::morvatek::Material&, std::array<float, kHarpParamCount>&)>& operation)
{
    const Held before = held;

    std::array<float, kHarpParamCount> values {};
    currentHarpValues (values.data());

    if (operation)
        operation (held.lanes, values);

    // Can only raise lanesOn, and only if the lane itself is on; a lane outside 0 to 6 leaves it
    // alone.
    if ((unsigned) lane <= 6u)
        values[HarpIndex::lanesOn] = juce::jmax (values[HarpIndex::lanesOn], values[(size_t) (HarpIndex::laneOnBase + lane)]);

    beginUndoStep (label);
    applyHarpValues (values.data());
    addHeldStep (before);
}
