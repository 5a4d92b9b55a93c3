#include "editor/TalvOskaEditor.h"
#include "editor/EditorLayout.h"
#include "editor/look/Drawing.h"

// The tower page's paint: the backdrop, the title, the module frames with their names, the
// knob captions and the status line. The live parts (cards, town bars, day curve) join later.
void TalvOskaEditor::Content::paint (juce::Graphics& g)
{
    using namespace talv::oska;
    const auto& p = currentPalette();

    // Backdrop.
    drawBackdrop (g, getLocalBounds());

    // Title over the thank-you spot.
    g.setColour (p[Colours::text]);
    g.setFont (skinFont (24.0f));
    g.drawText ("TALV OSKA", editor.thanksSpot.getBounds().withTrimmedLeft (4), juce::Justification::centredLeft, false);

    // Status line.
    editor.paintStatus (g);

    // Module frames.
    static const char* const zoneTitles[4] { "BELLS", "ROPE", "RINGERS", "TOWN" };
    for (size_t z = 0; z < 4; ++z)
        if (z != EditorLayout::townZone)
            drawPanel (g, editor.zones[z].toFloat(), 10.0f, zoneTitles[z]);
        else
            drawPanel (g, editor.zones[z].toFloat(), 10.0f, {});

    // Knob captions under their knobs.
    g.setFont (plainFont (11.5f));
    g.setColour (secondaryTextColour());
    for (const auto& [slider, caption] : editor.knobCaptions)
    {
        const auto b = slider->getBounds();
        g.drawText (caption, b.getX() - 10, b.getBottom() - 2, b.getWidth() + 20, 14, juce::Justification::centredTop, false);
    }
}
