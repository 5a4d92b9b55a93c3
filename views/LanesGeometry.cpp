/*
 * Converts between the lanes view's pixels and its lanes, steps and values with plain arithmetic
 * and no state. The constants at the top and the literals 40, 39 and 23 describe the same grid, so
 * a change of row height or left edge has to reach the cells, the hit tests and the child bounds
 * alike.
 */
#include "LanesGeometry.h"

#include "processor/Held.h"

#include <algorithm>
#include <cmath>

namespace talv::morvatek::ui
{
    namespace
    {
        constexpr int stepsLeft = 148;
        constexpr int rowsTop = 38;
        constexpr int rowPitch = 25;
        constexpr int laneCount = 7;
        constexpr int gateLane = 3;
    }

    float laneStepWidth (int w)
    {
        return (float) (w - 164) / 32.0f;
    }

    bool inLaneStepArea (int w, int x)
    {
        return w > 164 && x >= stepsLeft && x < w - 16;
    }

    int laneStepAt (int w, int x)
    {
        const float s = laneStepWidth (w);

        if (s <= 0.0f)
            return 0;

        return std::clamp ((int) ((float) (x - stepsLeft) / s), 0, 31);
    }

    int laneRowAt (int y)
    {
        // Tested before the division, which truncates toward zero: y 37 would otherwise give -1 /
        // 25 = 0 and hit the first lane.
        if (y < rowsTop)
            return -1;

        const int k = (y - rowsTop) / rowPitch;
        return k < laneCount ? k : -1;
    }

    bool inLaneHeader (int x)
    {
        return x >= 16 && x <= 139;
    }

    juce::Rectangle<float> laneCell (int w, int lane, int step)
    {
        const float s = laneStepWidth (w);
        return { (float) stepsLeft + (float) step * s + 1.0f, (float) (40 + rowPitch * lane), std::max (0.0f, s - 2.0f),
                 21.0f };
    }

    float laneValueAtY (int lane, int y)
    {
        // On lane 3 the top line is y 114, so y 135 gives 1 - 21 / 23 = 0.087, which becomes a
        // rest.
        const float v = std::clamp (1.0f - (float) (y - 39 - rowPitch * lane) / 23.0f, 0.0f, 1.0f);
        return lane == gateLane && v < 0.12f ? 0.0f : v;
    }

    float laneClickValue (int lane, float stored, bool backwards)
    {
        const auto& r = talv::morvatek::laneRange (lane);
        const int lo = (int) r.min;
        const int m = (int) r.max - lo + 1;
        const int cur = std::isfinite (stored) ? (int) std::clamp (stored, -1000.0f, 1000.0f) : lo;
        // Adding m before the last modulo keeps a backward step positive: in a range of -2 to 2,
        // going back from -2 gives -1, then 4, which is the value 2.
        const int next = ((cur - lo + (backwards ? -1 : 1)) % m + m) % m;
        return (float) (lo + next);
    }

    float laneDragValue (int lane, float startValue, int startY, int y)
    {
        const auto& r = talv::morvatek::laneRange (lane);
        // The integer division drops the remainder, so 9 px either way change nothing.
        return std::clamp (startValue + (float) ((startY - y) / 10), r.min, r.max);
    }

    int laneSweepY (int lastStep, int lastY, int step, int y, int j)
    {
        if (step == lastStep)
            return y;

        const double t = (double) (j - lastStep) / (double) (step - lastStep);
        return (int) std::nearbyint ((double) lastY + t * (double) (y - lastY));
    }

    juce::Rectangle<int> lanesSwitchBounds (int w)
    {
        return { w - 86, 9, 70, 22 };
    }

    juce::Rectangle<int> laneKeyBounds (int lane)
    {
        return { 16, 40 + rowPitch * lane, 82, 21 };
    }

    juce::Rectangle<int> laneLengthBounds (int lane)
    {
        return { 104, 39 + rowPitch * lane, 34, 23 };
    }
}
