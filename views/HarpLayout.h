#pragma once

#include "views/HarpCatalogue.h"

#include <juce_graphics/juce_graphics.h>

#include <array>
#include <vector>

// Where the harp page puts its children and its module areas, in the design coordinates
// (1000 x 640, header included) that the editor scales as a whole. Nothing here reads the
// page's size: every rectangle is a constant of the design.
namespace talv::morvatek::ui
{
    // The page's module areas (the module menus' hit areas and paint's frames).
    struct HarpAreas
    {
        juce::Rectangle<int> hand, lanes, time, key, arc, hands, canon, open, midi, perform;
    };

    HarpAreas harpAreas();

    // One child placed by the layout.
    struct HarpPlacement
    {
        HarpChild child;
        juce::Rectangle<int> bounds;
    };

    // Every child of the page with its place, in the order the page's resized places them
    // (a child placed next to another comes after it).
    const std::array<HarpPlacement, kHarpChildCount>& harpLayout();

    // The design rectangle of one child.
    juce::Rectangle<int> harpBounds (HarpChild child);

    // The box a control's caption is drawn in, centred under it.
    juce::Rectangle<int> harpCaptionBox (juce::Rectangle<int> control);

    // Whether the caption under a control is drawn: not when a panel in front of the page (the
    // RANDOM dock, the RESET panel, the history) covers the whole control, or the caption would
    // show alone beside that panel's edge. `covers` are those panels' bounds in page coordinates.
    bool harpCaptionShown (juce::Rectangle<int> control, const std::vector<juce::Rectangle<int>>& covers);
}
