#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace talv::thanks
{
    // The clickable area over the title; a click calls onClick.
    class NameSpot : public juce::Component,
                     public juce::SettableTooltipClient
    {
    public:
        NameSpot() { setMouseCursor (juce::MouseCursor::PointingHandCursor); }

        std::function<void()> onClick;

        void mouseUp (const juce::MouseEvent& e) override
        {
            if (onClick && ! e.mods.isPopupMenu() && contains (e.getPosition()))
                onClick();
        }

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (NameSpot)
    };

    // The thank-you page. For now an empty component that is never shown.
    class Page : public juce::Component
    {
    public:
        Page() = default;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Page)
    };
}
