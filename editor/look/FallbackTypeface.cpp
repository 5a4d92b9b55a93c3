/*
 * Wraps another typeface so that characters it lacks still get a shape and an advance. Text is
 * first tested character by character against the inner face; text it covers whole is passed on
 * unchanged, and mixed text is cut into covered stretches and single missing characters. Measuring
 * and layout walk the same cut, so widths and glyph offsets agree. The glyph number chosen at
 * layout carries all that drawing needs: its range later tells whether the inner face, the box or
 * the system supplies the outline. Coverage answers and the missing-glyph advance are found once
 * and kept in the object.
 */
#include "editor/look/FallbackTypeface.h"
#include "editor/look/SystemGlyphs.h"

namespace talv::oska
{
    namespace
    {
        // The glyph JUCE's GDI typeface gives a character its face lacks.
        constexpr int innerMissingGlyph = 0xffff;
    }

    // The name and style are read before the pointer is moved, because the base class is
    // initialised ahead of the members. An em ratio outside (0, 2] is replaced by 0.8.
    FallbackTypeface::FallbackTypeface (juce::Typeface::Ptr innerFace, float emPerInnerHeight)
        : juce::Typeface (innerFace != nullptr ? innerFace->getName() : juce::String(),
                          innerFace != nullptr ? innerFace->getStyle() : juce::String()),
          inner (std::move (innerFace)),
          emPerHeight (emPerInnerHeight > 0.0f && emPerInnerHeight <= 2.0f ? emPerInnerHeight : 0.8f)
    {
        // The inner face is a precondition: the metric and layout methods dereference it without a
        // check.
        jassert (inner != nullptr);
    }

    FallbackTypeface::~FallbackTypeface() = default;

    float FallbackTypeface::getAscent() const { return inner->getAscent(); }
    float FallbackTypeface::getDescent() const { return inner->getDescent(); }
    float FallbackTypeface::getHeightToPointsFactor() const { return inner->getHeightToPointsFactor(); }
    bool FallbackTypeface::isHinted() const { return inner->isHinted(); }

    bool FallbackTypeface::innerHas (juce::juce_wchar character)
    {
        // Tabs and line ends are never drawn: their advance stays the inner face's, as before.
        if (isControlCharacter (character) && juce::CharacterFunctions::isWhitespace (character))
            return true;
        const auto c = (juce::uint32) character;
        // The coverage table has 0x10000 entries, so a code point above 0xffff must leave before
        // it is used as an index.
        if (c > 0xffff)
            return false;

        // The 64 KB table is allocated at the first question, not for each typeface made.
        if (coverage.empty())
            coverage.resize (0x10000, 0);
        auto& known = coverage[c];
        if (known == 0)
        {
            // The inner face is asked to lay out the character alone; just one glyph that is
            // neither negative nor 0xffff counts as covered. The answer is stored, so each
            // character costs one layout call at most.
            juce::Array<int> glyphs;
            juce::Array<float> offsets;
            inner->getGlyphPositions (juce::String::charToString (character), glyphs, offsets);
            known = glyphs.size() == 1 && glyphs[0] >= 0 && glyphs[0] != innerMissingGlyph ? 1 : 2;
        }
        return known == 1;
    }

    std::pair<int, float> FallbackTypeface::glyphForMissing (juce::juce_wchar character)
    {
        // The system advance is in ems and is scaled to the inner face's height: 0.6 em at a ratio
        // of 0.8 gives 0.48. Code point 0x1F600 becomes glyph number 0x21F600.
        if (const auto* glyph = systemGlyphFor (character))
            return { systemGlyphBase + (int) character, glyph->advance * emPerHeight };

        // The inner face's missing glyph, advanced by its width and its left side bearing again;
        // a box of our own where that glyph is empty.
        if (missingGlyphAdvance < 0.0f)
        {
            // Measured once, a negative advance meaning not yet done. A glyph reaching from 0.05
            // to 0.45 advances by 0.5, which leaves equal space on both sides.
            juce::Path box;
            inner->getOutlineForGlyph (0, box);
            const auto bounds = box.getBounds();
            ownBox = box.isEmpty();
            missingGlyphAdvance = ownBox ? 0.75f * emPerHeight : bounds.getRight() + juce::jmax (0.0f, bounds.getX());
        }
        return { ownBox ? boxGlyph : 0, missingGlyphAdvance };
    }

    bool FallbackTypeface::innerHasAll (const juce::String& text)
    {
        for (auto t = text.getCharPointer(); ! t.isEmpty();)
            if (! innerHas (t.getAndAdvance()))
                return false;
        return true;
    }

    // Calls run (stretch) for each stretch of characters the inner typeface has and
    // missing (character) for each other character, in order.
    template <typename Run, typename Missing>
    void FallbackTypeface::forEachRun (const juce::String& text, Run&& run, Missing&& missing)
    {
        // start marks the first character not yet handed out. With "abXc", where only X is
        // missing, the calls are run ("ab"), missing (X), run ("c").
        auto start = text.getCharPointer();
        for (auto t = start; ! t.isEmpty();)
        {
            const auto here = t;
            const auto c = t.getAndAdvance();
            if (innerHas (c))
                continue;
            // Two missing characters in a row, or one at the very start, leave no stretch between
            // them, so no empty string is passed to run.
            if (here.getAddress() != start.getAddress())
                run (juce::String (start, here));
            missing (c);
            start = t;
        }
        if (! start.isEmpty())
            run (juce::String (start));
    }

    // Text the inner typeface has whole is measured and laid out by it alone, untouched.
    float FallbackTypeface::getStringWidth (const juce::String& text)
    {
        if (innerHasAll (text))
            return inner->getStringWidth (text);

        float x = 0.0f;
        // Each stretch is measured by itself, so no kerning applies across the border between a
        // stretch and a missing character.
        forEachRun (text,
                    [&] (const juce::String& covered) { x += inner->getStringWidth (covered); },
                    [&] (juce::juce_wchar c) { x += glyphForMissing (c).second; });
        return x;
    }

    void FallbackTypeface::getGlyphPositions (const juce::String& text, juce::Array<int>& glyphs, juce::Array<float>& xOffsets)
    {
        if (innerHasAll (text))
        {
            inner->getGlyphPositions (text, glyphs, xOffsets);
            return;
        }

        // One glyph per character, each stretch the inner typeface has at its own offsets.
        float x = 0.0f;
        forEachRun (text,
                    [&] (const juce::String& covered)
                    {
                        juce::Array<int> runGlyphs;
                        juce::Array<float> runOffsets;
                        inner->getGlyphPositions (covered, runGlyphs, runOffsets);
                        // The inner face returns one offset more than glyphs, the last being the
                        // end of the stretch. The loop stops at the glyph count, and that end
                        // moves x on instead.
                        for (int i = 0; i < runGlyphs.size(); ++i)
                        {
                            glyphs.add (runGlyphs[i]);
                            xOffsets.add (x + runOffsets[i]);
                        }
                        x += runOffsets.isEmpty() ? 0.0f : runOffsets.getLast();
                    },
                    [&] (juce::juce_wchar c)
                    {
                        const auto [glyph, advance] = glyphForMissing (c);
                        glyphs.add (glyph);
                        xOffsets.add (x);
                        x += advance;
                    });
        // The closing offset keeps the same form as the inner face's result. A stretch with
        // offsets 0, 0.5, 1.0 and then a missing character of advance 0.48 gives 0, 0.5, 1.0,
        // 1.48.
        xOffsets.add (x);
    }

    bool FallbackTypeface::getOutlineForGlyph (int glyphNumber, juce::Path& path)
    {
        if (glyphNumber == boxGlyph)
        {
            path = missingGlyphBox (emPerHeight, 0.75f * emPerHeight);
            return true;
        }
        // Glyph 0, used for a missing character when its shape is not empty, also goes this way.
        if (glyphNumber < boxGlyph)
            return inner->getOutlineForGlyph (glyphNumber, path);

        const auto* glyph = systemGlyphFor ((juce::juce_wchar) (glyphNumber - systemGlyphBase));
        if (glyph == nullptr)
            return false;
        path = glyph->outline;
        // System outlines are in ems; this is the same factor as for their advances, so shape and
        // spacing stay in proportion.
        path.applyTransform (juce::AffineTransform::scale (emPerHeight));
        return true;
    }

    juce::EdgeTable* FallbackTypeface::getEdgeTableForGlyph (int glyphNumber, const juce::AffineTransform& transform, float fontHeight)
    {
        // fontHeight matters to the inner face alone; the other glyphs get their size from the
        // transform.
        if (glyphNumber < boxGlyph)
            return inner->getEdgeTableForGlyph (glyphNumber, transform, fontHeight);

        // A face of the system's glyph (or our box), unhinted, as the embedded faces draw theirs
        // on Linux.
        juce::Path path;
        // A glyph with nothing to draw, such as a blank one, has no edge table. Otherwise the
        // caller owns the table returned.
        if (! getOutlineForGlyph (glyphNumber, path) || path.isEmpty())
            return nullptr;
        return new juce::EdgeTable (path.getBoundsTransformed (transform).getSmallestIntegerContainer().expanded (1, 0),
                                    path, transform);
    }
}
