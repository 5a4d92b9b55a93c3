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
            else if (e.separator)
                menu.addSeparator();
            else if (e.isSubMenu())
                menu.addSubMenu (e.text, createMenu (e.subMenu), e.enabled, nullptr, e.ticked);
            else
                menu.addItem (e.id, e.text, e.enabled, e.ticked);
        }
        return menu;
    }

    MenuModel readMenu (const juce::PopupMenu& menu, bool withSeparators)
    {
        MenuModel model;
        for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        {
            const auto& item = it.getItem();
            if (item.isSeparator && ! withSeparators)
                continue;
            MenuEntry e;
            e.id = item.itemID;
            e.text = item.text;
            e.enabled = item.isEnabled;
            e.ticked = item.isTicked;
            e.header = item.isSectionHeader;
            e.separator = item.isSeparator;
            if (item.subMenu != nullptr)
                e.subMenu = readMenu (*item.subMenu, withSeparators);
            model.push_back (e);
        }
        return model;
    }

    const MenuEntry* findEntry (const MenuModel& model, int id)
    {
        for (const auto& e : model)
        {
            if (e.isSubMenu())
            {
                if (auto* inner = findEntry (e.subMenu, id))
                    return inner;
            }
            else if (! e.header && ! e.separator && e.id == id)
                return &e;
        }
        return nullptr;
    }
}
