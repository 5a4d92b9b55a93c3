#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>
#include <cstdint>

namespace talv::oska
{
    // The two skins of the editor.
    enum class Skin : int { talv = 0, space = 1 };

    // The colour roles of a palette, by index.
    namespace Colours
    {
        enum : int
        {
            background = 0, panel = 1, panelEdge = 2, well = 3, raised = 4, midTone = 5,
            track = 6, dimText = 7, text = 8, accent = 9, accent2 = 10, count = 11
        };
    }

    // Eleven colours and a drawing style: 0 draws pills and gradients (TALV), 1 draws thin
    // accent outlines, glows, corner marks and scan lines (SPACE).
    struct Palette
    {
        std::array<juce::Colour, Colours::count> colour;
        uint8_t style = 0;

        const juce::Colour& operator[] (int i) const { return colour[(size_t) i]; }
    };

    const Palette& talvPalette();
    const Palette& spacePalette();

    // The skin of the whole process (every editor of every instance), SPACE until an editor
    // reads its settings. Message thread only.
    int currentSkin();
    void setCurrentSkin (int skin);

    // The palette of the current skin: TALV for 0, SPACE for anything else. Read afresh by
    // every paint.
    const Palette& currentPalette();
}
