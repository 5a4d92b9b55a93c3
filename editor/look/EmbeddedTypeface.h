#pragma once

#include <juce_graphics/juce_graphics.h>

#include <memory>

namespace talv::oska
{
    // A typeface read from font data compiled into the program, with FreeType opened on that
    // data alone. JUCE's own typeface for memory data first lists every font installed on the
    // system (a directory scan of 0.1 s or more on Linux, paid by the first editor of a process);
    // this one does not. Glyph outlines, advances, ascent and kerning of the characters the face
    // has are read as JUCE's FreeType typeface reads them, so text looks and measures the same.
    // A character the face lacks is drawn from the face of the system that fontconfig picks for
    // it (systemGlyphFor: the system is asked only then), at the face's em size on its baseline;
    // one that no face of the system has gets the face's own missing-glyph shape, or a box where
    // that shape is empty (missingGlyphBox).
    //
    // The data must outlive the typeface (it is read in place). Glyphs are loaded on first use;
    // like JUCE's typefaces, one typeface is used from one thread at a time.
    class EmbeddedTypeface : public juce::CustomTypeface
    {
    public:
        EmbeddedTypeface (const void* data, size_t size);
        ~EmbeddedTypeface() override;

        // False when FreeType could not read the data (the typeface then has no glyphs).
        bool isValid() const noexcept;

        bool loadGlyphIfPossible (juce::juce_wchar character) override;

    private:
        struct Face;
        std::unique_ptr<Face> face;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EmbeddedTypeface)
    };
}
