/*
 * Draws a 14 px ring centred in the button and fills its right half, clockwise from 12 o'clock to
 * 6, in the text colour while highlighted, else dimmed.
 */
#include "editor/controls/SkinButton.h"
#include "editor/look/Skin.h"

void SkinButton::paintButton (juce::Graphics& g, bool highlighted, bool)
{
    const auto& p = talv::oska::currentPalette();
    const float ox = ((float) getWidth() - 14.0f) / 2.0f, oy = ((float) getHeight() - 14.0f) / 2.0f;
    g.setColour (highlighted ? p[talv::oska::Colours::text] : p[talv::oska::Colours::dimText]);
    g.drawEllipse (ox, oy, 14, 14, 1.3f);
    juce::Path half;
    half.addPieSegment (ox, oy, 14, 14, 0.0f, juce::MathConstants<float>::pi, 0.0f);
    g.fillPath (half);
}
