#pragma once

#include <algorithm>
#include <cmath>

// Reading a block's parameter values (plain floats in table order, the tower's or the harp's)
// on the audio thread, the same way in both engines: a switch or momentary key is on above 0.5;
// choices and integers are truncated and clamped to the range the reader gives; a value that
// is not finite reads as the low end of its range.

inline bool paramOn (const float* values, int index) noexcept
{
    return values[index] > 0.5f;
}

inline int paramInt (const float* values, int index, int lo, int hi) noexcept
{
    const float x = values[index];
    if (! std::isfinite (x))
        return lo;
    return std::clamp ((int) std::clamp (x, (float) lo - 1.0f, (float) hi + 1.0f), lo, hi);
}

inline float paramFloat (const float* values, int index, float lo, float hi) noexcept
{
    const float x = values[index];
    return std::isfinite (x) ? std::clamp (x, lo, hi) : lo;
}

// Rounds to the nearest integer, halves to even, within -1e6..1e6.
inline int roundHalfEven (double x) noexcept
{
    if (! std::isfinite (x))
        return 0;
    return (int) std::nearbyint (std::clamp (x, -1.0e6, 1.0e6));
}
