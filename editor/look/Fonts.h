#pragma once

#include <juce_graphics/juce_graphics.h>

namespace talv::oska
{
    // The two embedded faces: Saira Condensed SemiBold (the editor's default face) and
    // Syncopate Bold (SPACE's skin font). Each call makes a new typeface from the embedded data.
    juce::Typeface::Ptr makeSairaTypeface();
    juce::Typeface::Ptr makeSyncopateTypeface();

    // The embedded font files' sizes, for checks.
    int sairaFontBytes();
    int syncopateFontBytes();
}
