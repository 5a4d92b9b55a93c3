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

        // One picture pixel for each device pixel: the picture covers the area widened to whole
        // device pixels (a component's origin lies on the device grid, an area inside it at 175 %
        // may not), is painted at the device scale and copied back at its inverse. The copy asks
        // for no resampling, so a translation off by a rounding error is still a plain copy.
        const float scale = g.getInternalContext().getPhysicalPixelScaleFactor();
        const auto device = (area.toFloat() * scale).getSmallestIntegerContainer();
        const int width = juce::jmax (1, device.getWidth());
        const int height = juce::jmax (1, device.getHeight());

        if (image.isNull() || image.getWidth() != width || image.getHeight() != height
            || shownArea != area || shownScale != scale || skin != currentSkin() || shownKey != key)
        {
            if (image.isNull() || image.getWidth() != width || image.getHeight() != height)
                image = juce::Image (opaque ? juce::Image::RGB : juce::Image::ARGB, width, height, true, juce::SoftwareImageType());
            else if (! opaque)
                image.clear (image.getBounds());
            shownArea = area;
            shownScale = scale;
            skin = currentSkin();
            shownKey = key;
            ++paints;

            juce::Graphics ig (image);
            ig.addTransform (juce::AffineTransform::scale (scale).translated ((float) -device.getX(), (float) -device.getY()));
            paintLayer (ig);
        }

        const juce::Graphics::ScopedSaveState state (g);
        g.setImageResamplingQuality (juce::Graphics::lowResamplingQuality);
        g.drawImageTransformed (image, juce::AffineTransform::translation ((float) device.getX(), (float) device.getY()).scaled (1.0f / scale));
    }

    void PaintedLayer::clear()
    {
        image = {};
        shownKey.clear();
        skin = -1;
    }
}
