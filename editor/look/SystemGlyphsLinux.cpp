#include "editor/look/SystemGlyphs.h"

#if JUCE_LINUX || JUCE_BSD

#include "editor/look/FreeTypeOutline.h"

#include <fontconfig/fontconfig.h>

#include <map>
#include <memory>
#include <string>
#include <utility>

namespace talv::oska
{
    namespace
    {
        // The faces fontconfig knows, in the order it prefers them for a semibold sans-serif
        // text (the user's and the distribution's configuration decide it), sorted once; and the
        // faces opened with FreeType so far, each opened once and kept for the process. A
        // configuration of our own (read from the same files and font caches as the default one)
        // leaves the host's fontconfig state alone and is freed whole with this object.
        //
        // A character is matched by coverage: the first face in that order whose character set
        // holds it. fontconfig ranks coverage above the family when it sorts for a pattern with
        // a character set, so sorting once and taking the first face that covers the character
        // gives the face a sort per character would give, for one sort per process.
        class SystemFaces
        {
        public:
            SystemFaces()
            {
                if (FT_Init_FreeType (&library) != 0)
                {
                    library = nullptr;
                    return;
                }
                config = FcInitLoadConfigAndFonts();
                if (config == nullptr)
                    return;

                auto* pattern = FcPatternCreate();
                if (pattern == nullptr)
                    return;
                FcPatternAddString (pattern, FC_FAMILY, reinterpret_cast<const FcChar8*> ("sans-serif"));
                FcPatternAddInteger (pattern, FC_WEIGHT, FC_WEIGHT_DEMIBOLD);
                FcPatternAddBool (pattern, FC_SCALABLE, FcTrue);
                FcConfigSubstitute (config, pattern, FcMatchPattern);
                FcDefaultSubstitute (pattern);
                FcResult result = FcResultNoMatch;
                faces = FcFontSort (config, pattern, FcFalse, nullptr, &result);
                FcPatternDestroy (pattern);
            }

            ~SystemFaces()
            {
                for (auto& [key, face] : opened)
                    if (face != nullptr)
                        FT_Done_Face (face);
                if (faces != nullptr)
                    FcFontSetDestroy (faces);
                if (config != nullptr)
                    FcConfigDestroy (config);
                if (library != nullptr)
                    FT_Done_FreeType (library);
            }

            std::unique_ptr<SystemGlyph> glyphFor (juce::juce_wchar character)
            {
                if (library == nullptr || faces == nullptr)
                    return nullptr;

                // A face that has the character but whose glyph cannot be read (a broken file)
                // hands over to the next one; a few at most are opened for one character.
                int opensLeft = 4;
                for (int i = 0; i < faces->nfont && opensLeft > 0; ++i)
                {
                    auto* candidate = faces->fonts[i];
                    FcCharSet* coverage = nullptr;
                    if (FcPatternGetCharSet (candidate, FC_CHARSET, 0, &coverage) != FcResultMatch
                        || FcCharSetHasChar (coverage, (FcChar32) character) == FcFalse)
                        continue;

                    // Bitmap faces (a colour emoji face among them) have no outline to draw.
                    FcBool outline = FcTrue;
                    if (FcPatternGetBool (candidate, FC_OUTLINE, 0, &outline) == FcResultMatch && outline == FcFalse)
                        continue;

                    FcChar8* file = nullptr;
                    int index = 0;
                    if (FcPatternGetString (candidate, FC_FILE, 0, &file) != FcResultMatch || file == nullptr)
                        continue;
                    FcPatternGetInteger (candidate, FC_INDEX, 0, &index);

                    --opensLeft;
                    if (auto glyph = glyphOf (open (reinterpret_cast<const char*> (file), index), character))
                        return glyph;
                }
                return nullptr;
            }

        private:
            FT_Library library = nullptr;
            FcConfig* config = nullptr;
            FcFontSet* faces = nullptr;
            std::map<std::pair<std::string, int>, FT_Face> opened;

            // The face in a file, opened on first use; null when FreeType refuses it (kept too).
            FT_Face open (const char* file, int index)
            {
                const auto key = std::make_pair (std::string (file), index);
                if (const auto known = opened.find (key); known != opened.end())
                    return known->second;

                FT_Face face = nullptr;
                if (FT_New_Face (library, file, index, &face) != 0)
                    face = nullptr;
                else if (! FT_IS_SCALABLE (face) || face->units_per_EM == 0
                         || FT_Select_Charmap (face, ft_encoding_unicode) != 0)
                {
                    FT_Done_Face (face);
                    face = nullptr;
                }
                opened.emplace (key, face);
                return face;
            }

            // The character's outline and advance in ems of the face, as the embedded faces read
            // theirs (unhinted font units).
            static std::unique_ptr<SystemGlyph> glyphOf (FT_Face face, juce::juce_wchar character)
            {
                if (face == nullptr)
                    return nullptr;
                const auto glyphIndex = FT_Get_Char_Index (face, (FT_ULong) character);
                if (glyphIndex == 0
                    || FT_Load_Glyph (face, glyphIndex, FT_LOAD_NO_SCALE | FT_LOAD_NO_BITMAP | FT_LOAD_IGNORE_TRANSFORM | FT_LOAD_NO_HINTING) != 0
                    || face->glyph->format != ft_glyph_format_outline)
                    return nullptr;

                const float scale = 1.0f / (float) face->units_per_EM;
                auto glyph = std::make_unique<SystemGlyph>();
                if (! freeTypeOutlineToPath (face->glyph->outline, scale, glyph->outline))
                    return nullptr;
                glyph->advance = (float) face->glyph->metrics.horiAdvance * scale;
                return glyph;
            }
        };
    }

    std::unique_ptr<SystemGlyph> findSystemGlyph (juce::juce_wchar character)
    {
        // Made on the first character missing from an embedded face, under the caller's lock.
        static SystemFaces faces;
        return faces.glyphFor (character);
    }
}

#endif
