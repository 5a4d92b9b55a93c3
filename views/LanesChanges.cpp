#include "views/LanesChanges.h"
#include "views/LanesGeometry.h"

namespace talv::morvatek::ui
{
    namespace
    {
        constexpr int laneCount = 7;
        constexpr int stepCount = 32;
    }

    juce::Rectangle<int> laneCellArea (int w, int lane, int step)
    {
        // The outline of a playing step runs half a unit outside the cell, antialiased into the
        // next unit; one more keeps a scaled repaint's rounding clear of it.
        return laneCell (w, lane, step).expanded (2.0f).getSmallestIntegerContainer();
    }

    juce::Rectangle<int> laneRowArea (int w, int lane)
    {
        return laneCellArea (w, lane, 0).getUnion (laneCellArea (w, lane, stepCount - 1));
    }

    juce::RectangleList<int> lanesPlayingChanges (int w, const int32_t* before, const int32_t* after, const bool* outlined)
    {
        juce::RectangleList<int> areas;

        for (int k = 0; k < laneCount; ++k)
        {
            if (before[k] == after[k] || ! outlined[k])
                continue;

            for (const int step : { before[k], after[k] })
                if (juce::isPositiveAndBelow (step, stepCount))
                    areas.add (laneCellArea (w, k, step));
        }

        return areas;
    }
}
