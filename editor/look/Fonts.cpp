#include "editor/look/Fonts.h"
#include "editor/look/EmbeddedTypeface.h"
#include "editor/look/FallbackTypeface.h"

#include "TalvOskaFonts.h"

namespace talv::oska
{
    namespace
    {
        // On Linux a typeface of our own, so the first editor of a process does not wait for
        // JUCE to list every installed font; elsewhere (and should FreeType refuse the data)
        // JUCE's typeface for font data, which reads no installed fonts there. Either draws a
        // character the face lacks from a face of the system: ours itself, JUCE's (on Windows,
        // where it would draw nothing) through a FallbackTypeface around it.
        juce::Typeface::Ptr makeEmbeddedTypeface (const char* data, int size)
        {
           #if JUCE_LINUX || JUCE_BSD
            juce::Typeface::Ptr own (new EmbeddedTypeface (data, (size_t) size));
            if (dynamic_cast<EmbeddedTypeface&> (*own).isValid())
                return own;
           #endif
            auto face = juce::Typeface::createSystemTypefaceFor (data, (size_t) size);
           #if JUCE_WINDOWS
            // JUCE's GDI typeface measures in its height; its em is getHeightToPointsFactor() of it.
            if (face != nullptr)
                return new FallbackTypeface (face, face->getHeightToPointsFactor());
           #endif
            return face;
        }
    }

    juce::Typeface::Ptr makeSairaTypeface()
    {
        return makeEmbeddedTypeface (TalvOskaFonts::SairaCondensed_600SemiBold_ttf,
                                     TalvOskaFonts::SairaCondensed_600SemiBold_ttfSize);
    }

    juce::Typeface::Ptr makeSyncopateTypeface()
    {
        return makeEmbeddedTypeface (TalvOskaFonts::Syncopate_700Bold_ttf,
                                     TalvOskaFonts::Syncopate_700Bold_ttfSize);
    }

    juce::Typeface::Ptr sharedSairaTypeface()
    {
        static const juce::Typeface::Ptr saira = makeSairaTypeface();
        return saira;
    }

    int sairaFontBytes() { return TalvOskaFonts::SairaCondensed_600SemiBold_ttfSize; }
    int syncopateFontBytes() { return TalvOskaFonts::Syncopate_700Bold_ttfSize; }
}
