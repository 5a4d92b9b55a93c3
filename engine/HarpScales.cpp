#include "engine/HarpScales.h"

#include "engine/Harmony.h"

#include <algorithm>

namespace
{
    inline int pitchClass (int note) noexcept
    {
        const int r = note % 12;
        return r < 0 ? r + 12 : r;
    }

    // Dark degrees above the chord's root that fill a wide gap, in the order they are tried:
    // flat sixth, flat second, fourth, flat seventh.
    const int darkDegrees[4] = { 8, 1, 5, 10 };

    void buildChordScale (uint8_t* mask, const int* notes, int count) noexcept
    {
        if (notes == nullptr || count <= 0)
        {
            std::fill (mask, mask + 12, (uint8_t) 1);
            return;
        }

        for (int i = 0; i < count; ++i)
            mask[pitchClass (notes[i])] = 1;

        const int root = harpChordRoot (notes, count);

        for (int pass = 0; pass < 4; ++pass)
        {
            for (int j = 0; j < 12; ++j)
            {
                if (! mask[j] || mask[(j + 1) % 12] || mask[(j + 2) % 12] || mask[(j + 3) % 12])
                    continue;

                // Distance to the next set pitch class above j (12 when j is the only one).
                int n = 4;
                while (n < 12 && ! mask[(j + n) % 12])
                    ++n;

                int fill = (j + 1) % 12;
                for (int degree : darkDegrees)
                {
                    const int d = pitchClass (root + degree - j);   // distance above j
                    if (d >= 1 && d <= n - 1)
                    {
                        fill = (root + degree) % 12;
                        break;
                    }
                }
                mask[fill] = 1;
            }
        }
    }
}

void scalePitchClasses (uint8_t mask[12], int key, int scale, const int* chordNotes, int chordCount) noexcept
{
    std::fill (mask, mask + 12, (uint8_t) 0);

    if (scale == HarpScaleChoice::theChord)
    {
        buildChordScale (mask, chordNotes, chordCount);
        return;
    }

    if (scale < HarpScaleChoice::chromatic || scale >= kHarpScaleCount)
        return;

    const HarpScaleRow& row = harpScaleSteps[scale];
    const int k = pitchClass (key);
    for (int i = 0; i < row.count; ++i)
        mask[(k + row.semitone[i]) % 12] = 1;
}

int transposeInScale (int keyValue, int rootPc, int scale, const int* chordNotes, int chordCount,
                      int note, int steps) noexcept
{
    if (steps == 100 || steps == -100 || steps == 200 || steps == -200)
    {
        const int octaves = (steps == 100 || steps == -100) ? 12 : 24;
        return std::clamp (std::clamp (note, -100, 300) + (steps > 0 ? octaves : -octaves), 0, 127);
    }
    if (steps == 0)
        return note;

    const int key = keyValue > 11 ? rootPc : std::max (keyValue, 0);
    uint8_t mask[12];
    scalePitchClasses (mask, key, scale, chordNotes, chordCount);

    const int dir = steps > 0 ? 1 : -1;
    // Every step moves at least one semitone until the note sits at 0 or 127, so 128 steps
    // reach either end; more would change nothing.
    const int count = steps > 0 ? std::min (steps, 128) : (steps < -128 ? 128 : -steps);

    int x = std::clamp (note, -1, 128);   // any note beyond the range behaves as one just past it
    for (int i = 0; i < count; ++i)
    {
        x += dir;
        while (x >= 1 && x <= 126 && ! mask[pitchClass (x)])
            x += dir;
        x = std::clamp (x, 0, 127);
    }
    return x;
}
