#include "editor/look/EmbeddedTypeface.h"
#include "editor/look/FallbackTypeface.h"
#include "editor/look/Fonts.h"
#include "editor/look/SystemGlyphs.h"
#include "ui/Pictures.h"

#include "TalvOskaFonts.h"

#include <gtest/gtest.h>

// Characters the embedded faces lack, drawn from the faces the test set-up installs
// (scripts/setup.sh): WenQuanYi Micro Hei for Chinese, Japanese and Korean, DejaVu Sans for Greek,
// Cyrillic and U+FFFD, Symbola for emoji.

using talv::oska::FallbackTypeface;

namespace
{
    juce::String utf8 (const char* text) { return juce::String (juce::CharPointer_UTF8 (text)); }

    // Named in the user's own language, one script each; the emoji and U+FFFD (what an
    // ill-formed byte in a file name reads as).
    struct Script { const char* what; const char* text; };
    const Script scripts[] {
        { "Chinese", "\xe4\xb8\xad\xe6\x96\x87" },
        { "Japanese", "\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e" },
        { "Korean", "\xed\x95\x9c\xea\xb5\xad\xec\x96\xb4" },
        { "Greek", "\xce\x95\xce\xbb\xce\xbb\xce\xb7\xce\xbd\xce\xb9\xce\xba\xce\xac" },
        { "Cyrillic", "\xd0\x9a\xd0\xb8\xd1\x80\xd0\xb8\xd0\xbb\xd0\xbb\xd0\xb8\xd1\x86\xd0\xb0" },
        { "emoji", "\xf0\x9f\x98\x80" },
        { "U+FFFD", "\xef\xbf\xbd" },
    };

    // A code point of the second supplementary private use area: no face installed has it.
    constexpr juce::juce_wchar noFaceHasIt = 0x10fffd;

    struct FaceData { const char* name; const char* data; int size; };
    const FaceData faces[] {
        { "Saira Condensed", TalvOskaFonts::SairaCondensed_600SemiBold_ttf, TalvOskaFonts::SairaCondensed_600SemiBold_ttfSize },
        { "Syncopate", TalvOskaFonts::Syncopate_700Bold_ttf, TalvOskaFonts::Syncopate_700Bold_ttfSize },
    };

    // Text filled from the typeface's own outlines (not through the renderer's glyph cache,
    // which takes two typefaces of one name and style for the same), white on clear.
    juce::Image draw (juce::Typeface::Ptr typeface, const juce::String& text, float height = 24.0f)
    {
        juce::Image image (juce::Image::ARGB, 320, 40, true, juce::SoftwareImageType());
        juce::GlyphArrangement glyphs;
        glyphs.addLineOfText (juce::Font (typeface).withHeight (height), text, 4.0f, 30.0f);
        juce::Path path;
        glyphs.createPath (path);
        juce::Graphics g (image);
        g.setColour (juce::Colours::white);
        g.fillPath (path);
        return image;
    }

    int ink (const juce::Image& image)
    {
        int n = 0;
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                n += image.getPixelAt (x, y).getAlpha() > 0 ? 1 : 0;
        return n;
    }

    juce::Path outlineOf (juce::Typeface& typeface, juce::juce_wchar c)
    {
        juce::Array<int> glyphs;
        juce::Array<float> offsets;
        typeface.getGlyphPositions (juce::String::charToString (c), glyphs, offsets);
        juce::Path path;
        if (glyphs.size() == 1)
            typeface.getOutlineForGlyph (glyphs[0], path);
        return path;
    }
}

#if JUCE_LINUX || JUCE_BSD

using talv::oska::EmbeddedTypeface;

// Each script draws its own letters in either embedded face: ink, unlike the row of
// missing-glyph boxes the face drew for them before, each character with a shape of its own and
// an advance.
TEST (SystemGlyphs, CharactersTheEmbeddedFacesLackAreDrawnFromAFaceOfTheSystem)
{
    for (const auto& f : faces)
    {
        juce::Typeface::Ptr own (new EmbeddedTypeface (f.data, (size_t) f.size));
        const auto box = outlineOf (*own, noFaceHasIt);
        ASSERT_FALSE (box.isEmpty()) << f.name;

        for (const auto& s : scripts)
        {
            SCOPED_TRACE (juce::String (f.name) + ", " + s.what);
            const auto text = utf8 (s.text);
            const auto drawn = draw (own, text);
            const auto boxes = draw (own, juce::String::repeatedString (juce::String::charToString (noFaceHasIt), text.length()));
            EXPECT_GT (ink (drawn), 40);
            EXPECT_GT (pictures::differingPixels (drawn, boxes), 40);

            for (auto t = text.getCharPointer(); ! t.isEmpty();)
            {
                const auto c = t.getAndAdvance();
                const auto shape = outlineOf (*own, c);
                EXPECT_FALSE (shape.isEmpty()) << (int) c;
                EXPECT_FALSE (shape == box) << (int) c;
                EXPECT_GT (own->getStringWidth (juce::String::charToString (c)), 0.1f) << (int) c;
            }
        }
    }
}

// For a person to look at: every script beside Latin capitals, in both faces at the sizes the
// editor uses, saved as system-glyphs.png.
TEST (SystemGlyphs, PictureOfEveryScript)
{
    juce::String line ("TALV OSKA ");
    for (const auto& s : scripts)
        line << utf8 (s.text) << " ";
    line << juce::String::charToString (noFaceHasIt) << " AVE";

    juce::Image image (juce::Image::ARGB, 1100, 150, true, juce::SoftwareImageType());
    juce::Graphics g (image);
    g.fillAll (juce::Colour (0xff1b1d22));
    g.setColour (juce::Colour (0xffe8e4da));
    float y = 28.0f;
    for (const auto& f : faces)
        for (const float height : { 14.0f, 24.0f })
        {
            juce::Typeface::Ptr own (new EmbeddedTypeface (f.data, (size_t) f.size));
            g.setFont (juce::Font (own).withHeight (height).withExtraKerningFactor (0.06f));
            g.drawSingleLineText (line, 8, juce::roundToInt (y));
            y += height + 12.0f;
        }
    pictures::save (image, "system-glyphs");
}

// A character no face of the system has is drawn as the embedded face's missing-glyph box, as
// JUCE's own typeface for the same data draws it; Syncopate's missing glyph is empty (JUCE's
// typeface draws nothing there), so a box of the same advance takes its place.
TEST (SystemGlyphs, ACharacterNoFaceHasDrawsTheMissingGlyphBox)
{
    EXPECT_EQ (talv::oska::systemGlyphFor (noFaceHasIt), nullptr);
    for (const auto& f : faces)
    {
        SCOPED_TRACE (f.name);
        juce::Typeface::Ptr own (new EmbeddedTypeface (f.data, (size_t) f.size));
        const auto reference = juce::Typeface::createSystemTypefaceFor (f.data, (size_t) f.size);
        const auto text = juce::String::charToString (noFaceHasIt) + juce::String::charToString (noFaceHasIt);
        const auto drawn = draw (own, text), drawnBefore = draw (reference, text);
        EXPECT_GT (ink (drawn), 40);
        if (ink (drawnBefore) > 0)
            EXPECT_EQ (pictures::differingPixels (drawn, drawnBefore), 0);
        else
            EXPECT_STREQ (f.name, "Syncopate");
        EXPECT_FLOAT_EQ (own->getStringWidth (text), reference->getStringWidth (text));
    }
}

// Text of characters the face has draws exactly as JUCE's own typeface for the same data draws
// it, pixel for pixel, also with a character from the system beside it: the borrowed glyph
// takes only its own place.
TEST (SystemGlyphs, TextTheFaceHasDrawsAsBefore)
{
    const auto fromSystem = utf8 ("\xe4\xb8\xad");
    for (const auto& f : faces)
    {
        SCOPED_TRACE (f.name);
        juce::Typeface::Ptr own (new EmbeddedTypeface (f.data, (size_t) f.size));
        const auto reference = juce::Typeface::createSystemTypefaceFor (f.data, (size_t) f.size);
        for (const auto* words : { "TALV OSKA", "AVATAR Towns WAVY 0123", "PRESET  |  To Ya We" })
            for (const float height : { 11.0f, 14.0f, 24.5f })
            {
                EXPECT_EQ (pictures::differingPixels (draw (own, words, height), draw (reference, words, height)), 0) << words << " " << height;
                EXPECT_FLOAT_EQ (own->getStringWidth (words), reference->getStringWidth (words)) << words;
            }

        // "AV" + a borrowed glyph + "AV": the letters at the offsets the reference gives them
        // alone, the second pair moved by the borrowed glyph's advance instead of the box's.
        juce::Array<int> glyphs, referenceGlyphs;
        juce::Array<float> x, referenceX;
        own->getGlyphPositions ("AV" + fromSystem + "AV", glyphs, x);
        reference->getGlyphPositions ("AV" + fromSystem + "AV", referenceGlyphs, referenceX);
        ASSERT_EQ (x.size(), 6);
        ASSERT_EQ (referenceX.size(), 6);
        EXPECT_FLOAT_EQ (x[1], referenceX[1]);
        EXPECT_FLOAT_EQ (x[2], referenceX[2]);
        const float shift = own->getStringWidth (fromSystem) - reference->getStringWidth (fromSystem);
        EXPECT_NEAR (x[4] - x[3], referenceX[4] - referenceX[3], 1e-6f);
        EXPECT_NEAR (x[3], referenceX[3] + shift, 1e-6f);
    }
}

// A borrowed glyph stands at the size of the text around it, on its baseline: a Greek capital
// reaches about as high as the embedded face's Latin capital beside it and rests on the same
// line; a Chinese character fills about the em.
TEST (SystemGlyphs, BorrowedGlyphsSitOnTheBaselineAtTheTextsSize)
{
    for (const auto& f : faces)
    {
        SCOPED_TRACE (f.name);
        EmbeddedTypeface own (f.data, (size_t) f.size);
        const auto latin = outlineOf (own, 'E').getBounds();
        const auto greek = outlineOf (own, 0x395).getBounds();   // GREEK CAPITAL LETTER EPSILON
        ASSERT_FALSE (latin.isEmpty());
        ASSERT_FALSE (greek.isEmpty());
        EXPECT_NEAR (greek.getBottom(), 0.0f, 0.01f);
        EXPECT_NEAR (latin.getBottom(), 0.0f, 0.01f);
        EXPECT_NEAR (greek.getHeight() / latin.getHeight(), 1.0f, 0.3f);

        const auto han = outlineOf (own, 0x4e2d).getBounds();
        const auto em = talv::oska::systemGlyphFor (0x4e2d);
        ASSERT_NE (em, nullptr);
        // The em in the typeface's units, from the borrowed glyph's own advance (one em for a
        // Chinese character).
        const float emHeight = own.getStringWidth (utf8 ("\xe4\xb8\xad")) / em->advance;
        EXPECT_NEAR (han.getHeight() / emHeight, 0.9f, 0.15f);
        EXPECT_GT (han.getBottom(), 0.0f);
        EXPECT_LT (han.getBottom(), 0.2f * emHeight);
    }
}

#endif

//==============================================================================
// FallbackTypeface, as Windows uses it around JUCE's GDI typeface, tried here around a stand-in
// that behaves as that typeface does: glyph 0xffff for a character its face lacks, one glyph per
// UTF-16 unit, kerning between pairs it knows.
namespace
{
    class GdiLikeTypeface : public juce::Typeface
    {
    public:
        explicit GdiLikeTypeface (bool emptyMissingGlyph = false)
            : juce::Typeface ("Stand-in", "Bold"), emptyNotdef (emptyMissingGlyph) {}

        float getAscent() const override { return 0.75f; }
        float getDescent() const override { return 0.25f; }
        float getHeightToPointsFactor() const override { return 0.8f; }

        float getStringWidth (const juce::String& text) override
        {
            juce::Array<int> glyphs;
            juce::Array<float> x;
            getGlyphPositions (text, glyphs, x);
            return x.getLast();
        }

        void getGlyphPositions (const juce::String& text, juce::Array<int>& glyphs, juce::Array<float>& xOffsets) override
        {
            const auto utf16 = text.toUTF16();
            const int n = (int) utf16.length();
            float x = 0.0f;
            for (int i = 0; i < n; ++i)
            {
                const auto unit = (int) utf16.getAddress()[i];
                const bool has = unit == ' ' || (unit >= 'A' && unit <= 'Z');
                glyphs.add (has ? unit + 100 : 0xffff);
                xOffsets.add (x);
                // A kerned pair, and no advance at all for a missing glyph (nothing is drawn).
                const bool kerned = unit == 'A' && i + 1 < n && utf16.getAddress()[i + 1] == 'V';
                x += has ? 0.5f + (kerned ? -0.125f : 0.0f) : 0.0f;
            }
            xOffsets.add (x);
        }

        bool getOutlineForGlyph (int glyphNumber, juce::Path& path) override
        {
            if (glyphNumber == 0xffff)
                return false;
            // .notdef (glyph 0): a box 0.4 wide with 0.05 on either side (or nothing, as in
            // Syncopate); letters: a bar.
            if (glyphNumber == 0)
            {
                if (! emptyNotdef)
                    path.addRectangle (0.05f, -0.7f, 0.4f, 0.7f);
            }
            else
            {
                path.addRectangle (0.0f, -0.7f, 0.1f, 0.7f);
            }
            return true;
        }

    private:
        bool emptyNotdef;
    };
}

// Text the inner typeface has whole is its own: glyphs, offsets and width, bit for bit.
TEST (FallbackTypeface, TextTheInnerTypefaceHasIsItsOwn)
{
    juce::Typeface::Ptr inner (new GdiLikeTypeface());
    FallbackTypeface face (inner, 0.8f);
    EXPECT_EQ (face.getName(), "Stand-in");
    EXPECT_EQ (face.getStyle(), "Bold");
    EXPECT_EQ (face.getAscent(), 0.75f);

    for (const auto* text : { "", "AVATAR", "TALV OSKA", "A V" })
    {
        juce::Array<int> glyphs, innerGlyphs;
        juce::Array<float> x, innerX;
        face.getGlyphPositions (text, glyphs, x);
        inner->getGlyphPositions (text, innerGlyphs, innerX);
        EXPECT_EQ (glyphs, innerGlyphs) << text;
        EXPECT_EQ (x, innerX) << text;
        EXPECT_EQ (face.getStringWidth (text), inner->getStringWidth (text)) << text;
    }
}

// Each character the inner typeface lacks becomes one glyph of its own: from the system, at the
// inner typeface's em, or the inner typeface's missing-glyph box (glyph 0) when no face has it,
// never a glyph that draws nothing. The stretches around keep the inner typeface's glyphs and
// kerning.
TEST (FallbackTypeface, CharactersTheInnerTypefaceLacksGetGlyphsOfTheirOwn)
{
    const auto han = talv::oska::systemGlyphFor (0x4e2d);
    const auto emoji = talv::oska::systemGlyphFor (0x1f600);
   #if JUCE_LINUX || JUCE_BSD
    ASSERT_NE (han, nullptr);
    ASSERT_NE (emoji, nullptr);
   #endif

    struct Case { const char* what; bool emptyNotdef; juce::String text; std::vector<int> glyphs; std::vector<float> advances; };
    const auto none = juce::String::charToString (noFaceHasIt);
    const int a = 'A' + 100, v = 'V' + 100;
    std::vector<Case> cases {
        // The box's width and its left side bearing again (0.5); our box, 0.75 em of 0.8.
        { "no face has it, between kerned pairs", false, "AV" + none + "AV", { a, v, 0, a, v }, { 0.375f, 0.5f, 0.5f, 0.375f, 0.5f } },
        { "no face has it, the inner missing glyph empty", true, "A" + none, { a, FallbackTypeface::boxGlyph }, { 0.5f, 0.6f } },
        // A control character is a character no face has; a tab stays the inner face's.
        { "a control character and a tab", false, "A\x01\t", { a, 0, 0xffff }, { 0.5f, 0.5f, 0.0f } },
    };
    if (han != nullptr && emoji != nullptr)
        cases.push_back ({ "Chinese and an emoji outside the 16-bit plane", false, "A" + utf8 ("\xe4\xb8\xad\xf0\x9f\x98\x80") + "V",
                           { a, FallbackTypeface::systemGlyphBase + 0x4e2d, FallbackTypeface::systemGlyphBase + 0x1f600, v },
                           { 0.5f, han->advance * 0.8f, emoji->advance * 0.8f, 0.5f } });

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        juce::Typeface::Ptr face (new FallbackTypeface (new GdiLikeTypeface (c.emptyNotdef), 0.8f));
        juce::Array<int> glyphs;
        juce::Array<float> x;
        face->getGlyphPositions (c.text, glyphs, x);
        ASSERT_EQ (glyphs.size(), (int) c.glyphs.size());
        ASSERT_EQ (x.size(), glyphs.size() + 1);
        EXPECT_EQ (x[0], 0.0f);
        for (int i = 0; i < glyphs.size(); ++i)
        {
            EXPECT_EQ (glyphs[i], c.glyphs[(size_t) i]) << i;
            EXPECT_NEAR (x[i + 1] - x[i], c.advances[(size_t) i], 1e-6f) << i;
            juce::Path shape;
            face->getOutlineForGlyph (glyphs[i], shape);
            EXPECT_EQ (shape.isEmpty(), glyphs[i] == 0xffff) << i;
        }
        EXPECT_NEAR (face->getStringWidth (c.text), x.getLast(), 1e-6f);

        // Drawn: every glyph leaves ink (fillPath of the arrangement as JUCE lays it out).
        EXPECT_GT (ink (draw (face, c.text)), 0);
    }

    if (han != nullptr)
    {
        juce::Typeface::Ptr face (new FallbackTypeface (new GdiLikeTypeface(), 0.8f));
        // The borrowed outline at the inner typeface's em, drawn unhinted through the edge table.
        juce::Path shape, expected = han->outline;
        expected.applyTransform (juce::AffineTransform::scale (0.8f));
        ASSERT_TRUE (face->getOutlineForGlyph (FallbackTypeface::systemGlyphBase + 0x4e2d, shape));
        EXPECT_TRUE (shape == expected);
        std::unique_ptr<juce::EdgeTable> edges (face->getEdgeTableForGlyph (FallbackTypeface::systemGlyphBase + 0x4e2d,
                                                                           juce::AffineTransform::scale (20.0f), 20.0f));
        ASSERT_NE (edges, nullptr);
        EXPECT_FALSE (edges->isEmpty());
    }
}
