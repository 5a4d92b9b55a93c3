#include "editor/look/PaintedLayer.h"
#include "editor/look/Skin.h"

#include <cmath>

namespace talv::oska
{
    void PaintedLayer::draw (juce::Graphics& g, juce::Rectangle<int> area, const juce::String& key,
                             const std::function<void (juce::Graphics&)>& paintLayer)
    {
        if (area.isEmpty())
            return;

        // One picture pixel for each device pixel: painted at the device scale and copied back
        // at its inverse, which the renderer draws as a plain copy.
        const float scale = g.getInternalContext().getPhysicalPixelScaleFactor();
        const int width = juce::jmax (1, (int) std::ceil ((float) area.getWidth() * scale - 0.001f));
        const int height = juce::jmax (1, (int) std::ceil ((float) area.getHeight() * scale - 0.001f));

        if (image.isNull() || image.getWidth() != width || image.getHeight() != height
            || shownArea != area || shownScale != scale || skin != currentSkin() || shownKey != key)
        {
            if (image.isNull() || image.getWidth() != width || image.getHeight() != height)
                image = juce::Image (juce::Image::RGB, width, height, true, juce::SoftwareImageType());
            shownArea = area;
            shownScale = scale;
            skin = currentSkin();
            shownKey = key;
            ++paints;

            juce::Graphics ig (image);
            ig.addTransform (juce::AffineTransform::translation ((float) -area.getX(), (float) -area.getY()).scaled (scale));
            paintLayer (ig);
        }

        g.drawImageTransformed (image, juce::AffineTransform::scale (1.0f / scale).translated ((float) area.getX(), (float) area.getY()));
    }

    void PaintedLayer::clear()
    {
        image = {};
        shownKey.clear();
        skin = -1;
    }
}
