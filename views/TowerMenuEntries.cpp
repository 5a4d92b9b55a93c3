/*
 * Builds menu entries as plain values, turns a list of them into a juce::PopupMenu and looks up
 * items by id. Sub-menus hold their own entries, so both the conversion and the search call
 * themselves for each nested level.
 */
#include "views/TowerMenuEntries.h"

namespace talv::oska::ui
{
    TowerMenuEntry TowerMenuEntry::item (int id, const juce::String& text, bool enabled, bool ticked)
    {
        TowerMenuEntry e;
        e.id = id;
        e.text = text;
        e.enabled = enabled;
        e.ticked = ticked;
        return e;
    }

    TowerMenuEntry TowerMenuEntry::header (const juce::String& text)
    {
        TowerMenuEntry e;
        e.kind = Kind::header;
        e.text = text;
        return e;
    }

    TowerMenuEntry TowerMenuEntry::separator()
    {
        TowerMenuEntry e;
        e.kind = Kind::separator;
        return e;
    }

    TowerMenuEntry TowerMenuEntry::subMenu (const juce::String& text, std::vector<TowerMenuEntry> entries)
    {
        TowerMenuEntry e;
        e.kind = Kind::subMenu;
        e.text = text;
        e.entries = std::move (entries);
        return e;
    }

    juce::PopupMenu createTowerPopupMenu (const std::vector<TowerMenuEntry>& entries)
    {
        juce::PopupMenu menu;
        for (const auto& e : entries)
        {
            switch (e.kind)
            {
                case TowerMenuEntry::Kind::header:    menu.addSectionHeader (e.text); break;
                case TowerMenuEntry::Kind::separator: menu.addSeparator(); break;
                case TowerMenuEntry::Kind::subMenu:
                    // The nested menu is built completely before it is added. A sub-menu passes no
                    // id, since choosing happens on the items inside it.
                    menu.addSubMenu (e.text, createTowerPopupMenu (e.entries), e.enabled);
                    break;
                case TowerMenuEntry::Kind::item:
                    menu.addItem (e.id, e.text, e.enabled, e.ticked);
                    break;
            }
        }
        return menu;
    }

    // Searches depth first in menu order, so the first of two equal ids wins. The pointer refers
    // into the given entries and is valid only while they live unchanged.
    const TowerMenuEntry* findMenuItem (const std::vector<TowerMenuEntry>& entries, int id)
    {
        for (const auto& e : entries)
        {
            // The kind is checked because headers, separators and sub-menus keep the default id 0
            // and would otherwise match a search for 0.
            if (e.kind == TowerMenuEntry::Kind::item && e.id == id)
                return &e;
            if (e.kind == TowerMenuEntry::Kind::subMenu)
                if (auto* found = findMenuItem (e.entries, id))
                    return found;
        }
        return nullptr;
    }
}
