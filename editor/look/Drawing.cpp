/*
 * Supplies the look that controls and pages share: contrast arithmetic, fonts, and the drawing of
 * panels, boxes, backdrop and recording light. Each drawing function reads the current palette
 * when called and branches on its style; panels and boxes are flat with the rounder corners in
 * style 0, and have 3 px corners and accent lines otherwise. contrastColour rests on
 * contrastRatio, which rests on relativeLuminance, and through secondaryTextColour that chain sets
 * the colour of style 0 panel titles.
 */
#include "editor/look/Drawing.h"
#include "editor/look/Fonts.h"
#include "editor/look/Skin.h"

#include <cmath>

namespace talv::oska
{
    // Alpha is ignored, so a translucent colour counts as if it were opaque. Black gives 0 and
    // white 1.
    double relativeLuminance (juce::Colour colour)
    {
        auto channel = [] (juce::uint8 c)
        {
            const double v = c / 255.0;
            return v <= 0.03928 ? v / 12.92 : std::pow ((v + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * channel (colour.getRed()) + 0.7152 * channel (colour.getGreen())
             + 0.0722 * channel (colour.getBlue());
    }

    // The order of the arguments does not matter. The result runs from 1 for equal colours to 21
    // for white on black (1.05 / 0.05), and the 0.05 keeps black from causing a division by zero.
    double contrastRatio (juce::Colour a, juce::Colour b)
    {
        const double la = relativeLuminance (a), lb = relativeLuminance (b);
        return (juce::jmax (la, lb) + 0.05) / (juce::jmin (la, lb) + 0.05);
    }

    // Moves the lightness towards white or black in hundredths of the way and takes the first
    // candidate that passes, so the change is no larger than needed. The result is opaque whatever
    // alpha came in.
    juce::Colour contrastColour (juce::Colour colour, juce::Colour background, float minRatio)
    {
        if (contrastRatio (colour, background) >= minRatio)
            return colour.withAlpha ((juce::uint8) 255);

        const float hue = colour.getHue();
        const int hi = juce::jmax (colour.getRed(), colour.getGreen(), colour.getBlue());
        const int lo = juce::jmin (colour.getRed(), colour.getGreen(), colour.getBlue());
        const float saturation = hi == 0 ? 0.0f : (float) (hi - lo) / (float) hi;
        const float lightness = (float) (hi + lo) / 2.0f / 255.0f;

        // Near luminance 0.18 black and white contrast about equally, roughly 4.6 to 1 each; below
        // it white has more room, above it black.
        const bool darkBackground = relativeLuminance (background) < 0.18;
        for (int i = 1; i <= 100; ++i)
        {
            const float step = (float) i / 100.0f;
            // With lightness 0.4, step 50 tries 0.7 on a dark background and 0.2 on a light one.
            const float l = darkBackground ? lightness + (1.0f - lightness) * step
                                           : lightness * (1.0f - step);
            const auto candidate = juce::Colour::fromHSL (hue, saturation, l, 1.0f);
            if (contrastRatio (candidate, background) >= minRatio)
                return candidate;
        }
        // Step 100 was already white or black, so getting here means minRatio is out of reach in
        // that direction and the extreme comes nearest to it.
        return darkBackground ? juce::Colour (0xffffffff) : juce::Colour (0xff000000);
    }

    juce::Font plainFont (float height)
    {
        return juce::Font (height, juce::Font::plain).withExtraKerningFactor (0.06f);
    }

    juce::Font skinFont (float height)
    {
        // Returning here first means the Syncopate typeface is not built until another style asks
        // for it.
        if (currentPalette().style == 0)
            return plainFont (juce::jmax (14.0f, height));

        // Built once, kept until the process ends.
        static const juce::Typeface::Ptr syncopate = makeSyncopateTypeface();
        // The floor applies below a height of about 12: 11 asks for 7.92 and gets 8.658009, 14
        // gets 10.08.
        return juce::Font (syncopate).withHeight (juce::jmax (8.658009f, 0.72f * height)).withExtraKerningFactor (0.18f);
    }

    juce::Colour secondaryTextColour()
    {
        const auto& p = currentPalette();
        return contrastColour (p[Colours::dimText], p[Colours::panel], 5.0f);
    }

    // corner counts only in style 0. The title box has a fixed width and does not shrink with the
    // area, so a narrow panel needs a short title.
    void drawPanel (juce::Graphics& g, const juce::Rectangle<float>& area, float corner, const juce::String& title)
    {
        const auto& p = currentPalette();
        const float x = area.getX(), y = area.getY(), w = area.getWidth(), h = area.getHeight();
        const juce::Rectangle<float> inner (x + 0.5f, y + 0.5f, juce::jmax (0.0f, w - 1.0f), juce::jmax (0.0f, h - 1.0f));

        if (p.style == 0)
        {
            g.setColour (p[Colours::panel]);
            g.fillRoundedRectangle (area, corner);
            g.setColour (p[Colours::panelEdge]);
            g.drawRoundedRectangle (inner, corner, 1.0f);
        }
        else
        {
            g.setGradientFill (juce::ColourGradient (p[Colours::panel].brighter (0.06f).withAlpha ((juce::uint8) 235), x, y,
                                                     p[Colours::well].withAlpha ((juce::uint8) 235), x, y + h, false));
            g.fillRoundedRectangle (area, 3.0f);
            g.setColour (p[Colours::accent].withAlpha ((juce::uint8) 36));
            g.drawRoundedRectangle (inner, 3.0f, 1.0f);

            const float x0 = x + 0.5f, top = y + 0.5f;
            const float right = x0 + juce::jmax (0.0f, w - 1.0f), bottom = top + juce::jmax (0.0f, h - 1.0f);
            juce::Path marks;
            auto corner3 = [&marks] (float ax, float ay, float bx, float by, float cx, float cy)
            {
                marks.startNewSubPath (ax, ay);
                marks.lineTo (bx, by);
                marks.lineTo (cx, cy);
            };
            corner3 (x0, top + 12, x0, top, x0 + 12, top);
            corner3 (right - 12, top, right, top, right, top + 12);
            corner3 (x0, bottom - 12, x0, bottom, x0 + 12, bottom);
            corner3 (right - 12, bottom, right, bottom, right, bottom - 12);
            // Kept inside the area: the 1.5 px stroke would reach a quarter pixel past its edge,
            // where it shows beside a panel laid over the frame along the same edge.
            const juce::Graphics::ScopedSaveState insideTheArea (g);
            // The clip ends with this branch, when insideTheArea is destroyed, so the title below
            // is drawn under the caller's clip again.
            g.reduceClipRegion (area.getSmallestIntegerContainer());
            g.setColour (p[Colours::accent].withAlpha ((juce::uint8) 166));
            g.strokePath (marks, juce::PathStrokeType (1.5f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
        }

        if (title.isEmpty())
            return;

        if (p.style == 0)
        {
            g.setColour (secondaryTextColour());
            g.setFont (plainFont (14.0f));
            g.drawText (title, juce::Rectangle<float> (x + 16, y + 10, 260, 22), juce::Justification::centredLeft, true);
        }
        else
        {
            g.setColour (p[Colours::accent]);
            // The 4 px square is centred on the title's line: y + 21 is the middle of both.
            g.fillRect (juce::Rectangle<float> (x + 16, y + 19, 4, 4));
            g.setColour (p[Colours::text].withAlpha ((juce::uint8) 191));
            g.setFont (skinFont (11.0f));
            g.drawText (title, juce::Rectangle<float> (x + 27, y + 10, 249, 22), juce::Justification::centredLeft, true);
        }
    }

    // The outline is centred on the area's edge with no inset, so a caller that wants it whole
    // passes an area half a pixel in, as TakeChip::paint does.
    void drawBox (juce::Graphics& g, const juce::Rectangle<float>& area, bool lit)
    {
        const auto& p = currentPalette();
        if (p.style == 0)
        {
            const float corner = area.getHeight() / 2.0f;
            g.setColour (lit ? p[Colours::raised].brighter (0.08f) : p[Colours::raised]);
            g.fillRoundedRectangle (area, corner);
            g.setColour (p[Colours::panelEdge].brighter (0.1f));
            g.drawRoundedRectangle (area, corner, 1.0f);
        }
        else
        {
            g.setColour (p[Colours::well].withAlpha ((juce::uint8) (lit ? 242 : 178)));
            g.fillRoundedRectangle (area, 3.0f);
            g.setColour (p[Colours::accent].withAlpha ((juce::uint8) (lit ? 128 : 64)));
            g.drawRoundedRectangle (area, 3.0f, 1.0f);
        }
    }

    void drawBackdrop (juce::Graphics& g, juce::Rectangle<int> area)
    {
        // Painted in full on every call: the pages keep it, with their frames, in a PaintedLayer.
        const auto& p = currentPalette();
        // fillAll covers the whole clip region, not just area; the glow and the lines below keep
        // to area.
        g.fillAll (p[Colours::background]);
        if (p.style != 1 || area.isEmpty())
            return;

        const float x = (float) area.getX(), y = (float) area.getY();
        const float w = (float) area.getWidth(), h = (float) area.getHeight();
        // A radial glow: in an area of 1000 by 600 at the origin it starts at (270, 312) and has
        // faded out at a radius of about 693.
        g.setGradientFill (juce::ColourGradient (juce::Colour (0x990c2420), x + 0.27f * w, y + 0.52f * h,
                                                 p[Colours::background].withAlpha ((juce::uint8) 0), x + 0.9f * w, y + h, true));
        g.fillRect (area.toFloat());
        g.setColour (p[Colours::text].withAlpha ((juce::uint8) 5));
        for (int row = 0; (float) row < h; row += 3)
            g.fillRect (juce::Rectangle<float> (x, y + (float) row, w, 1.0f));
    }

    // Only a lit key in style 0 gets the well colour; in style 1 keyLit changes nothing. A box
    // that is not square gives an oval.
    void drawRecordingLight (juce::Graphics& g, juce::Rectangle<float> box, bool keyLit)
    {
        const auto& p = currentPalette();
        g.setColour (keyLit && p.style == 0 ? p[Colours::well] : p[Colours::accent]);
        g.fillEllipse (box);
    }
}
