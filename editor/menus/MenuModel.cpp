#include "editor/menus/MenuModel.h"

namespace talv::oska::ui
{
    juce::PopupMenu createMenu (const MenuModel& model)
    {
        juce::PopupMenu menu;
        for (const auto& e : model)
        {
            if (e.header)
                menu.addSectionHeader (e.text);
            else
                menu.addItem (e.id, e.text, e.enabled, e.ticked);
        }
        return menu;
    }

    MenuModel readMenu (const juce::PopupMenu& menu)
    {
        MenuModel model;
        for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        {
            const auto& item = it.getItem();
            if (item.isSeparator)
                continue;
            MenuEntry e;
            e.id = item.itemID;
            e.text = item.text;
            e.enabled = item.isEnabled;
            e.ticked = item.isTicked;
            e.header = item.isSectionHeader;
            model.push_back (e);
        }
        return model;
    }
}
