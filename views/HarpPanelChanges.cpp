/*
 * Works out which rectangles of the harp panel must be repainted between two ticks.
 * harpPanelChanges compares two snapshots, from the coarsest difference to the finest, and returns
 * early once a larger area covers the rest. The helpers give the reach of each drawn part, and the
 * panel's paint clips to some of the same rectangles, so a shape that grows in paint needs its
 * rectangle here to grow too.
 */
#include "views/HarpPanelChanges.h"

#include <algorithm>
#include <cmath>

namespace talv::morvatek::ui
{
    juce::Rectangle<int> harpStringArea (const HarpStringGeometry& geo, int i)
    {
        // The name's box reaches 16 to each side of the string and ends 16 below its foot, and the
        // dot rises 4.5 above its top; each side here leaves about 2 more. Paint clips the string
        // to this rectangle, so ink beyond it is cut off.
        return juce::Rectangle<float>::leftTopRightBottom (geo.x[i] - 18.0f, geo.top[i] - 6.0f,
                                                          geo.x[i] + 18.0f, geo.bottom + 18.0f)
            .getSmallestIntegerContainer();
    }

    juce::Rectangle<int> harpMarkerArea (const HarpStringGeometry& geo, int current, float x)
    {
        if (! juce::isPositiveAndBelow (current, geo.count))
            return {};

        // Must stay the same height as in paint, 55 % of the way down the string. With top 40 and
        // bottom 240, y is 150 and the area runs from 136 to 164.
        const float y = geo.top[current] + 0.55f * (geo.bottom - geo.top[current]);
        return juce::Rectangle<float> (x - 11.5f, y - 11.5f, 23.0f, 23.0f).expanded (2.0f).getSmallestIntegerContainer();
    }

    juce::Rectangle<int> harpWordsArea (int width, int height)
    {
        // A panel lower than 30 is all band, so the top never goes negative.
        const int band = std::min (height, 30);
        return { 0, height - band, width, band };
    }

    juce::Rectangle<int> harpWordsBox (int width, int height)
    {
        const int band = std::min (height, 30);
        // At width 300 and height 200 the box is 268 by 22, starting at y 170: 16 free on each
        // side and 8 below.
        return { 16, height - band, std::max (0, width - 32), std::max (0, band - 8) };
    }

    juce::Rectangle<int> harpWordsChange (const juce::Font& font, const juce::String& before, const juce::String& after,
                                          int width, int height)
    {
        // Laid out as the paint's drawFittedText lays them out.
        const auto box = harpWordsBox (width, height).toFloat();
        auto layOut = [&font, &box] (const juce::String& text)
        {
            juce::GlyphArrangement arrangement;
            arrangement.addFittedText (font, text, box.getX(), box.getY(), box.getWidth(), box.getHeight(),
                                       juce::Justification::centredLeft, 1, 0.8f);
            return arrangement;
        };
        auto a = layOut (before), b = layOut (after);   // (getGlyph is not const)

        juce::Rectangle<float> changed;
        auto add = [&changed] (juce::Rectangle<float> glyph) { changed = changed.isEmpty() ? glyph : changed.getUnion (glyph); };
        // Glyphs are compared by index up to the longer text, so letters that vanish are covered
        // as well as new ones. From "STEP 9" to "STEP 10" the shared start is skipped, and the 9,
        // the 1 and the 0 are joined.
        for (int i = 0; i < std::max (a.getNumGlyphs(), b.getNumGlyphs()); ++i)
        {
            const bool inA = i < a.getNumGlyphs(), inB = i < b.getNumGlyphs();
            if (inA && inB && a.getGlyph (i).getCharacter() == b.getGlyph (i).getCharacter()
                && a.getGlyph (i).getBounds() == b.getGlyph (i).getBounds())
                continue;
            // Blanks leave no ink, so one that moved or went adds nothing.
            if (inA && ! a.getGlyph (i).isWhitespace())
                add (a.getGlyph (i).getBounds());
            if (inB && ! b.getGlyph (i).isWhitespace())
                add (b.getGlyph (i).getBounds());
        }

        if (changed.isEmpty())
            return {};

        // A letter's ink may lean a little past its box.
        const auto band = harpWordsArea (width, height);
        // Letters from 100.4 to 118.2 give 97 to 122, cut to the band.
        return juce::Rectangle<int>::leftTopRightBottom ((int) std::floor (changed.getX()) - 3, band.getY(),
                                                         (int) std::ceil (changed.getRight()) + 3, band.getBottom())
            .getIntersection (band);
    }

    juce::Rectangle<int> harpStringsBand (int width, int height)
    {
        // The first string's top is the highest whatever their number (the neck runs 3 above it,
        // its dot 4.5); the names end 16 below the bottom every string shares.
        const auto one = harpStringGeometry (width, height, 1);
        return juce::Rectangle<float>::leftTopRightBottom (0.0f, one.top[0] - 6.0f, (float) width, one.bottom + 18.0f)
            .getSmallestIntegerContainer();
    }

    juce::RectangleList<int> harpPanelChanges (const HarpPanelShown& before, const HarpPanelShown& after,
                                               const juce::Font& wordsFont)
    {
        juce::RectangleList<int> areas;
        const int w = after.width, h = after.height;

        // Going from 0 strings to 5 swaps the centred text for the strings and so takes the whole
        // panel; going from 5 to 7 does not.
        if (before.width != w || before.height != h || before.instrument != after.instrument || before.hint != after.hint
            || (before.stringCount <= 0) != (after.stringCount <= 0))
        {
            areas.add ({ 0, 0, w, h });
            return areas;
        }

        if (before.words != after.words)
            areas.add (harpWordsChange (wordsFont, before.words, after.words, w, h));

        // Without strings the middle shows the hint and what to do, which follow the hint and
        // the instrument alone: a harp at rest repaints nothing.
        if (after.stringCount <= 0)
            return areas;

        const int n = std::min ((int) after.stringCount, kHarpMaxStrings);
        const auto geo = harpStringGeometry (w, h, n);

        // Old strings stand at other places than the new geometry gives, so the full band clears
        // them. Past this check both ticks have the same number, and geo is right for either.
        if (before.stringCount != after.stringCount)
        {
            areas.add (harpStringsBand (w, h));
            return areas;
        }

        // The earlier tick's glow counts too: without it the last swayed and lit drawing of a
        // string would stay on screen.
        for (int i = 0; i < n; ++i)
            if (before.note[i] != after.note[i] || before.inPlayedOctave[i] != after.inPlayedOctave[i]
                || before.glowing[i] || after.glowing[i])
                areas.add (harpStringArea (geo, i));

        // While hidden, the marker keeps -1 in both fields, so two hidden ticks compare equal.
        // When it hides, the old place alone is added, which wipes it.
        if (before.current != after.current || before.markerX != after.markerX)
            for (const auto* shown : { &before, &after })
                if (shown->current >= 0)
                    areas.add (harpMarkerArea (geo, shown->current, shown->markerX));

        return areas;
    }
}
