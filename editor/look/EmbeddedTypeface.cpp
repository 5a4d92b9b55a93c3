#include "editor/look/EmbeddedTypeface.h"

#if JUCE_LINUX || JUCE_BSD

#include <ft2build.h>
#include FT_FREETYPE_H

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

        // The glyph's outline in units of the face's height (ascender - descender), y downwards.
        // Quadratic and cubic segments are converted point by point as JUCE's FreeType typeface
        // converts them; false for an outline that is not well formed.
        static bool outlineToPath (const FT_Outline& outline, float scaleX, juce::Path& destShape)
        {
            const float scaleY = -scaleX;
            const auto* contours = outline.contours;
            const auto* tags = outline.tags;
            const auto* points = outline.points;

            for (int c = 0; c < outline.n_contours; ++c)
            {
                const int startPoint = c == 0 ? 0 : contours[c - 1] + 1;
                const int endPoint = contours[c];

                for (int p = startPoint; p <= endPoint; ++p)
                {
                    const float x = scaleX * (float) points[p].x;
                    const float y = scaleY * (float) points[p].y;

                    if (p == startPoint)
                    {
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
                            ++p;
                        }
                        destShape.quadraticTo (x, y, x2, y2);
                    }
                    else if (FT_CURVE_TAG (tags[p]) == FT_CURVE_TAG_CUBIC)
                    {
                        const int next1 = p + 1;
                        const int next2 = p == endPoint - 1 ? startPoint : p + 2;

                        if (p >= endPoint
                            || FT_CURVE_TAG (tags[next1]) != FT_CURVE_TAG_CUBIC
                            || FT_CURVE_TAG (tags[next2]) != FT_CURVE_TAG_ON)
                            return false;

                        destShape.cubicTo (x, y,
                                           scaleX * (float) points[next1].x, scaleY * (float) points[next1].y,
                                           scaleX * (float) points[next2].x, scaleY * (float) points[next2].y);
                        p += 2;
                    }
                }
                destShape.closeSubPath();
            }
            return true;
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
        if (FT_Load_Glyph (f, glyphIndex, FT_LOAD_NO_SCALE | FT_LOAD_NO_BITMAP | FT_LOAD_IGNORE_TRANSFORM | FT_LOAD_NO_HINTING) != 0
            || f->glyph->format != ft_glyph_format_outline)
            return false;

        const float scale = 1.0f / height;
        juce::Path shape;
        if (! Face::outlineToPath (f->glyph->outline, scale, shape))
            return false;

        addGlyph (character, shape, (float) f->glyph->metrics.horiAdvance * scale);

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
