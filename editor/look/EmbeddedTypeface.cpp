#include "editor/look/EmbeddedTypeface.h"

#if JUCE_LINUX || JUCE_BSD

#include "editor/look/FreeTypeOutline.h"
#include "editor/look/SystemGlyphs.h"

namespace talv::oska
{
    // A FreeType library of our own with the one face opened on the data in place.
    struct EmbeddedTypeface::Face
    {
        FT_Library library = nullptr;
        FT_Face face = nullptr;

        Face (const void* data, size_t size)
        {
            if (FT_Init_FreeType (&library) != 0)
            {
                library = nullptr;
                return;
            }
            if (data == nullptr || size == 0
                || FT_New_Memory_Face (library, static_cast<const FT_Byte*> (data), (FT_Long) size, 0, &face) != 0)
            {
                face = nullptr;
                return;
            }
            if (FT_Select_Charmap (face, ft_encoding_unicode) != 0 && face->num_charmaps > 0)
                FT_Set_Charmap (face, face->charmaps[0]);
        }

        ~Face()
        {
            if (face != nullptr)
                FT_Done_Face (face);
            if (library != nullptr)
                FT_Done_FreeType (library);
        }
    };

    EmbeddedTypeface::EmbeddedTypeface (const void* data, size_t size)
        : face (std::make_unique<Face> (data, size))
    {
        if (! isValid())
            return;
        const auto* f = face->face;
        const float height = (float) (f->ascender - f->descender);
        setCharacteristics (f->family_name != nullptr ? f->family_name : "",
                            f->style_name != nullptr ? f->style_name : "",
                            height > 0.0f ? (float) f->ascender / height : 0.8f,
                            L' ');
    }

    EmbeddedTypeface::~EmbeddedTypeface() = default;

    bool EmbeddedTypeface::isValid() const noexcept
    {
        return face != nullptr && face->face != nullptr;
    }

    bool EmbeddedTypeface::loadGlyphIfPossible (juce::juce_wchar character)
    {
        if (! isValid())
            return false;

        auto* f = face->face;
        const auto height = (float) (f->ascender - f->descender);
        if (height <= 0.0f)
            return false;

        const auto glyphIndex = FT_Get_Char_Index (f, (FT_ULong) character);

        // A character the face lacks: the system's face for it, in this face's ems, so that it
        // stands at the size of the text around it on the same baseline. Without one, the
        // face's own missing-glyph shape below.
        if (glyphIndex == 0 && f->units_per_EM > 0)
        {
            if (const auto* fallback = systemGlyphFor (character))
            {
                const float emScale = (float) f->units_per_EM / height;
                auto shape = fallback->outline;
                shape.applyTransform (juce::AffineTransform::scale (emScale));
                addGlyph (character, shape, fallback->advance * emScale);
                return true;
            }
        }

        if (FT_Load_Glyph (f, glyphIndex, FT_LOAD_NO_SCALE | FT_LOAD_NO_BITMAP | FT_LOAD_IGNORE_TRANSFORM | FT_LOAD_NO_HINTING) != 0
            || f->glyph->format != ft_glyph_format_outline)
            return false;

        const float scale = 1.0f / height;
        juce::Path shape;
        if (! freeTypeOutlineToPath (f->glyph->outline, scale, shape))
            return false;

        const float advance = (float) f->glyph->metrics.horiAdvance * scale;

        // A missing glyph that would draw nothing is drawn as a box: the character is there.
        if (glyphIndex == 0 && shape.isEmpty() && f->units_per_EM > 0)
            shape = missingGlyphBox ((float) f->units_per_EM * scale, advance);

        addGlyph (character, shape, advance);

        // Kerning of this character against every character of the face, as pairs.
        if (FT_HAS_KERNING (f))
        {
            FT_UInt rightGlyphIndex = 0;
            auto rightCharCode = FT_Get_First_Char (f, &rightGlyphIndex);
            while (rightGlyphIndex != 0)
            {
                FT_Vector kerning;
                if (FT_Get_Kerning (f, glyphIndex, rightGlyphIndex, ft_kerning_unscaled, &kerning) == 0 && kerning.x != 0)
                    addKerningPair (character, (juce::juce_wchar) rightCharCode, (float) kerning.x / height);
                rightCharCode = FT_Get_Next_Char (f, rightCharCode, &rightGlyphIndex);
            }
        }
        return true;
    }
}

#endif
