#pragma once

#include "editor/look/Skin.h"
#include "views/TowerPanelGeometry.h"

// The colour of an ink in the current skin: the palette colour, with the ink's alpha in place of
// its own when one is given.
namespace talv::oska::ui
{
    inline juce::Colour inkColour (const Ink& ink)
    {
        const auto colour = currentPalette()[ink.colour];
        return ink.alpha >= 0 ? colour.withAlpha ((juce::uint8) ink.alpha) : colour;
    }
}
