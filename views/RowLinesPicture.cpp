#include "views/RowLinesPicture.h"

#include "editor/look/Drawing.h"
#include "editor/look/Skin.h"
#include "views/TowerInk.h"
#include "views/TowerPanelChanges.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace talv::oska::ui
{
    namespace
    {
        // Whether two rows hold the same bells in the same places (entries past bell 7 draw no line).
        bool sameRow (const uint8_t* a, int lengthA, const uint8_t* b, int lengthB) noexcept
        {
            lengthA = std::min (lengthA, 8);
            if (lengthA != std::min (lengthB, 8))
                return false;
            for (int p = 0; p < lengthA; ++p)
                if (a[p] != b[p] && (a[p] < 8 || b[p] < 8))
                    return false;
            return true;
        }
    }

    void RowLinesPicture::draw (juce::Graphics& g, const RingerDisplay& ringer, const RowsLayout& rows, int panelWidth, int bellCount)
    {
        const float scale = g.getInternalContext().getPhysicalPixelScaleFactor();
        const auto area = rowLinesBox (panelWidth, rows);
        if (area.isEmpty())
            return;
        const auto pixels = (area.toFloat() * scale).getSmallestIntegerContainer();
        const auto key = juce::String (bellCount) + rowLinesKey (ringer, rows);

        const bool sameFrame = image.isValid() && pixels == device && scale == shownScale && skin == currentSkin()
                            && panelWidth == shownWidth && bellCount == shownBells;
        if (! sameFrame || key != shownKey)
        {
            const int moved = sameFrame ? rowsMovedBy (ringer, rows, scale) : 0;
            if (moved > 0)
            {
                // Up by the moved rows' height; the old bottom rows come up with it.
                const int shift = juce::roundToInt ((float) moved * rows.rowHeight * scale);
                {
                    const juce::Image::BitmapData data (image, juce::Image::BitmapData::readWrite);
                    for (int y = 0; y + shift < data.height; ++y)
                        std::memcpy (data.getLinePointer (y), data.getLinePointer (y + shift), (size_t) data.width * (size_t) data.pixelStride);
                }

                // Picture rows (device pixels from its top) of a height in the panel.
                const auto pictureY = [&] (float panelY) { return panelY * scale - (float) device.getY(); };
                const int h = image.getHeight();

                // The top band: the oldest row's line now starts there, where it went on up before.
                const int topEnd = std::clamp ((int) std::ceil (pictureY (rows.rowCentre (1))), 0, h);
                strokeBand ({ 0, 0, image.getWidth(), topEnd }, ringer, rows, panelWidth, bellCount, 0, 4);

                // The bottom band: the row that ended the lines goes on into the new rows.
                const int last = rows.visible - moved - 1;
                const int bottomStart = std::clamp ((int) std::floor (pictureY (rows.rowCentre (last - 1))), 0, h);
                strokeBand ({ 0, bottomStart, image.getWidth(), h - bottomStart }, ringer, rows, panelWidth, bellCount,
                            last - 3, rows.visible);
                ++moves;
            }
            else
            {
                if (! image.isValid() || image.getWidth() != pixels.getWidth() || image.getHeight() != pixels.getHeight())
                    image = juce::Image (juce::Image::ARGB, pixels.getWidth(), pixels.getHeight(), true, juce::SoftwareImageType());
                else
                    image.clear (image.getBounds());
                device = pixels;
                juce::Graphics ig (image);
                ig.addTransform (juce::AffineTransform::scale (scale).translated ((float) -device.getX(), (float) -device.getY()));
                stroke (ig, ringer, rows, panelWidth, bellCount, 0, rows.visible);
                ++wholes;
            }

            shownScale = scale;
            skin = currentSkin();
            shownWidth = panelWidth;
            shownBells = bellCount;
            shownKey = key;
            shownRows = rows;
            std::memcpy (shownRowsData, ringer.rows, sizeof (shownRowsData));
            std::memcpy (shownLengths, ringer.rowLengths, sizeof (shownLengths));
        }

        // Copied back on the device's pixel grid, without resampling.
        const juce::Graphics::ScopedSaveState state (g);
        g.setImageResamplingQuality (juce::Graphics::lowResamplingQuality);
        g.drawImageTransformed (image, juce::AffineTransform::translation ((float) device.getX(), (float) device.getY()).scaled (1.0f / scale));
    }

    // By how many rows the lines moved up since the picture was drawn, when the picture can move
    // with them: as many rows on screen at the same height, whole device pixels per row, at least
    // six rows that stay, and those rows the same as the ones drawn. 0 when it cannot.
    int RowLinesPicture::rowsMovedBy (const RingerDisplay& ringer, const RowsLayout& rows, float scale) const noexcept
    {
        if (rows.visible != shownRows.visible || rows.rowHeight != shownRows.rowHeight || rows.visible < 12)
            return 0;
        const int64_t moved = (int64_t) rows.rowCount - (int64_t) shownRows.rowCount;
        if (moved < 1 || moved > rows.visible - 6)
            return 0;
        const float shift = (float) moved * rows.rowHeight * scale;
        if (std::abs (shift - std::round (shift)) > 0.001f)
            return 0;

        for (int j = 0; j + (int) moved < rows.visible; ++j)
        {
            const int now = rows.slot (j), before = shownRows.slot (j + (int) moved);
            if (! sameRow (ringer.rows[now], ringer.rowLengths[now], shownRowsData[before], shownLengths[before]))
                return 0;
        }
        return (int) moved;
    }

    void RowLinesPicture::stroke (juce::Graphics& g, const RingerDisplay& ringer, const RowsLayout& rows, int panelWidth,
                                  int bellCount, int firstRow, int endRow) const
    {
        const float spacing = bellSpacing (panelWidth, bellCount);
        // The treble last, on top of the others.
        for (int b = bellCount - 1; b >= 0; --b)
        {
            juce::Path path;
            for (const auto& run : bellLineRuns (ringer, rows, spacing, b, firstRow, endRow))
            {
                path.startNewSubPath (run.front());
                for (size_t k = 1; k < run.size(); ++k)
                    path.lineTo (run[k]);
            }
            if (path.isEmpty())
                continue;

            const auto line = bellLineStroke (b, bellCount);
            g.setColour (inkColour (line.ink));
            g.strokePath (path, juce::PathStrokeType (line.width, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
        }
    }

    // Clears a band of the picture and strokes there the lines of the given rows: two rows past
    // the band on each side, so the lines cut there end well outside it and draw inside it what
    // the whole lines draw.
    void RowLinesPicture::strokeBand (juce::Rectangle<int> band, const RingerDisplay& ringer, const RowsLayout& rows,
                                      int panelWidth, int bellCount, int firstRow, int endRow)
    {
        if (band.isEmpty())
            return;
        image.clear (band);
        juce::Graphics ig (image);
        ig.reduceClipRegion (band);
        ig.addTransform (juce::AffineTransform::scale (shownScale).translated ((float) -device.getX(), (float) -device.getY()));
        stroke (ig, ringer, rows, panelWidth, bellCount, firstRow, endRow);
    }
}
