#pragma once

#include <juce_gui_basics/juce_gui_basics.h>
#include <gtest/gtest.h>

#include <algorithm>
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

    // Writes name.png into TALV_OSKA_PICTURE_DIR, replacing an older one. The picture is written
    // beside it and moved over it, so the same test running in two processes at once leaves one
    // whole picture, not two written into one file.
    inline void save (const juce::Image& image, const juce::String& name)
    {
        const auto folder = juce::File (TALV_OSKA_PICTURE_DIR);
        folder.createDirectory();
        juce::TemporaryFile file (folder.getChildFile (name + ".png"));
        {
            juce::FileOutputStream out (file.getFile());
            ASSERT_TRUE (out.openedOk());
            juce::PNGImageFormat png;
            ASSERT_TRUE (png.writeImageToStream (image, out));
        }
        ASSERT_TRUE (file.overwriteTargetFileWithTemporary());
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

    // A component (with its children) painted whole at a scale onto a clear see-through picture.
    inline juce::Image paintWhole (juce::Component& component, float scale)
    {
        juce::Image image (juce::Image::ARGB, juce::roundToInt ((float) component.getWidth() * scale),
                           juce::roundToInt ((float) component.getHeight() * scale), true, juce::SoftwareImageType());
        juce::Graphics g (image);
        g.addTransform (juce::AffineTransform::scale (scale));
        component.paintEntireComponent (g, true);
        return image;
    }

    // What a window shows after repainting only `areas` (in the component's units) of a picture
    // painted whole before: each area rounded outward to pixels and cleared, then the component
    // painted again within them.
    inline void repaintAreas (juce::Image& image, juce::Component& component, float scale, const juce::RectangleList<int>& areas)
    {
        juce::RectangleList<int> pixels;
        for (const auto& area : areas)
            pixels.add ((area.toFloat() * scale).getSmallestIntegerContainer());
        for (const auto& area : pixels)
            image.clear (area);

        juce::Graphics g (image);
        g.reduceClipRegion (pixels);
        g.addTransform (juce::AffineTransform::scale (scale));
        component.paintEntireComponent (g, true);
    }

    // How many pixels of two pictures differ by more than `tolerance` in any channel, alpha
    // included, as stored (premultiplied: a nearly clear pixel's colour counts for little), or
    // every pixel when their sizes differ.
    inline int differingPixels (const juce::Image& a, const juce::Image& b, int tolerance = 0)
    {
        if (a.getBounds() != b.getBounds())
            return std::max (a.getWidth() * a.getHeight(), b.getWidth() * b.getHeight());

        const juce::Image::BitmapData da (a, juce::Image::BitmapData::readOnly), db (b, juce::Image::BitmapData::readOnly);
        int n = 0;
        for (int y = 0; y < a.getHeight(); ++y)
            for (int x = 0; x < a.getWidth(); ++x)
            {
                const auto ca = da.getPixelColour (x, y).getPixelARGB(), cb = db.getPixelColour (x, y).getPixelARGB();
                const int most = std::max ({ std::abs (ca.getAlpha() - cb.getAlpha()), std::abs (ca.getRed() - cb.getRed()),
                                             std::abs (ca.getGreen() - cb.getGreen()), std::abs (ca.getBlue() - cb.getBlue()) });
                n += most > tolerance ? 1 : 0;
            }
        return n;
    }

    // Brings a kept picture up to date as a window would (painted whole the first time, then only
    // `areas`) and counts its pixels that differ from the component painted whole now.
    inline int stalePixels (juce::Image& shown, juce::Component& component, float scale,
                            const juce::RectangleList<int>& areas, int tolerance)
    {
        if (shown.isNull())
            shown = paintWhole (component, scale);
        else
            repaintAreas (shown, component, scale, areas);
        return differingPixels (shown, paintWhole (component, scale), tolerance);
    }
}
