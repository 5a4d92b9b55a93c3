#pragma once

#include "engine/TowerDisplay.h"

#include <juce_graphics/juce_graphics.h>

#include <optional>
#include <vector>

// Where the tower panel draws and what it hits: the ringer tabs, the bells, the rows of the
// selected ringer with each bell's line through them, the place marker and the two text lines.
// Pure functions of the panel's size and a copy of the tower display block; colours are given
// as palette indices (0..10) with an optional alpha that replaces the colour's own.
namespace talv::oska::ui
{
    // Everything left and right of the 16-unit margins: max(w - 32, 0).
    float towerPanelInnerWidth (int panelWidth) noexcept;

    // Ringer tab i (0..3): (w - 112 + 26 i, 8, 24, 20).
    juce::Rectangle<int> ringerTabBox (int panelWidth, int tab) noexcept;

    // The tab a press at (x, y) selects, -1 for none.
    int ringerTabAt (int panelWidth, juce::Point<int> position) noexcept;

    // How a tab's letter is inked: the accent for the selected tab, the plain text colour for a
    // ringer that is on, a dimmed label colour for one that is off.
    enum class TabInk { accent, plain, dimmed };
    TabInk ringerTabInk (bool selected, bool ringerOn) noexcept;

    // A palette colour with, when alpha >= 0, that alpha in place of its own.
    struct Ink
    {
        int colour = 0;
        int alpha = -1;

        bool operator== (const Ink& o) const noexcept { return colour == o.colour && alpha == o.alpha; }
    };

    // The tab's fill: accent at 0x33 when selected, else colour 3 at 0x99.
    Ink ringerTabFill (bool selected) noexcept;

    // The rectangle of the two-line hint shown while no bell rings.
    juce::Rectangle<float> towerHintBox (int panelWidth, int panelHeight) noexcept;

    // Bell i of n: its circle and the box of its note name beneath.
    struct BellSpot
    {
        juce::Rectangle<float> circle;
        juce::Rectangle<float> nameBox;
    };

    // The bells' spacing W / n (0 when there are no bells).
    float bellSpacing (int panelWidth, int bellCount) noexcept;

    BellSpot bellSpot (int panelWidth, int bellCount, int bell) noexcept;

    // A bell's look: its fill and number (lit for the bell the selected ringer struck last while
    // it is on) and its outline (accent for the treble, colour 10 for the tenor, else colour 7).
    struct BellInks
    {
        Ink fill, number, outline;
    };
    BellInks bellInks (int bell, int bellCount, bool struckLast) noexcept;

    // True for the bell the ringer struck last while the ringer is on.
    bool bellStruckLast (const RingerDisplay& ringer, int bell) noexcept;

    // The rows area of the selected ringer.
    struct RowsLayout
    {
        float top = 0.0f;        // T
        float height = 0.0f;     // A
        float rowHeight = 3.0f;  // r, 3..12
        int visible = 0;         // v; 0 when no row fits or none was published
        int rowCount = 0;        // rows published

        // Ring slot of visible row j (0 the oldest, at the top).
        int slot (int row) const noexcept;

        // The vertical centre of visible row j.
        float rowCentre (int row) const noexcept;
    };
    RowsLayout towerRowsLayout (int panelHeight, int rowCount) noexcept;

    // The line of bell b down the visible rows (or rows firstRow .. endRow - 1 of them): runs of
    // points, one run per stretch of rows that hold the bell (a row without it, or an empty row,
    // ends a run). A lone point draws no line and is left out, so every run has two points or
    // more. Row lengths are read no further than 8 places.
    std::vector<std::vector<juce::Point<float>>> bellLineRuns (const RingerDisplay& ringer,
                                                                const RowsLayout& rows,
                                                                float spacing, int bell,
                                                                int firstRow = 0, int endRow = 64);

    // How bell b's line is stroked.
    struct LineStroke
    {
        Ink ink;
        float width = 1.0f;
    };
    LineStroke bellLineStroke (int bell, int bellCount) noexcept;

    // The centre of the place marker (7 x 7), none when no row is shown or the ringer is off.
    std::optional<juce::Point<float>> placeMarkerCentre (const RingerDisplay& ringer,
                                                         const RowsLayout& rows,
                                                         float spacing) noexcept;

    // The two text lines under the rows.
    juce::Rectangle<float> towerStatusBox (int panelWidth, int panelHeight) noexcept;
    juce::Rectangle<float> towerSecondLineBox (int panelWidth, int panelHeight) noexcept;
}
