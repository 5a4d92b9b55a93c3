#pragma once

#include "engine/TowerDisplay.h"
#include "views/TowerPanelGeometry.h"

#include <juce_graphics/juce_graphics.h>

namespace talv::oska::ui
{
    // The bells' lines through the tower panel's rows, kept as a see-through picture in device
    // pixels and blended over the panel, so the place marker and the bells can repaint on every
    // strike without stroking the lines again. New rows make a new picture. When the rows only
    // moved up by whole rows and those rows are a whole number of device pixels high (once the
    // rows fill the panel at 100 % or 200 %), the picture moves up instead and only its top band
    // (where the oldest row's line now starts) and its bottom band (the new rows) are stroked
    // again: the busiest tower brings a new row several times a second. Message thread only.
    class RowLinesPicture
    {
    public:
        // Draws the lines of `ringer`'s visible rows in a panel `panelWidth` wide.
        void draw (juce::Graphics&, const RingerDisplay& ringer, const RowsLayout& rows, int panelWidth, int bellCount);

        // How often the picture was stroked whole and how often it was moved (for tests).
        int wholePaints() const noexcept { return wholes; }
        int movedPaints() const noexcept { return moves; }

    private:
        int rowsMovedBy (const RingerDisplay& ringer, const RowsLayout& rows, float scale) const noexcept;
        void stroke (juce::Graphics&, const RingerDisplay& ringer, const RowsLayout& rows, int panelWidth, int bellCount,
                     int firstRow, int endRow) const;
        void strokeBand (juce::Rectangle<int> band, const RingerDisplay& ringer, const RowsLayout& rows, int panelWidth,
                         int bellCount, int firstRow, int endRow);

        juce::Image image;
        juce::Rectangle<int> device;
        float shownScale = 0.0f;
        int skin = -1, shownWidth = -1, shownBells = -1;
        juce::String shownKey;
        RowsLayout shownRows;
        uint8_t shownRowsData[64][8] = {};
        uint8_t shownLengths[64] = {};
        int wholes = 0, moves = 0;
    };
}
