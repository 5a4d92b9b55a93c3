/*
 * Works out the geometry of the ARC preview and which parts of it to repaint. The well, placed
 * inside the panel's area, is the base for the curve, the play head's column and the repaint
 * areas, so moving it moves them all. The functions keep no state: the caller holds the last shown
 * values and hands them in with the new ones.
 */
#include "views/HarpArcPreview.h"

#include <cmath>

namespace talv::morvatek::ui
{
    float arcShapeAt (int shape, float f)
    {
        constexpr float pi = juce::MathConstants<float>::pi;
        switch (shape)
        {
            // Rises over nine tenths and falls back in the last: 0.45 gives 0.5, 0.9 gives 1 and
            // 0.95 gives 0.5 again. Like the other shapes it is 0 at both ends, so phrases join
            // without a jump.
            case 1:  return f < 0.9f ? f / 0.9f : 1.0f - (f - 0.9f) / 0.1f;
            case 2:  return f < 0.1f ? f / 0.1f : 1.0f - (f - 0.1f) / 0.9f;
            case 3:  return 0.5f - 0.5f * std::cos (4.0f * pi * f);
            default: return 0.5f - 0.5f * std::cos (2.0f * pi * f);
        }
    }

    juce::Rectangle<float> arcPreviewWell (juce::Rectangle<int> arc)
    {
        return { (float) arc.getX() + 16.0f, (float) arc.getY() + 92.0f, (float) arc.getWidth() - 32.0f, 56.0f };
    }

    juce::Path arcPreviewCurve (juce::Rectangle<int> arc, int shape, float depth)
    {
        const auto well = arcPreviewWell (arc);
        juce::Path curve;
        // 120 steps put a point exactly on the corners at 0.1 (k = 12) and 0.9 (k = 108), so the
        // peaks aren't cut off.
        for (int k = 0; k <= 120; ++k)
        {
            const float f = (float) k / 120.0f;
            const float s = arcShapeAt (shape, f - std::floor (f));
            // Level 0 lies at 146, two above the well's bottom edge (92 + 56 = 148); level 1 at
            // full depth lies at 94, two below its top.
            const juce::Point<float> point (well.getX() + f * well.getWidth(), (float) arc.getY() + 146.0f - 52.0f * depth * s);
            if (k == 0)
                curve.startNewSubPath (point);
            else
                curve.lineTo (point);
        }
        return curve;
    }

    int arcPlayheadX (juce::Rectangle<int> arc, float phase)
    {
        // Written as a negated test so that a NaN phase also gives -1 instead of reaching the cast
        // to int.
        if (! (phase >= 0.0f))
            return -1;

        const auto well = arcPreviewWell (arc);
        return (int) (well.getX() + phase * well.getWidth());
    }

    juce::Rectangle<int> arcPreviewArea (juce::Rectangle<int> arc)
    {
        // A 1.5 wide stroke reaches past a sharp join by up to three times its width.
        return arcPreviewWell (arc).expanded (6.0f).getSmallestIntegerContainer();
    }

    juce::RectangleList<int> arcPreviewChanges (const ArcPreviewShown& before, const ArcPreviewShown& after,
                                                juce::Rectangle<int> arc)
    {
        juce::RectangleList<int> areas;
        if (before == after)
            return areas;

        // Takes the new play head into a copy of the old values: if the copy still differs from
        // the new ones, something else changed too.
        auto playheadOnly = before;
        playheadOnly.playheadX = after.playheadX;
        if (! (playheadOnly == after))
        {
            areas.add (arcPreviewArea (arc));
            return areas;
        }

        const auto well = arcPreviewWell (arc).getSmallestIntegerContainer();
        // Three pixels wide round each column: x = 266 repaints 265 to 267. A play head that
        // appears or vanishes has one side at -1, which is skipped.
        for (const int x : { before.playheadX, after.playheadX })
            if (x >= 0)
                areas.add (juce::Rectangle<int> (x - 1, well.getY() - 1, 3, well.getHeight() + 2));
        return areas;
    }
}
