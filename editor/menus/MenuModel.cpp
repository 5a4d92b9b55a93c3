/*
 * Keeps menus as plain rows that can be turned into a JUCE popup, read back from one, or searched
 * by id, with sub-menus handled by recursion. When a menu is shown, the model goes either to a
 * real popup or to a replacement function, and both report the chosen id through the same guarded
 * handler.
 */
#include "editor/menus/MenuModel.h"

namespace talv::oska::ui
{
    MenuEntry MenuEntry::item (int id, const juce::String& text, bool enabled, bool ticked)
    {
        MenuEntry e;
        e.id = id;
        e.text = text;
        e.enabled = enabled;
        e.ticked = ticked;
        return e;
    }

    MenuEntry MenuEntry::sectionHeader (const juce::String& text)
    {
        MenuEntry e;
        e.text = text;
        e.header = true;
        return e;
    }

    MenuEntry MenuEntry::separatorLine()
    {
        MenuEntry e;
        e.separator = true;
        return e;
    }

    // The rows are what make this a sub-menu: with an empty list the entry counts as an ordinary
    // item with id 0.
    MenuEntry MenuEntry::subMenuOf (const juce::String& text, std::vector<MenuEntry> entries)
    {
        MenuEntry e;
        e.text = text;
        e.subMenu = std::move (entries);
        return e;
    }

    juce::PopupMenu createMenu (const MenuModel& model)
    {
        juce::PopupMenu menu;
        for (const auto& e : model)
        {
            // Headers and separators are tested first, so their flags win over any sub-menu rows
            // in the same entry.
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
            e.separator = item.isSeparator;
            e.header = item.isSectionHeader;
            // A separator keeps the default fields, so it reads back just as separatorLine makes
            // it.
            if (! e.separator)
            {
                e.id = item.itemID;
                e.text = item.text;
                e.enabled = item.isEnabled;
                e.ticked = item.isTicked;
            }
            if (item.subMenu != nullptr)
                e.subMenu = readMenu (*item.subMenu, withSeparators);
            model.push_back (e);
        }
        return model;
    }

    // Searches depth first in row order, so the first of two equal ids wins. Headers, separators
    // and sub-menu rows never match. The pointer leads into the model and is lost when the model
    // is changed or destroyed.
    const MenuEntry* findMenuItem (const MenuModel& model, int id)
    {
        for (const auto& e : model)
        {
            if (e.isItem() && e.id == id)
                return &e;
            if (e.isSubMenu())
                if (const auto* found = findMenuItem (e.subMenu, id))
                    return found;
        }
        return nullptr;
    }

    void MenuShow::show (juce::Component& owner, const MenuModel& model, const juce::PopupMenu::Options& options,
                         Handler handler) const
    {
        // The menu answers later, when the owner may already be deleted. The safe pointer then
        // reads as null and the handler, which may refer to the owner, is not run.
        juce::Component::SafePointer<juce::Component> safe (&owner);
        Handler guarded = [safe, handler = std::move (handler)] (int id)
        {
            if (safe != nullptr && handler)
                handler (id);
        };

        if (instead)
            instead (model, std::move (guarded));
        else
            createMenu (model).showMenuAsync (options, std::move (guarded));
    }
}
