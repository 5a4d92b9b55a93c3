#pragma once

#include "engine/TowerDisplay.h"
#include "views/TowerPanelGeometry.h"

#include <juce_graphics/juce_graphics.h>

// Which parts of the tower panel two copies of the display block draw differently, so the panel
// repaints only those: the busiest tower changes its bells and place marker on every tick and
// its rows only once a row, and a whole repaint of a see-through panel repaints the page behind.
namespace talv::oska::ui
{
    // Everything the bells' lines through the visible rows are drawn from, as text: the rows on
    // screen, their height and, for each, its bells in place order. Two copies draw the same
    // lines when their keys are equal (a ring moved on by a row of the same bells draws the same).
    juce::String rowLinesKey (const RingerDisplay& ringer, const RowsLayout& rows);

    // The area the bells' lines through the rows can touch (their strokes included).
    juce::Rectangle<int> rowLinesBox (int panelWidth, const RowsLayout& rows) noexcept;

    // What the panel shows of one copy: the block, the ringer tab selected and whether the second
    // line is in the accent colour.
    struct TowerPanelShown
    {
        const TowerDisplay& display;
        int selected = 0;
        bool accent = false;
    };

    // The areas of a panel of the given size to repaint when `after` replaces `before` (both with
    // the same tab selected): the whole panel when the number of bells changes (the hint, every
    // bell's place and spacing), else each changed tab, bell (circle and note name), the rows
    // (any visible row, or their count on screen) or only the place marker's old and new spot,
    // and each text line whose words or colour changed. Empty when nothing drawn changed. Each
    // area is widened by two units for antialiased edges and kept inside the panel.
    juce::RectangleList<int> towerPanelChanges (const TowerPanelShown& before, const TowerPanelShown& after,
                                                int panelWidth, int panelHeight);
}
