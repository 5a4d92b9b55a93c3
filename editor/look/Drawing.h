#pragma once

#include <juce_graphics/juce_graphics.h>

// Drawing shared by every painter of the editor; each reads the current palette when called.
namespace talv::oska
{
    // WCAG 2 relative luminance of an opaque colour (alpha ignored).
    double relativeLuminance (juce::Colour colour);

    // Contrast ratio of two colours, 1..21.
    double contrastRatio (juce::Colour a, juce::Colour b);

    // The colour, made opaque, when it already reaches minRatio against the background; else the
    // first of up to 100 lighter (dark background) or darker (light background) candidates that
    // does; else white or black.
    juce::Colour contrastColour (juce::Colour colour, juce::Colour background, float minRatio);

    // The skin's font: TALV the default face (at least 14 px, kerning 0.06), SPACE Syncopate
    // Bold (0.72 of the height, at least 8.658009 px, kerning 0.18).
    juce::Font skinFont (float height);

    // The default face (the look-and-feel's sans-serif face) at a height, kerning 0.06.
    juce::Font plainFont (float height);

    // A panel frame with an optional title.
    void drawPanel (juce::Graphics& g, const juce::Rectangle<float>& area, float corner, const juce::String& title);

    // A small box: an unlit key, a combo box, a chip.
    void drawBox (juce::Graphics& g, const juce::Rectangle<float>& area, bool lit);

    // A page background; SPACE adds a glow and scan lines every 3 px.
    void drawBackdrop (juce::Graphics& g, juce::Rectangle<int> area);

    // The dot that marks a TAKE key while a take records, over the key: in the accent, but in the
    // lit key's text colour on TALV's lit key, whose fill is the accent itself.
    void drawRecordingLight (juce::Graphics& g, juce::Rectangle<float> box, bool keyLit);

    // Secondary text: dim text raised to contrast 5 against the panel colour.
    juce::Colour secondaryTextColour();
}
