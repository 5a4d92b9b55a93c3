#pragma once

#include "views/HarpLayout.h"

#include <array>
#include <vector>

// The harp page's named modules (THE HAND, TIME, KEY, ARC, TWO HANDS, CANON, OPEN, MIDI)
// and what their right-click menu does, as plain data and functions. The page finds the
// module under a right click, shows the items and hands the chosen id back here; the
// change it gets back is applied as one named undo step.
namespace talv::morvatek::ui
{
    struct HarpModule
    {
        juce::String name;              // menu header, undo label and status text
        juce::Rectangle<int> area;      // where it lies on the page
        std::vector<int> params;        // harp indices that RESET returns to their defaults
        int onIndex = -1;               // harp index of its on/off switch; -1 when it has none
    };

    // The modules of a sub-page (clamped to 0..3), in the order a click tests them: THE HAND
    // first, then the sub-page's own (none on LANES).
    std::vector<HarpModule> harpModules (int subPage, const HarpAreas& areas);

    // Index of the first module whose area holds the point (right and bottom edges
    // excluded); -1 when none does.
    int harpModuleAt (const std::vector<HarpModule>& modules, juce::Point<int> point);

    // The page takes no clicks in its top 58 pixels: they belong to the editor's header.
    bool harpPageTakesPoint (int x, int y);

    // Item ids of the module menu.
    enum HarpModuleItem : int { harpModuleSwitch = 1, harpModuleReset = 2 };

    struct HarpMenuItem
    {
        int id;
        juce::String text;
    };

    // The items under the module's header: the switch (only for a module that has one;
    // switchRaw is the switch parameter's raw value) and RESET.
    std::vector<HarpMenuItem> harpModuleMenu (const HarpModule& module, float switchRaw);

    // What a chosen item changes. acts is false for a dismissed menu or an id the menu did
    // not offer; otherwise values holds all 69 harp plain values to apply, stepLabel names
    // the undo step and status is the text for the status line.
    struct HarpModuleChange
    {
        bool acts = false;
        std::array<float, kHarpParamCount> values {};
        juce::String stepLabel;
        juce::String status;
    };

    HarpModuleChange harpModuleChange (const HarpModule& module, int itemId, float switchRaw,
                                       const std::array<float, kHarpParamCount>& values);
}
