#include "editor/look/Fonts.h"

#include "TalvOskaFonts.h"

namespace talv::oska
{
    juce::Typeface::Ptr makeSairaTypeface()
    {
        return juce::Typeface::createSystemTypefaceFor (TalvOskaFonts::SairaCondensed_600SemiBold_ttf,
                                                        (size_t) TalvOskaFonts::SairaCondensed_600SemiBold_ttfSize);
    }

    juce::Typeface::Ptr makeSyncopateTypeface()
    {
        return juce::Typeface::createSystemTypefaceFor (TalvOskaFonts::Syncopate_700Bold_ttf,
                                                        (size_t) TalvOskaFonts::Syncopate_700Bold_ttfSize);
    }

    juce::Typeface::Ptr sharedSairaTypeface()
    {
        static const juce::Typeface::Ptr saira = makeSairaTypeface();
        return saira;
    }

    int sairaFontBytes() { return TalvOskaFonts::SairaCondensed_600SemiBold_ttfSize; }
    int syncopateFontBytes() { return TalvOskaFonts::Syncopate_700Bold_ttfSize; }
}
