#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace talv::oska::ui
{
    // The RANDOM dock and the RESET panel. For now an empty panel that the editor can hold.
    class RandomDock : public juce::Component
    {
    public:
        RandomDock() = default;

        void setOriginalKey (bool hasOriginal, bool onOriginal) {}
        void roll() {}

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RandomDock)
    };
}
