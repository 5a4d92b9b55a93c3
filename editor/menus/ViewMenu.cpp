/*
 * Builds the skin and size menu and turns a chosen id back into a skin or a scale. Both directions
 * index viewMenuScales from firstSize, so a change to the array keeps them in step.
 */
#include "editor/menus/ViewMenu.h"

#include <cmath>

namespace talv::oska::ui
{
    MenuModel buildViewMenu (int skin, int editorWidth)
    {
        MenuModel m;
        m.push_back (MenuEntry::sectionHeader ("SKIN"));
        m.push_back (MenuEntry::item (ViewMenuIds::space, "SPACE", true, skin == 1));
        m.push_back (MenuEntry::item (ViewMenuIds::talv, "TALV", true, skin == 0));
        m.push_back (MenuEntry::sectionHeader ("SIZE  (or drag the bottom-right corner)"));

        // A width of 1160 gives 1.16 and ticks 115 %; 1075 ticks no size. The scales lie at least
        // 0.15 apart, so no two are ticked.
        const float shown = (float) editorWidth / 1000.0f;
        for (size_t i = 0; i < viewMenuScales.size(); ++i)
        {
            const float s = viewMenuScales[i];
            m.push_back (MenuEntry::item (ViewMenuIds::firstSize + (int) i, juce::String (juce::roundToInt (s * 100.0f)) + " %",
                                          true, std::abs (shown - s) < 0.02f));
        }
        return m;
    }

    ViewMenuChoice viewMenuChoice (int id)
    {
        // Both fields start empty; id 12 sets only the scale, to 1.0.
        ViewMenuChoice c;
        if (id == ViewMenuIds::space)
            c.skin = 1;
        else if (id == ViewMenuIds::talv)
            c.skin = 0;
        else if (id >= ViewMenuIds::firstSize && id < ViewMenuIds::firstSize + (int) viewMenuScales.size())
            c.scale = juce::jlimit (0.7f, 1.75f, viewMenuScales[(size_t) (id - ViewMenuIds::firstSize)]);
        return c;
    }
}
