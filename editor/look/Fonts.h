#pragma once

#include <juce_graphics/juce_graphics.h>

namespace talv::oska
{
    // The two embedded faces: Saira Condensed SemiBold (the editor's default face) and
    // Syncopate Bold (SPACE's skin font). Each call makes a new typeface from the embedded data.
    juce::Typeface::Ptr makeSairaTypeface();
    juce::Typeface::Ptr makeSyncopateTypeface();

    // The Saira typeface the look draws with: one for the process, made on first use. A typeface
    // made anew for every editor would stay behind it: JUCE's glyph and font caches keep the
    // typefaces they drew with, each holding its own copy of the font file.
    juce::Typeface::Ptr sharedSairaTypeface();

    // The embedded font files' sizes, for checks.
    int sairaFontBytes();
    int syncopateFontBytes();
}
