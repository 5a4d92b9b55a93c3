#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <vector>

namespace talv::oska::ui
{
    // One row of a menu as plain data: a section header, a separator, a sub-menu with its own
    // rows, or an item with its id (never 0: 0 is a dismissed menu).
    struct MenuEntry
    {
        int id = 0;
        juce::String text;
        bool enabled = true;
        bool ticked = false;
        bool header = false;
        bool separator = false;
        std::vector<MenuEntry> subMenu {};   // the rows of a sub-menu named by text

        bool isSubMenu() const noexcept { return ! subMenu.empty(); }
        bool isItem() const noexcept { return ! header && ! separator && ! isSubMenu(); }

        static MenuEntry item (int id, const juce::String& text, bool enabled = true, bool ticked = false);
        static MenuEntry sectionHeader (const juce::String& text);
        static MenuEntry separatorLine();
        static MenuEntry subMenuOf (const juce::String& text, std::vector<MenuEntry> entries);
    };

    using MenuModel = std::vector<MenuEntry>;

    // The popup menu made from the model.
    juce::PopupMenu createMenu (const MenuModel& model);

    // Reads a popup menu back into the model form (headers, separators, sub-menus and items, in
    // order), for tests; separators are left out when withSeparators is false.
    MenuModel readMenu (const juce::PopupMenu& menu, bool withSeparators = true);

    // The item with the given id, searched through sub-menus too; null when there is none.
    const MenuEntry* findMenuItem (const MenuModel& model, int id);

    // Shows a menu asynchronously and hands the chosen id (0 when dismissed) to the handler, but
    // only while the owner still exists. Tests without a display set `instead`, which receives
    // the model and the same guarded handler in place of a popup window.
    struct MenuShow
    {
        using Handler = std::function<void (int)>;

        std::function<void (const MenuModel&, Handler)> instead;

        void show (juce::Component& owner, const MenuModel& model, const juce::PopupMenu::Options& options,
                   Handler handler) const;
    };
}
