#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

// A popup menu as plain data: what the tower page's menus offer, readable by tests, and turned
// into a juce::PopupMenu only when it is shown.
namespace talv::oska::ui
{
    struct TowerMenuEntry
    {
        enum class Kind { item, header, separator, subMenu };

        Kind kind = Kind::item;
        int id = 0;                            // items only; never 0 (0 is a dismissed menu)
        juce::String text;
        bool enabled = true;
        bool ticked = false;
        std::vector<TowerMenuEntry> entries;   // a sub-menu's own entries

        static TowerMenuEntry item (int id, const juce::String& text, bool enabled = true, bool ticked = false);
        static TowerMenuEntry header (const juce::String& text);
        static TowerMenuEntry separator();
        static TowerMenuEntry subMenu (const juce::String& text, std::vector<TowerMenuEntry> entries);
    };

    juce::PopupMenu createTowerPopupMenu (const std::vector<TowerMenuEntry>& entries);

    // The item with the given id, searched through sub-menus too; null when there is none.
    const TowerMenuEntry* findMenuItem (const std::vector<TowerMenuEntry>& entries, int id);
}
