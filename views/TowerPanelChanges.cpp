/*
 * Works out which parts of the tower panel to repaint when one copy of the display block replaces
 * another. It compares what the drawing is made from rather than raw fields: tab states, bell
 * values, a text key of the visible rows, marker centres and the finished text lines. A changed
 * bell count ends the comparison early with the whole panel. No state is kept between calls, so
 * the result depends on the arguments alone.
 */
#include "views/TowerPanelChanges.h"

#include "views/TowerPanelGeometry.h"
#include "views/TowerPanelText.h"

#include <algorithm>

namespace talv::oska::ui
{
    juce::String rowLinesKey (const RingerDisplay& ringer, const RowsLayout& rows)
    {
        const int visible = std::clamp (rows.visible, 0, 64);
        juce::String key;
        // Room for eight place characters and a dot per row, plus the two numbers at the front.
        key.preallocateBytes ((size_t) (visible * 9 + 16));
        key << visible << ' ' << rows.rowHeight << ' ';
        for (int j = 0; j < visible; ++j)
        {
            const int slot = rows.slot (j);
            const int length = std::min ((int) ringer.rowLengths[slot], 8);
            // Only bells 0..7 have lines; any other entry holds a place and draws nothing.
            for (int p = 0; p < length; ++p)
                key << (ringer.rows[slot][p] < 8 ? (juce::juce_wchar) ('0' + ringer.rows[slot][p]) : (juce::juce_wchar) '-');
            // The dot marks where a row ends: rows 01 and 2 give "01.2.", while 0 and 12 give
            // "0.12.".
            key << '.';
        }
        return key;
    }

    juce::Rectangle<int> rowLinesBox (int panelWidth, const RowsLayout& rows) noexcept
    {
        // A short panel has a layout height of -6, which must become 0 before the box is widened.
        return juce::Rectangle<float> (16.0f, rows.top, towerPanelInnerWidth (panelWidth), std::max (rows.height, 0.0f))
            .expanded (2.0f).getSmallestIntegerContainer();
    }

    juce::RectangleList<int> towerPanelChanges (const TowerPanelShown& before, const TowerPanelShown& after,
                                                int panelWidth, int panelHeight)
    {
        const juce::Rectangle<int> whole (0, 0, std::max (panelWidth, 0), std::max (panelHeight, 0));
        juce::RectangleList<int> areas;
        const auto add = [&] (juce::Rectangle<float> area)
        {
            areas.add (area.expanded (2.0f).getSmallestIntegerContainer().getIntersection (whole));
        };

        const int bellCount = shownBellCount (after.display);
        if (bellCount != shownBellCount (before.display))
            return juce::RectangleList<int> (whole);

        // The tabs: each ringer's letter is dimmed while it is off.
        for (int r = 0; r < 4; ++r)
            if ((before.display.ringers[r].on != 0) != (after.display.ringers[r].on != 0))
                add (ringerTabBox (panelWidth, r).toFloat());

        if (bellCount > 0)
        {
            const auto& a = before.display.ringers[shownRinger (before.selected)];
            const auto& b = after.display.ringers[shownRinger (after.selected)];

            // When the struck bell moves from 2 to 3, both are added: one loses its lit look and
            // the other gains it.
            for (int i = 0; i < bellCount; ++i)
                if (before.display.bell[i] != after.display.bell[i] || bellStruckLast (a, i) != bellStruckLast (b, i))
                {
                    const auto spot = bellSpot (panelWidth, bellCount, i);
                    add (spot.circle.getUnion (spot.nameBox));
                }

            const auto la = towerRowsLayout (panelHeight, a.rowCount);
            const auto lb = towerRowsLayout (panelHeight, b.rowCount);
            const float spacing = bellSpacing (panelWidth, bellCount);
            // Both layouts come from one panel height, so they share top and height, and one box
            // covers the old and new lines. It covers the marker too: with rows 3 tall the marker
            // reaches 2 units below the last row, and the box is widened by 2 twice.
            if (rowLinesKey (a, la) != rowLinesKey (b, lb))
            {
                add (rowLinesBox (panelWidth, lb).toFloat());
            }
            else
            {
                const auto was = placeMarkerCentre (a, la, spacing);
                const auto now = placeMarkerCentre (b, lb, spacing);
                // An empty centre differs from a set one, so switching the ringer on or off adds
                // the one spot that exists.
                if (was != now)
                    for (const auto& centre : { was, now })
                        if (centre)
                            add (juce::Rectangle<float> (7.0f, 7.0f).withCentre (*centre));
            }
        }

        // Comparing words skips changes that do not show: a day position going from 0.30 to 0.31
        // still reads MORNING.
        if (towerStatusLine (before.display, before.selected) != towerStatusLine (after.display, after.selected))
            add (towerStatusBox (panelWidth, panelHeight));
        // The accent can end by time alone, with the words unchanged, so it is compared as well.
        if (before.accent != after.accent
            || towerSecondLine (before.display, before.selected) != towerSecondLine (after.display, after.selected))
            add (towerSecondLineBox (panelWidth, panelHeight));

        return areas;
    }
}
