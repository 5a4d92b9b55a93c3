#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace talv::oska::ui
{
    // The HISTORY panel. For now an empty panel that the editor can hold.
    class HistoryPanel : public juce::Component
    {
    public:
        HistoryPanel() = default;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HistoryPanel)
    };
}
