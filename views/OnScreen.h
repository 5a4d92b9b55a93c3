#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace talv::oska::ui
{
    // Whether a component and every parent are visible and it sits in a window: what the live
    // panels ask on every tick. Component::isShowing also asks the window system whether the
    // window is minimised, a round trip to the X server on each call on Linux.
    bool onScreen (const juce::Component&) noexcept;
}
