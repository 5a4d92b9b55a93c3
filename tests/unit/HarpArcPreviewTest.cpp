/*
 * Checks the geometry of the arc preview and what it repaints. The first test draws the curves
 * into an image and looks for ink outside the preview's area, then maps phases to play head
 * columns and samples the shapes. The second changes one shown state into another and compares the
 * region reported for repainting with the expected one. The two belong together: a repaint limited
 * to the area is enough only if the curve never draws beyond it.
 */
#include "views/HarpArcPreview.h"
#include "views/HarpLayout.h"

#include "support/SameRegion.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using namespace talv::morvatek::ui;

// The preview's area holds every pixel its curve touches (each shape at the deepest and at no
// depth, at 100 % and 175 %), and its play head runs across the well.
TEST (HarpArcPreview, TheAreaHoldsEveryCurveAndThePlayHeadCrossesTheWell)
{
    const auto arc = harpAreas().arc;   // 560, 340, 416 x 214
    const auto area = arcPreviewArea (arc);
    EXPECT_EQ (arcPreviewWell (arc), juce::Rectangle<float> (576.0f, 432.0f, 384.0f, 56.0f));
    EXPECT_TRUE (arc.contains (area));

    for (const int shape : { 0, 1, 2, 3 })
        for (const float depth : { 0.0f, 1.0f })
            for (const float scale : { 1.0f, 1.75f })
            {
                SCOPED_TRACE (testing::Message() << "shape " << shape << " depth " << depth << " at " << scale);
                // The image starts out transparent, so any pixel with alpha is ink from the curve.
                // It is larger than the arc panel, whose right edge is 976 and bottom edge 554, so
                // ink that strays past the panel's edges still shows.
                juce::Image image (juce::Image::ARGB, juce::roundToInt (1000 * scale), juce::roundToInt (640 * scale), true,
                                   juce::SoftwareImageType());
                {
                    // The inner block ends the Graphics before the pixels are read, so the drawing
                    // is finished by then.
                    juce::Graphics g (image);
                    g.addTransform (juce::AffineTransform::scale (scale));
                    g.setColour (juce::Colours::white);
                    g.strokePath (arcPreviewCurve (arc, shape, depth), juce::PathStrokeType (1.5f));
                }
                // Rounded outwards, because at 175 % an edge of the area can fall inside a pixel,
                // and that pixel still belongs to it.
                const auto pixels = (area.toFloat() * scale).getSmallestIntegerContainer();
                int inked = 0, outside = 0;
                for (int y = 0; y < image.getHeight(); ++y)
                    for (int x = 0; x < image.getWidth(); ++x)
                        if (image.getPixelAt (x, y).getAlpha() != 0)
                        {
                            ++inked;
                            outside += pixels.contains (x, y) ? 0 : 1;
                        }
                // Guards against a pass with nothing drawn: a curve across the 384 wide well
                // leaves more than 300 pixels even at 100 %.
                EXPECT_GT (inked, 300);
                EXPECT_EQ (outside, 0);
            }

    // The column is the well's left edge plus phase times width, rounded down: 576 + 0.999 * 384 =
    // 959.6 gives 959, the last column of the well. A negative or NaN phase gives -1, which stands
    // for no play head.
    EXPECT_EQ (arcPlayheadX (arc, 0.0f), 576);
    EXPECT_EQ (arcPlayheadX (arc, 0.5f), 768);
    EXPECT_EQ (arcPlayheadX (arc, 0.999f), 959);
    EXPECT_EQ (arcPlayheadX (arc, -1.0f), -1);
    EXPECT_EQ (arcPlayheadX (arc, std::nanf ("")), -1);
    EXPECT_FLOAT_EQ (arcShapeAt (0, 0.5f), 1.0f);    // a swell peaks halfway
    EXPECT_FLOAT_EQ (arcShapeAt (1, 0.9f), 1.0f);    // a rise peaks late
    EXPECT_FLOAT_EQ (arcShapeAt (2, 0.1f), 1.0f);    // a fall peaks early
    EXPECT_NEAR (arcShapeAt (3, 0.25f), 1.0f, 1e-6); // twice
}

// What repaints for which change between two refreshes.
TEST (HarpArcPreview, AMovingPlayHeadRepaintsItsTwoColumnsAndAnythingElseThePreview)
{
    const auto arc = harpAreas().arc;
    const auto whole = arcPreviewArea (arc);
    // One pixel more than the play head and the well on every side: the well runs from y 432 for
    // 56 pixels, so the column runs from 431 for 58.
    auto column = [] (int x) { return juce::Rectangle<int> (x - 1, 431, 3, 58); };

    ArcPreviewShown playing;
    playing.on = true;
    playing.depth = 0.7f;
    playing.shape = 0;
    playing.bars = 4;
    playing.playheadX = 700;

    struct Case
    {
        const char* what;
        std::function<void (ArcPreviewShown&)> change;
        std::vector<juce::Rectangle<int>> areas;
    };

    // A move needs the old column to wipe the line and the new one to draw it; -1 adds no column.
    // Once the curve itself changes, the whole area covers any move made at the same time.
    const Case cases[] = {
        { "nothing", [] (auto&) {}, {} },
        { "the play head moves", [] (auto& a) { a.playheadX = 703; }, { column (700), column (703) } },
        { "the play head wraps", [] (auto& a) { a.playheadX = 576; }, { column (700), column (576) } },
        { "the play head goes", [] (auto& a) { a.playheadX = -1; }, { column (700) } },
        { "the depth", [] (auto& a) { a.depth = 0.3f; a.playheadX = 703; }, { whole } },
        { "the shape", [] (auto& a) { a.shape = 2; }, { whole } },
        { "the bars", [] (auto& a) { a.bars = 8; }, { whole } },
        { "ARC off", [] (auto& a) { a.on = false; a.playheadX = -1; }, { whole } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        auto after = playing;
        c.change (after);
        juce::RectangleList<int> expected;
        for (const auto& r : c.areas)
            expected.add (r);
        // Compared as regions, since the same area can be cut up differently: the columns at 700
        // and 703 cover x 699 to 701 and 702 to 704, which touch and could be one rectangle or
        // two.
        const auto areas = arcPreviewChanges (playing, after, arc);
        EXPECT_TRUE (sameRegion (areas, expected)) << areas.getBounds().toString() << " against " << expected.getBounds().toString();
    }

    // The other way round: a play head that comes.
    auto still = playing;
    still.playheadX = -1;
    EXPECT_TRUE (sameRegion (arcPreviewChanges (still, playing, arc), column (700)));
}
