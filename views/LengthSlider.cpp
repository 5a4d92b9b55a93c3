/*
 * Sets a slider up for vertical dragging and replaces its drawing with a framed box and a whole
 * number. The constructor fixes the drag behaviour, tooltip and MIDI target once; each paint then
 * works out the box from the current size and the number's colour from the enabled state and
 * palette.
 */
#include "views/LengthSlider.h"

#include "editor/look/Drawing.h"
#include "editor/look/Skin.h"
#include "processor/ParameterTables.h"

namespace talv::morvatek::ui
{
    LengthSlider::LengthSlider (int lane)
    {
        // Since paint() draws everything itself, the bar style matters for how a drag is read, not
        // for its look.
        setSliderStyle (juce::Slider::LinearBarVertical);
        setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
        setMouseDragSensitivity (160);
        setVelocityBasedMode (false);
        // A press keeps the length; only the drag's distance changes it (a bar slider would
        // otherwise jump to the height of the press inside its 23 px box).
        setSliderSnapsToMousePosition (false);

        // Guards the table read below: a lane outside it leaves the name empty.
        const bool named = lane >= 0 && lane < LaneName::count;
        const juce::String name = named ? juce::String (LaneName::names[lane]) : juce::String();
        setTooltip (name + " LENGTH: 1 to 32 steps (drag up and down). Lanes of different lengths drift apart and come round slowly");
        // Targets are consecutive by lane: lane 3's is three above lane 0's.
        getProperties().set ("midiTarget", 83 + HarpIndex::laneLengthBase + lane);
    }

    juce::Rectangle<float> LengthSlider::boxArea (int width, int height)
    {
        // A 40 by 27 slider gives a 39 by 23 box; jmax stops tiny sizes going negative.
        return { 0.5f, 2.0f, juce::jmax (0.0f, (float) width - 1.0f), juce::jmax (0.0f, (float) height - 4.0f) };
    }

    juce::Colour LengthSlider::numberColour() const
    {
        using namespace talv::oska;
        const auto& p = currentPalette();

        if (isEnabled())
            return p[Colours::text];

        const auto blend = p[Colours::dimText].interpolatedWith (p[Colours::panel], 0.35f);
        // The blend stands if its contrast with the panel is at least 3; below that contrastColour
        // supplies the colour.
        return contrastRatio (blend, p[Colours::panel]) < 3.0 ? contrastColour (blend, p[Colours::panel], 3.0f) : blend;
    }

    void LengthSlider::paint (juce::Graphics& g)
    {
        const auto box = boxArea (getWidth(), getHeight());
        talv::oska::drawBox (g, box, isMouseOverOrDragging());

        g.setColour (numberColour());
        g.setFont (talv::oska::plainFont (14.0f));
        g.drawText (juce::String ((int) getValue()), box, juce::Justification::centred, false);
    }
}
