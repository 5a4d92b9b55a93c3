#include "editor/controls/HoldKey.h"

namespace talv::morvatek::ui
{
    HoldKey::HoldKey (const juce::String& label)
        : talv::oska::ui::Learnable<juce::TextButton> (label)
    {
    }

    HoldKey::~HoldKey() = default;

    void HoldKey::mouseDown (const juce::MouseEvent& e)
    {
        if (! e.mods.isRightButtonDown() && onHold)
            onHold (true);
    }

    void HoldKey::mouseDrag (const juce::MouseEvent&)
    {
        // Passing over other pads presses none of them; this one stays held.
    }

    void HoldKey::mouseUp (const juce::MouseEvent& e)
    {
        if (! e.mods.isRightButtonDown() && onHold)
            onHold (false);
    }
}
