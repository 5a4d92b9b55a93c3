#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

class TalvOskaProcessor;

namespace talv::morvatek::ui
{
    // The harp page over the whole design surface. For now it holds its sub-page and the
    // callbacks the editor gives it, and paints its backdrop; the header above y = 57 stays
    // clickable beneath it.
    class HarpPage : public juce::Component
    {
    public:
        HarpPage (TalvOskaProcessor&, std::function<void (const juce::String&)> status);
        ~HarpPage() override;

        std::function<void()> onTake;
        std::function<void()> onChooseClip;
        std::function<juce::File()> takeFile;
        std::function<bool()> isRecording;
        std::function<void (int)> onPageChanged;

        // Shows sub-page 0..3 (clamped); tells onPageChanged when it changed.
        void setPage (int page);
        int getPage() const { return page; }

        void paint (juce::Graphics&) override;
        bool hitTest (int x, int y) override;

        // The instance the page shows and the status line it reports to.
        TalvOskaProcessor& processor;
        std::function<void (const juce::String&)> status;

    private:
        int page = 0;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HarpPage)
    };
}
