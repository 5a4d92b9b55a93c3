#include "editor/look/EmbeddedTypeface.h"
#include "editor/look/Fonts.h"

#include "TalvOskaFonts.h"

#include <gtest/gtest.h>

#if JUCE_LINUX || JUCE_BSD

using talv::oska::EmbeddedTypeface;

namespace
{
    struct FaceData
    {
        const char* name;
        const char* data;
        int size;
    };

    const FaceData faces[] {
        { "Saira Condensed", TalvOskaFonts::SairaCondensed_600SemiBold_ttf, TalvOskaFonts::SairaCondensed_600SemiBold_ttfSize },
        { "Syncopate", TalvOskaFonts::Syncopate_700Bold_ttf, TalvOskaFonts::Syncopate_700Bold_ttfSize },
    };

    // Every printable ASCII character, then a few the editor writes beside them.
    juce::String characters()
    {
        juce::String s;
        for (juce::juce_wchar c = 32; c < 127; ++c)
            s += juce::String::charToString (c);
        return s + juce::String (juce::CharPointer_UTF8 ("\xc2\xb7\xe2\x80\xa6\xc3\x97\xe2\x80\x94\xc3\xa9"));
    }
}

// The embedded faces are read without JUCE's font list, but must give exactly what JUCE's own
// FreeType typeface gives for the same data: the same outlines, advances, kerning and metrics,
// or text would move or change shape.
TEST (EmbeddedTypeface, MatchesJuceTypefaceForTheSameData)
{
    const auto text = characters();
    for (const auto& f : faces)
    {
        SCOPED_TRACE (f.name);
        juce::Typeface::Ptr own (new EmbeddedTypeface (f.data, (size_t) f.size));
        auto juceFace = juce::Typeface::createSystemTypefaceFor (f.data, (size_t) f.size);
        ASSERT_NE (juceFace, nullptr);

        EXPECT_EQ (own->getName(), f.name);
        EXPECT_EQ (own->getName(), juceFace->getName());
        EXPECT_EQ (own->getStyle(), juceFace->getStyle());
        EXPECT_FLOAT_EQ (own->getAscent(), juceFace->getAscent());
        EXPECT_FLOAT_EQ (own->getDescent(), juceFace->getDescent());

        for (auto t = text.getCharPointer(); ! t.isEmpty();)
        {
            const auto c = t.getAndAdvance();
            const auto one = juce::String::charToString (c);
            EXPECT_FLOAT_EQ (own->getStringWidth (one), juceFace->getStringWidth (one)) << (int) c;

            juce::Array<int> ownGlyphs, juceGlyphs;
            juce::Array<float> ownX, juceX;
            own->getGlyphPositions (one, ownGlyphs, ownX);
            juceFace->getGlyphPositions (one, juceGlyphs, juceX);
            ASSERT_EQ (ownGlyphs.size(), 1);
            ASSERT_EQ (juceGlyphs.size(), 1);
            juce::Path ownPath, jucePath;
            EXPECT_EQ (own->getOutlineForGlyph (ownGlyphs[0], ownPath), juceFace->getOutlineForGlyph (juceGlyphs[0], jucePath));
            EXPECT_TRUE (ownPath == jucePath) << (int) c;
        }

        // Words with kerning pairs, as the editor's labels are written.
        for (const auto* words : { "TALV OSKA", "AVATAR Towns WAVY", "LANES  |  To Ya We", "01  THE TOWER", "Yo! Te, Ta. AV" })
            EXPECT_FLOAT_EQ (own->getStringWidth (words), juceFace->getStringWidth (words)) << words;
    }
}

// Data FreeType refuses (cut short, empty, absent) gives a face that says so and has no glyphs
// of its own: its text goes to JUCE's fallback face, as for any missing glyph.
TEST (EmbeddedTypeface, DataFreeTypeCannotReadGivesAFaceWithoutGlyphs)
{
    const char junk[] = "not a font at all, only a few bytes of text";
    for (const auto& [data, size] : { std::pair<const char*, size_t> { junk, sizeof (junk) }, { junk, 0 }, { nullptr, 0 },
                                      { TalvOskaFonts::Syncopate_700Bold_ttf, 100 } })
    {
        EmbeddedTypeface face (data, size);
        EXPECT_FALSE (face.isValid());
        EXPECT_FALSE (face.loadGlyphIfPossible ('A'));
        EXPECT_EQ (face.getName(), "");
    }
}

TEST (EmbeddedTypeface, TheEditorsFacesAreTheEmbeddedOnes)
{
    for (const auto& face : { talv::oska::makeSairaTypeface(), talv::oska::makeSyncopateTypeface() })
    {
        ASSERT_NE (face, nullptr);
        auto* own = dynamic_cast<EmbeddedTypeface*> (face.get());
        ASSERT_NE (own, nullptr);
        EXPECT_TRUE (own->isValid());
    }
}

#endif
