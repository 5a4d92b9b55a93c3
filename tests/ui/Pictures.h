#pragma once

#include <juce_gui_basics/juce_gui_basics.h>
#include <gtest/gtest.h>

#include <cstdlib>

// Helpers shared by the picture tests: render a component at a scale, save the picture as a PNG
// into the build's picture folder (for a person to look at), and probe its pixels.
namespace pictures
{
    // The editor (or any 1000 x 640 design) at a scale, drawn at that size.
    inline juce::Image render (juce::Component& editor, float scale)
    {
        editor.setSize (juce::roundToInt (1000 * scale), juce::roundToInt (640 * scale));
        return editor.createComponentSnapshot (editor.getLocalBounds(), true, 1.0f);
    }

    // Writes name.png into TALV_OSKA_PICTURE_DIR, replacing an older one.
    inline void save (const juce::Image& image, const juce::String& name)
    {
        const auto folder = juce::File (TALV_OSKA_PICTURE_DIR);
        folder.createDirectory();
        const auto file = folder.getChildFile (name + ".png");
        file.deleteFile();
        juce::FileOutputStream out (file);
        ASSERT_TRUE (out.openedOk());
        juce::PNGImageFormat png;
        ASSERT_TRUE (png.writeImageToStream (image, out));
    }

    // The pixel at a design point (x, y) of a picture drawn at a scale, rounded to the nearest.
    inline juce::Colour at (const juce::Image& image, float scale, float x, float y)
    {
        return image.getPixelAt (juce::roundToInt (x * scale), juce::roundToInt (y * scale));
    }

    // Sum of the red, green and blue differences.
    inline int distance (juce::Colour a, juce::Colour b)
    {
        return std::abs (a.getRed() - b.getRed()) + std::abs (a.getGreen() - b.getGreen()) + std::abs (a.getBlue() - b.getBlue());
    }
}
