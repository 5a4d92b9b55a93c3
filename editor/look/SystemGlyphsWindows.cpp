/*
 * Looks up a character's glyph through DirectWrite's system font fallback and gives its outline
 * and advance in ems. One factory and one fallback object serve the whole process. For each lookup
 * the character is wrapped as a tiny text source, the fallback maps it to a font, and the font
 * yields a face, a glyph index and metrics. The outline is then streamed through a sink straight
 * into the result's path. A step that fails ends the lookup with a null result, so a half-filled
 * glyph is not handed out.
 */
#include "editor/look/SystemGlyphs.h"

#if JUCE_WINDOWS

#ifndef NOMINMAX
 #define NOMINMAX
#endif
#include <windows.h>
#include <dwrite_2.h>
#include <d2d1.h>

#include <memory>

namespace talv::oska
{
    namespace
    {
        // Holds one reference to a COM object and releases it.
        template <typename Interface>
        struct ComRef
        {
            Interface* p = nullptr;
            ComRef() = default;
            // Copying is ruled out because two holders of the same pointer would each call Release
            // for a single reference.
            ComRef (const ComRef&) = delete;
            ComRef& operator= (const ComRef&) = delete;
            ~ComRef() { if (p != nullptr) p->Release(); }
            // For COM out parameters, which hand over a reference the caller must release. The old
            // pointer is overwritten without a Release, so call this only on an empty holder.
            Interface** put() { return &p; }
            Interface* operator->() const { return p; }
            explicit operator bool() const { return p != nullptr; }
        };

        // The text DirectWrite's font fallback reads: one character (one or two UTF-16 units),
        // left to right, in the user's locale (so that a Chinese character gets the face the
        // user's language writes it with). Lives on the stack for one call.
        class OneCharacter final : public IDWriteTextAnalysisSource
        {
        public:
            explicit OneCharacter (juce::juce_wchar character)
            {
                const auto c = (juce::uint32) character;
                if (c >= 0x10000)
                {
                    // Characters beyond the 16-bit range become a surrogate pair: ten high bits in
                    // the first unit, ten low bits in the second. For 0x1F600 the remainder is
                    // 0xF600, which gives 0xD800 + 0x3D = 0xD83D and 0xDC00 + 0x200 = 0xDE00.
                    units[0] = (WCHAR) (0xd800 + ((c - 0x10000) >> 10));
                    units[1] = (WCHAR) (0xdc00 + ((c - 0x10000) & 0x3ff));
                    length = 2;
                }
                else
                {
                    units[0] = (WCHAR) c;
                    length = 1;
                }
                // If the locale cannot be read, the name is cut to zero length, so GetLocaleName
                // still hands out a terminated string.
                if (GetUserDefaultLocaleName (locale, LOCALE_NAME_MAX_LENGTH) == 0)
                    locale[0] = 0;
            }

            UINT32 size() const { return length; }

            HRESULT STDMETHODCALLTYPE QueryInterface (REFIID riid, void** object) override
            {
                if (riid == __uuidof (IUnknown) || riid == __uuidof (IDWriteTextAnalysisSource))
                {
                    *object = static_cast<IDWriteTextAnalysisSource*> (this);
                    return S_OK;
                }
                *object = nullptr;
                return E_NOINTERFACE;
            }
            // The count is constant because the object lives on the stack and must not delete
            // itself. In return, a pointer to it must not be kept beyond the call it was made for.
            ULONG STDMETHODCALLTYPE AddRef() override { return 1; }
            ULONG STDMETHODCALLTYPE Release() override { return 1; }

            // Hands out the text from position to the end. With a surrogate pair, position 1 gives
            // the second unit and length 1, and position 2 gives null and 0, which marks the end
            // of the text.
            HRESULT STDMETHODCALLTYPE GetTextAtPosition (UINT32 position, const WCHAR** text, UINT32* textLength) override
            {
                *text = position < length ? units + position : nullptr;
                *textLength = position < length ? length - position : 0;
                return S_OK;
            }
            // The text before a position begins at the start of the buffer and is as long as the
            // position: position 1 of a pair gives the first unit alone. At position 0 there is
            // nothing before, hence null and 0.
            HRESULT STDMETHODCALLTYPE GetTextBeforePosition (UINT32 position, const WCHAR** text, UINT32* textLength) override
            {
                *text = position > 0 && position <= length ? units : nullptr;
                *textLength = position > 0 && position <= length ? position : 0;
                return S_OK;
            }
            DWRITE_READING_DIRECTION STDMETHODCALLTYPE GetParagraphReadingDirection() override
            {
                return DWRITE_READING_DIRECTION_LEFT_TO_RIGHT;
            }
            // The one locale holds for the rest of the text. The returned pointer leads into this
            // object, so it is valid only while the object lives.
            HRESULT STDMETHODCALLTYPE GetLocaleName (UINT32 position, UINT32* textLength, const WCHAR** localeName) override
            {
                *textLength = position < length ? length - position : 0;
                *localeName = locale;
                return S_OK;
            }
            // A null substitution over the rest of the text means digits are left as they are.
            HRESULT STDMETHODCALLTYPE GetNumberSubstitution (UINT32 position, UINT32* textLength, IDWriteNumberSubstitution** substitution) override
            {
                *textLength = position < length ? length - position : 0;
                *substitution = nullptr;
                return S_OK;
            }

        private:
            WCHAR units[2] {};
            UINT32 length = 0;
            WCHAR locale[LOCALE_NAME_MAX_LENGTH] {};
        };

        // Collects a glyph outline from DirectWrite into a path (its coordinates already have y
        // downwards and the baseline at 0). Lives on the stack for one call.
        class OutlineToPath final : public ID2D1SimplifiedGeometrySink
        {
        public:
            // Figures are appended to the destination as they arrive. The sink keeps only a
            // reference, so the path must outlive it.
            explicit OutlineToPath (juce::Path& destination) : path (destination) {}

            HRESULT STDMETHODCALLTYPE QueryInterface (REFIID riid, void** object) override
            {
                if (riid == __uuidof (IUnknown) || riid == __uuidof (ID2D1SimplifiedGeometrySink))
                {
                    *object = static_cast<ID2D1SimplifiedGeometrySink*> (this);
                    return S_OK;
                }
                *object = nullptr;
                return E_NOINTERFACE;
            }
            ULONG STDMETHODCALLTYPE AddRef() override { return 1; }
            ULONG STDMETHODCALLTYPE Release() override { return 1; }

            void STDMETHODCALLTYPE SetFillMode (D2D1_FILL_MODE mode) override
            {
                // The fill rule has to follow the font's: with the wrong one, overlapping contours
                // could turn into holes, or holes could fill up. The mode other than winding
                // becomes JUCE's even-odd rule.
                path.setUsingNonZeroWinding (mode == D2D1_FILL_MODE_WINDING);
            }
            // These flags concern stroking and line joins, which a juce::Path has no place for, so
            // they are dropped.
            void STDMETHODCALLTYPE SetSegmentFlags (D2D1_PATH_SEGMENT) override {}
            void STDMETHODCALLTYPE BeginFigure (D2D1_POINT_2F start, D2D1_FIGURE_BEGIN) override
            {
                path.startNewSubPath (start.x, start.y);
            }
            void STDMETHODCALLTYPE AddLines (const D2D1_POINT_2F* points, UINT count) override
            {
                for (UINT i = 0; i < count; ++i)
                    path.lineTo (points[i].x, points[i].y);
            }
            void STDMETHODCALLTYPE AddBeziers (const D2D1_BEZIER_SEGMENT* beziers, UINT count) override
            {
                // The points come in the order cubicTo takes them: two control points, then the
                // end point. The start is wherever the previous segment ended.
                for (UINT i = 0; i < count; ++i)
                    path.cubicTo (beziers[i].point1.x, beziers[i].point1.y,
                                  beziers[i].point2.x, beziers[i].point2.y,
                                  beziers[i].point3.x, beziers[i].point3.y);
            }
            // The sub-path is closed whatever the end flag says, since a glyph contour is a closed
            // shape.
            void STDMETHODCALLTYPE EndFigure (D2D1_FIGURE_END) override { path.closeSubPath(); }
            // Nothing is buffered, so there is nothing left to write or to fail here.
            HRESULT STDMETHODCALLTYPE Close() override { return S_OK; }

        private:
            juce::Path& path;
        };

        // DirectWrite's shared factory and the system's font fallback, made on the first
        // character an embedded face lacks. Kept for the process and never released: a module's
        // static objects are destroyed while Windows unloads it, when calling into another
        // module (DirectWrite) is not safe.
        struct SystemFallback
        {
            IDWriteFactory2* factory = nullptr;
            // Null after any failure in the constructor. It is the one member glyphFor tests, so
            // it must stay null unless the whole setup succeeded.
            IDWriteFontFallback* fallback = nullptr;

            SystemFallback()
            {
                if (FAILED (DWriteCreateFactory (DWRITE_FACTORY_TYPE_SHARED, __uuidof (IDWriteFactory2),
                                                 reinterpret_cast<IUnknown**> (&factory))))
                {
                    factory = nullptr;   // before Windows 8.1: no system font fallback to ask
                    return;
                }
                if (FAILED (factory->GetSystemFontFallback (&fallback)))
                    fallback = nullptr;
            }

            // Goes from character to font, face, glyph index and outline in turn, since each step
            // needs the result of the one before. The ComRef holders release the font and the face
            // on each early return.
            std::unique_ptr<SystemGlyph> glyphFor (juce::juce_wchar character) const
            {
                if (fallback == nullptr)
                    return nullptr;

                OneCharacter text (character);
                UINT32 mappedLength = 0;
                ComRef<IDWriteFont> font;
                // MapCharacters sets this to the factor by which the chosen font should be sized.
                // It must go into both the outline and the advance, or the spacing would not fit
                // the shape.
                float scale = 1.0f;
                // The two null arguments name no base font collection or family, so the fallback
                // chooses without a preferred font. The call can succeed without finding a font,
                // which is why the font and the mapped length are tested as well as the result.
                if (FAILED (fallback->MapCharacters (&text, 0, text.size(), nullptr, nullptr,
                                                     DWRITE_FONT_WEIGHT_SEMI_BOLD, DWRITE_FONT_STYLE_NORMAL,
                                                     DWRITE_FONT_STRETCH_NORMAL, &mappedLength, font.put(), &scale))
                    || ! font || mappedLength == 0)
                    return nullptr;

                ComRef<IDWriteFontFace> face;
                if (FAILED (font->CreateFontFace (face.put())) || ! face)
                    return nullptr;

                // GetGlyphIndices takes whole code points, so the character is passed as it is and
                // not as the UTF-16 units used for the mapping.
                const UINT32 codePoint = (UINT32) character;
                UINT16 glyphIndex = 0;
                DWRITE_FONT_METRICS metrics {};
                DWRITE_GLYPH_METRICS glyphMetrics {};
                face->GetMetrics (&metrics);
                // Glyph index 0 is the font's missing-character glyph, so it counts as not found.
                // The units per em are tested here because they are the divisor for the advance
                // below.
                if (FAILED (face->GetGlyphIndices (&codePoint, 1, &glyphIndex)) || glyphIndex == 0
                    || metrics.designUnitsPerEm == 0
                    || FAILED (face->GetDesignGlyphMetrics (&glyphIndex, 1, &glyphMetrics, FALSE)))
                    return nullptr;

                // Written as a negated range so that a NaN, which fails both comparisons, is
                // replaced too. A scale of 0.9 is kept, while 0, a negative value or 4 becomes 1.
                if (! (scale > 0.0f && scale < 4.0f))
                    scale = 1.0f;
                auto glyph = std::make_unique<SystemGlyph>();
                // The sink writes directly into the new glyph's path. If the outline call fails
                // partway, the glyph is destroyed together with whatever was written.
                OutlineToPath sink (glyph->outline);
                // At an em size of `scale`, the outline comes in ems.
                if (FAILED (face->GetGlyphRunOutline (scale, &glyphIndex, nullptr, nullptr, 1, FALSE, FALSE, &sink)))
                    return nullptr;
                // Design units become ems, with the outline's scale applied. An advance of 1024 in
                // a face of 2048 units per em at scale 0.9 gives 0.45.
                glyph->advance = scale * (float) glyphMetrics.advanceWidth / (float) metrics.designUnitsPerEm;
                return glyph;
            }
        };
    }

    // The setup is tried once per process. If it fails, the object is kept with a null fallback,
    // and later calls return null without trying again.
    std::unique_ptr<SystemGlyph> findSystemGlyph (juce::juce_wchar character)
    {
        // Made on the first character missing from an embedded face, under the caller's lock.
        static const auto* fallback = new SystemFallback();
        return fallback->glyphFor (character);
    }
}

#endif
