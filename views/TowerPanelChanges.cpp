#include "views/TowerPanelChanges.h"

#include "views/TowerPanelGeometry.h"
#include "views/TowerPanelText.h"

#include <algorithm>

namespace talv::oska::ui
{
    namespace
    {
        // Whether the visible rows draw the same lines: as many rows at the same height, each
        // holding the same bells in the same places (a ring that moved on by a row of the same
        // bells draws the same).
        bool sameRows (const RingerDisplay& a, const RowsLayout& la, const RingerDisplay& b, const RowsLayout& lb) noexcept
        {
            if (la.visible != lb.visible || la.rowHeight != lb.rowHeight)
                return false;
            for (int j = 0; j < la.visible; ++j)
            {
                const int sa = la.slot (j), sb = lb.slot (j);
                const int length = std::min ((int) a.rowLengths[sa], 8);
                if (length != std::min ((int) b.rowLengths[sb], 8)
                    || ! std::equal (a.rows[sa], a.rows[sa] + length, b.rows[sb]))
                    return false;
            }
            return true;
        }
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

            for (int i = 0; i < bellCount; ++i)
                if (before.display.bell[i] != after.display.bell[i] || bellStruckLast (a, i) != bellStruckLast (b, i))
                {
                    const auto spot = bellSpot (panelWidth, bellCount, i);
                    add (spot.circle.getUnion (spot.nameBox));
                }

            const auto la = towerRowsLayout (panelHeight, a.rowCount);
            const auto lb = towerRowsLayout (panelHeight, b.rowCount);
            const float spacing = bellSpacing (panelWidth, bellCount);
            if (! sameRows (a, la, b, lb))
            {
                add ({ 16.0f, lb.top, towerPanelInnerWidth (panelWidth), lb.height });
            }
            else
            {
                const auto was = placeMarkerCentre (a, la, spacing);
                const auto now = placeMarkerCentre (b, lb, spacing);
                if (was != now)
                    for (const auto& centre : { was, now })
                        if (centre)
                            add (juce::Rectangle<float> (7.0f, 7.0f).withCentre (*centre));
            }
        }

        if (towerStatusLine (before.display, before.selected) != towerStatusLine (after.display, after.selected))
            add (towerStatusBox (panelWidth, panelHeight));
        if (before.accent != after.accent
            || towerSecondLine (before.display, before.selected) != towerSecondLine (after.display, after.selected))
            add (towerSecondLineBox (panelWidth, panelHeight));

        return areas;
    }
}
