#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

namespace talv::oska::ui
{
    // One row of a menu as plain data: a section header, or an item with its id.
    struct MenuEntry
    {
        int id = 0;
        juce::String text;
        bool enabled = true;
        bool ticked = false;
        bool header = false;
    };

    using MenuModel = std::vector<MenuEntry>;

    // The popup menu made from the model.
    juce::PopupMenu createMenu (const MenuModel& model);

    // Reads a popup menu back into the model form (headers and items, in order), for tests.
    MenuModel readMenu (const juce::PopupMenu& menu);
}
