#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

namespace talv::oska::ui
{
    struct MenuEntry;
    using MenuModel = std::vector<MenuEntry>;

    // One row of a menu as plain data: a section header, a separator, a sub-menu (its title in
    // text, its rows in subMenu) or an item with its id.
    struct MenuEntry
    {
        int id = 0;
        juce::String text;
        bool enabled = true;
        bool ticked = false;
        bool header = false;
        bool separator = false;
        MenuModel subMenu {};

        bool isSubMenu() const { return ! subMenu.empty(); }
    };

    // The popup menu made from the model.
    juce::PopupMenu createMenu (const MenuModel& model);

    // Reads a popup menu back into the model form (headers, items and sub-menus, in order), for
    // tests. Separators are left out unless asked for.
    MenuModel readMenu (const juce::PopupMenu& menu, bool withSeparators = false);

    // The entry with this id, searched through sub-menus too; null when there is none.
    const MenuEntry* findEntry (const MenuModel& model, int id);
}
