#pragma once

#include <juce_graphics/juce_graphics.h>

#include <functional>

namespace talv::oska
{
    // What a page paints the same way on every repaint (its backdrop and its panel frames), kept
    // as one opaque picture in device pixels and copied instead of painted again. The picture is
    // painted afresh when the device size of the area, the skin or the key changes. Translucent
    // frames over the backdrop cost a blend per pixel on every repaint; a copy costs far less.
    // A see-through layer (lines that change now and then under parts that change on every tick)
    // keeps its picture with its alpha and blends it over what lies beneath. Message thread only.
    class PaintedLayer
    {
    public:
        explicit PaintedLayer (bool opaqueLayer = true) : opaque (opaqueLayer) {}

        // Draws the layer over `area` (in the graphics context's coordinates): `paintLayer` paints it
        // (over the area, in the same coordinates) whenever the picture has to be made again.
        void draw (juce::Graphics& g, juce::Rectangle<int> area, const juce::String& key,
                   const std::function<void (juce::Graphics&)>& paintLayer);

        // Forgets the picture (the next draw paints it again).
        void clear();

        // How many times the picture was painted (for tests).
        int paintCount() const noexcept { return paints; }

    private:
        bool opaque = true;
        juce::Image image;
        juce::Rectangle<int> shownArea;
        float shownScale = 0.0f;
        int skin = -1;
        juce::String shownKey;
        int paints = 0;
    };
}
