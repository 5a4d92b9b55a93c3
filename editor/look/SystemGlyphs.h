#pragma once

#include <juce_graphics/juce_graphics.h>

namespace talv::oska
{
    // A character's shape taken from a face installed on the system, in ems of that face: the
    // outline with y downwards and the baseline at 0, and the advance.
    struct SystemGlyph
    {
        juce::Path outline;
        float advance = 0.0f;
    };

    // The glyph of a character from the face of the system that the platform's own font fallback
    // picks for it: fontconfig matching the character's coverage (among faces in the order it
    // prefers for a semibold sans-serif) on Linux, DirectWrite's system font fallback on Windows.
    // Only faces with outlines count (a face of bitmaps alone, such as a colour emoji face, is
    // passed over). Null when no face of the system has the character, on other platforms, and
    // for control characters (C0, DEL, C1), which the embedded faces draw as they always did.
    //
    // Asked only for characters the embedded faces lack. The system is asked once per character
    // in the process; the answer, "none" included, is kept for the process, and the pointer
    // stays valid as long. The first question also opens the platform's font service
    // (fontconfig's configuration and font list, or a DirectWrite factory): nothing is read
    // before a character is missing. Safe to call from any thread (one lock, held while a
    // character is looked up).
    const SystemGlyph* systemGlyphFor (juce::juce_wchar character);

    // True for the characters systemGlyphFor never looks up (C0 controls, DEL, C1 controls).
    bool isControlCharacter (juce::juce_wchar character) noexcept;

    // A missing-glyph box for a face whose own missing glyph draws nothing (Syncopate's is
    // empty), in that face's units: a hollow rectangle standing on the baseline (y downwards),
    // 0.7 em tall and at most 0.6 em wide, centred in `advance`, its sides 0.08 em thick.
    juce::Path missingGlyphBox (float em, float advance);
}
