#pragma once

#include <juce_graphics/juce_graphics.h>

#include <utility>
#include <vector>

namespace talv::oska
{
    // A typeface that draws every character another typeface has through that typeface, exactly
    // as it draws it alone (its glyphs, advances, kerning, metrics and hinted edge tables), and
    // every other character from a face of the system (systemGlyphFor) at the same em size on
    // the same baseline; a character no face of the system has is drawn as the inner typeface's
    // missing glyph (glyph 0, its .notdef box) or, where that glyph is empty, as a box of our own
    // (missingGlyphBox): never as nothing.
    //
    // Made for JUCE's GDI typeface of the embedded font data on Windows, which has no fallback of
    // its own: it marks a character it lacks with glyph 0xffff (and draws it as nothing) and reads
    // text as UTF-16 units, so a character outside the Basic Multilingual Plane is one it lacks.
    // Tabs and line ends always go to the inner typeface, as they did before.
    //
    // Glyph numbers: the inner typeface's own (below 0x10000), boxGlyph for our box, and for a
    // character drawn from the system systemGlyphBase + its code point. Like JUCE's typefaces,
    // one typeface is used from one thread at a time.
    class FallbackTypeface : public juce::Typeface
    {
    public:
        // emPerHeight: the inner typeface's em as a fraction of its height (the unit its outlines
        // and advances are measured in); JUCE's GDI typeface gives it as getHeightToPointsFactor().
        FallbackTypeface (juce::Typeface::Ptr inner, float emPerHeight);
        ~FallbackTypeface() override;

        static constexpr int systemGlyphBase = 0x200000;
        static constexpr int boxGlyph = systemGlyphBase - 1;

        float getAscent() const override;
        float getDescent() const override;
        float getHeightToPointsFactor() const override;
        float getStringWidth (const juce::String& text) override;
        void getGlyphPositions (const juce::String& text, juce::Array<int>& glyphs, juce::Array<float>& xOffsets) override;
        bool getOutlineForGlyph (int glyphNumber, juce::Path& path) override;
        juce::EdgeTable* getEdgeTableForGlyph (int glyphNumber, const juce::AffineTransform& transform, float fontHeight) override;
        bool isHinted() const override;

        const juce::Typeface::Ptr& innerTypeface() const noexcept { return inner; }

    private:
        juce::Typeface::Ptr inner;
        float emPerHeight;
        // Per character of the Basic Multilingual Plane: 0 not asked yet, 1 the inner typeface
        // has it, 2 it lacks it.
        std::vector<juce::uint8> coverage;
        float missingGlyphAdvance = -1.0f;
        bool ownBox = false;

        bool innerHas (juce::juce_wchar character);
        bool innerHasAll (const juce::String& text);
        // The glyph number and advance (in the inner typeface's height) of a character it lacks.
        std::pair<int, float> glyphForMissing (juce::juce_wchar character);
        template <typename Run, typename Missing>
        void forEachRun (const juce::String& text, Run&& run, Missing&& missing);

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FallbackTypeface)
    };
}
