#include "editor/look/Drawing.h"
#include "editor/look/PaintedLayer.h"
#include "editor/look/Skin.h"

#include <gtest/gtest.h>

using namespace talv::oska;

namespace
{
    // A backdrop with two translucent panels, as a page paints it, at a scale.
    void paintPage (juce::Graphics& g)
    {
        drawBackdrop (g, { 0, 0, 200, 128 });
        drawPanel (g, { 8.0f, 10.0f, 120.0f, 60.0f }, 4.0f, "01  PANEL");
        drawPanel (g, { 130.0f, 10.0f, 62.0f, 110.0f }, 4.0f, {});
    }

    juce::Image render (float scale, const std::function<void (juce::Graphics&)>& paint)
    {
        juce::Image image (juce::Image::ARGB, juce::roundToInt (200 * scale), juce::roundToInt (128 * scale), true, juce::SoftwareImageType());
        juce::Graphics g (image);
        g.addTransform (juce::AffineTransform::scale (scale));
        paint (g);
        return image;
    }

    int largestDifference (const juce::Image& a, const juce::Image& b)
    {
        int worst = 0;
        for (int y = 0; y < a.getHeight(); ++y)
            for (int x = 0; x < a.getWidth(); ++x)
            {
                const auto p = a.getPixelAt (x, y), q = b.getPixelAt (x, y);
                worst = std::max ({ worst, std::abs (p.getRed() - q.getRed()), std::abs (p.getGreen() - q.getGreen()),
                                    std::abs (p.getBlue() - q.getBlue()) });
            }
        return worst;
    }
}

// The kept picture must look like the page painted directly, at every size the editor offers
// (a picture off by a pixel or scaled twice would show at once), in both skins.
TEST (PaintedLayer, LooksLikeThePagePaintedDirectly)
{
    for (const int skin : { 0, 1 })
        for (const float scale : { 0.7f, 1.0f, 1.15f, 1.75f })
        {
            SCOPED_TRACE (juce::String (skin) + " at " + juce::String (scale));
            setCurrentSkin (skin);
            PaintedLayer layer;
            const auto direct = render (scale, paintPage);
            const auto kept = render (scale, [&layer] (juce::Graphics& g) { layer.draw (g, { 0, 0, 200, 128 }, {}, paintPage); });
            EXPECT_LE (largestDifference (direct, kept), 2);
        }
    setCurrentSkin (1);
}

// Painted once and copied after; painted again for a new size, skin or key, never otherwise.
TEST (PaintedLayer, PaintsAgainOnlyWhenSizeSkinOrKeyChange)
{
    setCurrentSkin (1);
    PaintedLayer layer;
    int paints = 0;
    auto draw = [&] (float scale, const juce::String& key)
    {
        render (scale, [&] (juce::Graphics& g) { layer.draw (g, { 0, 0, 200, 128 }, key, [&paints] (juce::Graphics& lg) { ++paints; paintPage (lg); }); });
    };

    const struct { float scale; int skin; const char* key; int paintsAfter; } steps[] {
        { 1.0f, 1, "0", 1 }, { 1.0f, 1, "0", 1 }, { 1.0f, 1, "0", 1 },   // copied
        { 1.75f, 1, "0", 2 }, { 1.75f, 1, "0", 2 },                       // a new size
        { 1.75f, 0, "0", 3 }, { 1.75f, 0, "0", 3 },                       // a new skin
        { 1.75f, 0, "2", 4 }, { 1.75f, 0, "2", 4 },                       // a new key (sub-page)
        { 1.0f, 1, "0", 5 },                                              // back: painted again
    };
    for (const auto& s : steps)
    {
        setCurrentSkin (s.skin);
        draw (s.scale, s.key);
        EXPECT_EQ (paints, s.paintsAfter) << s.scale << " " << s.skin << " " << s.key;
        EXPECT_EQ (layer.paintCount(), s.paintsAfter);
    }
    layer.clear();
    draw (1.0f, "0");
    EXPECT_EQ (paints, 6);
    setCurrentSkin (1);
}

// A see-through picture of lines blended over the page looks like the lines drawn over it, and
// one painted again for a new key keeps nothing of the old lines.
TEST (PaintedLayer, SeeThroughPictureBlendsAndForgetsOldLines)
{
    setCurrentSkin (0);
    const auto lines = [] (float x)
    {
        return [x] (juce::Graphics& g)
        {
            juce::Path path;
            path.startNewSubPath (x, 20.0f);
            path.lineTo (x + 60.0f, 100.0f);
            path.lineTo (x + 10.0f, 120.0f);
            g.setColour (juce::Colours::orange.withAlpha ((juce::uint8) 0x29));
            g.strokePath (path, juce::PathStrokeType (1.8f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
        };
    };

    for (const float scale : { 1.0f, 1.75f })
    {
        SCOPED_TRACE (scale);
        PaintedLayer layer (false);
        const juce::Rectangle<int> area (10, 10, 150, 115);
        for (const float x : { 20.0f, 70.0f })
        {
            const auto direct = render (scale, [&] (juce::Graphics& g) { paintPage (g); lines (x) (g); });
            const auto kept = render (scale, [&] (juce::Graphics& g)
            {
                paintPage (g);
                layer.draw (g, area, juce::String (x), lines (x));
            });
            EXPECT_LE (largestDifference (direct, kept), 2) << x;
        }
    }
    setCurrentSkin (1);
}
