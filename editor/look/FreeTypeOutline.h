/*
 * Turns a FreeType outline into a JUCE path, contour by contour. TrueType outlines may leave out
 * on-curve points between two quadratic control points, so the conversion works these out as
 * midpoints, and segments wrap from a contour's last point to its first.
 */
#pragma once

// Shared by the typefaces that read glyph outlines with FreeType (Linux).

#include <juce_graphics/juce_graphics.h>

#include <ft2build.h>
#include FT_FREETYPE_H

namespace talv::oska
{
    // A glyph's outline (in font units) as a path scaled by scaleX, y downwards. Quadratic and
    // cubic segments are converted point by point as JUCE's FreeType typeface converts them;
    // false for an outline that is not well formed.
    inline bool freeTypeOutlineToPath (const FT_Outline& outline, float scaleX, juce::Path& destShape)
    {
        // FreeType's y axis points up and JUCE's down, hence the opposite sign.
        const float scaleY = -scaleX;
        const auto* contours = outline.contours;
        const auto* tags = outline.tags;
        const auto* points = outline.points;

        for (int c = 0; c < outline.n_contours; ++c)
        {
            // contours holds the index of each contour's last point: with 3 and 7, the second
            // contour runs from 4 to 7.
            const int startPoint = c == 0 ? 0 : contours[c - 1] + 1;
            const int endPoint = contours[c];

            for (int p = startPoint; p <= endPoint; ++p)
            {
                const float x = scaleX * (float) points[p].x;
                const float y = scaleY * (float) points[p].y;

                if (p == startPoint)
                {
                    // A path cannot start on a control point. It starts at the contour's last
                    // point if that lies on the curve, else midway between the two control points:
                    // x 10 and 20 give 15.
                    if (FT_CURVE_TAG (tags[p]) == FT_CURVE_TAG_CONIC)
                    {
                        float x2 = scaleX * (float) points[endPoint].x;
                        float y2 = scaleY * (float) points[endPoint].y;

                        if (FT_CURVE_TAG (tags[endPoint]) != FT_CURVE_TAG_ON)
                        {
                            x2 = (x + x2) * 0.5f;
                            y2 = (y + y2) * 0.5f;
                        }
                        destShape.startNewSubPath (x2, y2);
                    }
                    else
                    {
                        destShape.startNewSubPath (x, y);
                    }
                }

                if (FT_CURVE_TAG (tags[p]) == FT_CURVE_TAG_ON)
                {
                    if (p != startPoint)
                        destShape.lineTo (x, y);
                }
                else if (FT_CURVE_TAG (tags[p]) == FT_CURVE_TAG_CONIC)
                {
                    // The curve's end is the next point, or the first one when the contour closes
                    // here.
                    const int nextIndex = p == endPoint ? startPoint : p + 1;
                    float x2 = scaleX * (float) points[nextIndex].x;
                    float y2 = scaleY * (float) points[nextIndex].y;

                    if (FT_CURVE_TAG (tags[nextIndex]) == FT_CURVE_TAG_CONIC)
                    {
                        x2 = (x + x2) * 0.5f;
                        y2 = (y + y2) * 0.5f;
                    }
                    else
                    {
                        // The on-curve end point is used up by this segment; without the skip it
                        // would be added again as a line.
                        ++p;
                    }
                    destShape.quadraticTo (x, y, x2, y2);
                }
                else if (FT_CURVE_TAG (tags[p]) == FT_CURVE_TAG_CUBIC)
                {
                    const int next1 = p + 1;
                    const int next2 = p == endPoint - 1 ? startPoint : p + 2;

                    // The test of p comes first so that next1 is not read beyond the contour. On
                    // false the path may already hold earlier segments, so the caller must discard
                    // it.
                    if (p >= endPoint
                        || FT_CURVE_TAG (tags[next1]) != FT_CURVE_TAG_CUBIC
                        || FT_CURVE_TAG (tags[next2]) != FT_CURVE_TAG_ON)
                        return false;

                    destShape.cubicTo (x, y,
                                       scaleX * (float) points[next1].x, scaleY * (float) points[next1].y,
                                       scaleX * (float) points[next2].x, scaleY * (float) points[next2].y);
                    // Skips the second control point and the end point, which this segment has
                    // used.
                    p += 2;
                }
            }
            destShape.closeSubPath();
        }
        // An outline without contours, as for a space, also succeeds and adds nothing to the path.
        return true;
    }
}
