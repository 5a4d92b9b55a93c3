/*
 * Turns the panel's size and a copy of a ringer's display data into rectangles, points, palette
 * inks and strokes. Bells, row lines and the place marker share one horizontal scale, the spacing
 * from bellSpacing, so place p is centred directly below bell p. towerRowsLayout must run first
 * for the rows: its result tells bellLineRuns and placeMarkerCentre which ring slots are visible
 * and where they lie. Sizes are clamped throughout, so small panels give empty shapes rather than
 * inverted ones.
 */
#include "views/TowerPanelGeometry.h"

#include <algorithm>
#include <cmath>

namespace talv::oska::ui
{
    float towerPanelInnerWidth (int panelWidth) noexcept
    {
        return (float) std::max (panelWidth - 32, 0);
    }

    juce::Rectangle<int> ringerTabBox (int panelWidth, int tab) noexcept
    {
        // Tabs are 24 wide and step by 26, which leaves a gap of 2; the last one ends 10 units
        // from the right edge.
        return { panelWidth - 112 + 26 * tab, 8, 24, 20 };
    }

    int ringerTabAt (int panelWidth, juce::Point<int> position) noexcept
    {
        if (position.y < 8 || position.y >= 28)
            return -1;
        // Repeats the numbers of ringerTabBox, so the two must change together. In a panel 400
        // wide, tab 0 takes x 288 to 311, 312 and 313 fall in the gap and give -1, and tab 1
        // starts at 314.
        for (int i = 0; i < 4; ++i)
            if (position.x >= panelWidth - 112 + 26 * i && position.x < panelWidth - 88 + 26 * i)
                return i;
        return -1;
    }

    TabInk ringerTabInk (bool selected, bool ringerOn) noexcept
    {
        if (selected)
            return TabInk::accent;
        return ringerOn ? TabInk::plain : TabInk::dimmed;
    }

    Ink ringerTabFill (bool selected) noexcept
    {
        return selected ? Ink { 9, 0x33 } : Ink { 3, 0x99 };
    }

    juce::Rectangle<float> towerHintBox (int panelWidth, int panelHeight) noexcept
    {
        return { 16.0f, 36.0f, towerPanelInnerWidth (panelWidth), (float) std::max (panelHeight - 120, 0) };
    }

    float bellSpacing (int panelWidth, int bellCount) noexcept
    {
        const int n = std::clamp (bellCount, 0, 8);
        // The test for zero bells also guards the division.
        return n > 0 ? towerPanelInnerWidth (panelWidth) / (float) n : 0.0f;
    }

    BellSpot bellSpot (int panelWidth, int bellCount, int bell) noexcept
    {
        // For 8 bells in a width of 400 the spacing is 46 and the circle has its full 22; in a
        // width of 200 the spacing is 21 and the circle shrinks to 15.
        const float s = bellSpacing (panelWidth, bellCount);
        // A panel too narrow for the bells draws them as points rather than inside out.
        const float d = std::max (std::min (s - 6.0f, 22.0f), 0.0f);
        const float left = 16.0f + (float) bell * s;
        // The circle is centred in its column and in a band 34 high starting at y 32, so its
        // centre stays at y 49 whatever its size.
        return { { left + (s - d) / 2.0f, 32.0f + (34.0f - d) / 2.0f, d, d },
                 { left, 62.0f, s, 8.0f } };
    }

    BellInks bellInks (int bell, int bellCount, bool struckLast) noexcept
    {
        BellInks inks;
        inks.fill = struckLast ? Ink { 9 } : Ink { 3 };
        inks.number = struckLast ? Ink { 3 } : Ink { 8 };
        // The treble is tested first, so a single bell gets the treble's outline.
        if (bell == 0)
            inks.outline = { 9 };
        else if (bellCount >= 2 && bell == bellCount - 1)
            inks.outline = { 10 };
        else
            inks.outline = { 7 };
        return inks;
    }

    bool bellStruckLast (const RingerDisplay& ringer, int bell) noexcept
    {
        return ringer.on != 0 && ringer.currentBell == bell;
    }

    int RowsLayout::slot (int row) const noexcept
    {
        // Row number k sits in slot k % 64. With 70 rows published and 10 visible, row 0 reads
        // slot 60, row 3 slot 63 and row 4 wraps to slot 0. The 64-bit sum cannot overflow, and
        // adding 64 keeps a negative k inside the ring.
        const int64_t k = (int64_t) rowCount - visible + row;
        return (int) (((k % 64) + 64) % 64);
    }

    float RowsLayout::rowCentre (int row) const noexcept
    {
        return top + ((float) row + 0.5f) * rowHeight;
    }

    RowsLayout towerRowsLayout (int panelHeight, int rowCount) noexcept
    {
        const int h = std::max (panelHeight, 120);
        // The first 34 units above a height of 120 push the rows down; after that, extra height
        // goes to the rows themselves.
        const int a = std::min (h - 120, 34);

        RowsLayout rows;
        rows.top = 42.0f + (float) a;
        rows.height = (float) (h - a - 126);
        rows.rowCount = rowCount;

        const int m = std::min (rowCount, 64);
        // At height 300 the rows have 140 units: 5 rows would get 28 each and are held to 12,
        // while 64 would get about 2.2 and are raised to 3, so only the newest 46 fit. The inner
        // max avoids dividing by zero before a row is published.
        rows.rowHeight = std::clamp (rows.height / (float) std::max (m, 1), 3.0f, 12.0f);
        rows.visible = std::max (std::min (m, (int) (rows.height / rows.rowHeight)), 0);
        return rows;
    }

    std::vector<std::vector<juce::Point<float>>> bellLineRuns (const RingerDisplay& ringer,
                                                                const RowsLayout& rows,
                                                                float spacing, int bell,
                                                                int firstRow, int endRow)
    {
        std::vector<std::vector<juce::Point<float>>> runs;
        std::vector<juce::Point<float>> run;

        const auto endRun = [&]
        {
            if (run.size() >= 2)
                runs.push_back (run);
            run.clear();
        };

        for (int j = std::max (firstRow, 0); j < std::min (endRow, rows.visible); ++j)
        {
            const int slot = rows.slot (j);
            const int length = std::min ((int) ringer.rowLengths[slot], 8);

            int place = -1;
            // The scan does not stop at a match, so a bell listed twice in a row takes its last
            // place.
            for (int p = 0; p < length; ++p)
                if ((int) ringer.rows[slot][p] == bell)
                    place = p;

            if (place < 0)
            {
                endRun();
                continue;
            }
            run.push_back ({ 16.0f + ((float) place + 0.5f) * spacing, rows.rowCentre (j) });
        }
        // The last run has no gap after it to close it, so it is closed here.
        endRun();
        return runs;
    }

    LineStroke bellLineStroke (int bell, int bellCount) noexcept
    {
        if (bell == 0)
            return { { 9 }, 1.8f };
        // Needs three bells, so with two the second bell's line is drawn thin and faint.
        if (bellCount >= 3 && bell == bellCount - 1)
            return { { 10, 0xD9 }, 1.8f };
        return { { 8, 0x29 }, 1.0f };
    }

    std::optional<juce::Point<float>> placeMarkerCentre (const RingerDisplay& ringer,
                                                         const RowsLayout& rows,
                                                         float spacing) noexcept
    {
        if (rows.visible <= 0 || ringer.on == 0)
            return std::nullopt;
        // A place past the row's end is held to its last place (9 in a row of 6 becomes 5), and a
        // negative place or an empty row gives 0.
        const int c = ringer.place < 0 ? 0 : std::min ((int) ringer.place, std::max ((int) ringer.rowLength - 1, 0));
        return juce::Point<float> { 16.0f + ((float) c + 0.5f) * spacing,
                                    rows.top + ((float) rows.visible - 0.5f) * rows.rowHeight };
    }

    namespace
    {
        struct TextLines
        {
            float y0, h1, h2;
        };

        TextLines textLines (int panelHeight) noexcept
        {
            const int e2 = std::max (panelHeight - 16, 0);
            const int h1 = std::min (e2, 20);
            // At height 300 the lines start at y 214 and 234, each 20 high. At height 50 only 34
            // units remain, so the first keeps 20 and the second gets 14. As h1 is at most the
            // space left, h2 cannot go negative.
            return { (float) (std::max (e2 - 78, 0) + 8), (float) h1,
                     (float) std::min (std::min (e2, 42) - h1, 20) };
        }
    }

    juce::Rectangle<float> towerStatusBox (int panelWidth, int panelHeight) noexcept
    {
        const auto t = textLines (panelHeight);
        return { 16.0f, t.y0, towerPanelInnerWidth (panelWidth), t.h1 };
    }

    juce::Rectangle<float> towerSecondLineBox (int panelWidth, int panelHeight) noexcept
    {
        const auto t = textLines (panelHeight);
        return { 16.0f, t.y0 + t.h1, towerPanelInnerWidth (panelWidth), t.h2 };
    }
}
