#include "ui/Pictures.h"
#include "editor/look/Skin.h"
#include "views/RowLinesPicture.h"

#include <gtest/gtest.h>

// The bells' lines kept as a picture that moves up with the rows: after any number of new rows, at
// any size, it must look like the lines stroked afresh, and it moves only when a row is a whole
// number of device pixels high.

using namespace talv::oska::ui;

namespace
{
    // Six bells hunting: each new row swaps the pairs 1-2, 3-4, 5-6, then 2-3, 4-5, and so on.
    struct Ring
    {
        RingerDisplay ringer;
        uint8_t row[6] = { 0, 1, 2, 3, 4, 5 };

        void ringRow()
        {
            const int first = ringer.rowCount % 2;
            for (int p = first; p + 1 < 6; p += 2)
                std::swap (row[p], row[p + 1]);
            const int slot = ringer.rowCount % 64;
            for (int p = 0; p < 8; ++p)
                ringer.rows[slot][p] = p < 6 ? row[p] : 255;
            ringer.rowLengths[slot] = 6;
            ++ringer.rowCount;
        }
    };

    constexpr int panelWidth = 572, panelHeight = 300;

    juce::Image render (RowLinesPicture& picture, const RingerDisplay& ringer, float scale)
    {
        juce::Image image (juce::Image::ARGB, juce::roundToInt (panelWidth * scale), juce::roundToInt (panelHeight * scale), true,
                           juce::SoftwareImageType());
        juce::Graphics g (image);
        g.addTransform (juce::AffineTransform::scale (scale));
        picture.draw (g, ringer, towerRowsLayout (panelHeight, ringer.rowCount), panelWidth, 6);
        return image;
    }
}

TEST (RowLinesPicture, MovedUpWithTheRowsItLooksStrokedAfresh)
{
    for (const int skin : { 0, 1 })
        for (const float scale : { 1.0f, 1.75f, 2.0f })
        {
            SCOPED_TRACE (juce::String (skin) + " at " + juce::String (scale));
            talv::oska::setCurrentSkin (skin);
            Ring ring;
            for (int i = 0; i < 70; ++i)
                ring.ringRow();

            RowLinesPicture kept;
            render (kept, ring.ringer, scale);
            // One, two and three new rows between paints, and a paint with none.
            for (const int newRows : { 1, 1, 2, 0, 3, 1, 5, 1 })
            {
                for (int i = 0; i < newRows; ++i)
                    ring.ringRow();
                RowLinesPicture fresh;
                EXPECT_EQ (pictures::differingPixels (render (kept, ring.ringer, scale), render (fresh, ring.ringer, scale), 2), 0)
                    << newRows << " new rows at row " << ring.ringer.rowCount;
            }

            // Rows 3 units high move as whole pixels at 100 % and 200 %, not at 175 %.
            if (scale == 1.75f)
                EXPECT_EQ (kept.movedPaints(), 0);
            else
                EXPECT_EQ (kept.movedPaints(), 7);
        }
    talv::oska::setCurrentSkin (1);
}

// A ring that does not follow on from the picture (another ringer's rows, a restart) is stroked whole.
TEST (RowLinesPicture, RowsThatDoNotFollowOnAreStrokedWhole)
{
    Ring ring;
    for (int i = 0; i < 70; ++i)
        ring.ringRow();
    RowLinesPicture kept;
    render (kept, ring.ringer, 1.0f);

    auto other = ring.ringer;
    other.rowCount += 1;
    std::swap (other.rows[(other.rowCount - 10) % 64][0], other.rows[(other.rowCount - 10) % 64][1]);
    RowLinesPicture fresh;
    EXPECT_EQ (pictures::differingPixels (render (kept, other, 1.0f), render (fresh, other, 1.0f), 2), 0);
    EXPECT_EQ (kept.movedPaints(), 0);
    EXPECT_EQ (kept.wholePaints(), 2);
}
