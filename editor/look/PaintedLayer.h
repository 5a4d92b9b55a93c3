#pragma once

#include <juce_graphics/juce_graphics.h>

#include <functional>

namespace talv::oska
{
    // What a page paints the same way on every repaint (its backdrop and its panel frames), kept
    // as one opaque picture in device pixels and copied instead of painted again. The picture is
    // painted afresh when the device size of the area, the skin or the key changes. Translucent
    // frames over the backdrop cost a blend per pixel on every repaint; a copy costs far less.
    // Message thread only; one per page.
    class PaintedLayer
    {
    public:
        // Draws the layer over `area` (in the graphics context's coordinates): `paintLayer` paints it
        // (over the area, in the same coordinates) whenever the picture has to be made again.
        void draw (juce::Graphics& g, juce::Rectangle<int> area, const juce::String& key,
                   const std::function<void (juce::Graphics&)>& paintLayer);

        // Forgets the picture (the next draw paints it again).
        void clear();

        // How many times the picture was painted (for tests).
        int paintCount() const noexcept { return paints; }

    private:
        juce::Image image;
        juce::Rectangle<int> shownArea;
        float shownScale = 0.0f;
        int skin = -1;
        juce::String shownKey;
        int paints = 0;
    };
}
