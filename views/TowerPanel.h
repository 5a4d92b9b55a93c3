#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class TalvOskaProcessor;

namespace talv::oska::ui
{
    // The tower's live rows. For now only the framed panel; it repaints itself every 33 ms.
    class TowerPanel : public juce::Component,
                       private juce::Timer
    {
    public:
        explicit TowerPanel (TalvOskaProcessor&);
        ~TowerPanel() override;

        void paint (juce::Graphics&) override;

        // The instance whose rows the panel shows.
        TalvOskaProcessor& processor;

    private:
        void timerCallback() override { repaint(); }

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TowerPanel)
    };
}
