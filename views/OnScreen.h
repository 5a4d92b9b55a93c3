#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <vector>

namespace talv::oska::ui
{
    // Whether a component and every parent are visible and it sits in a window: what the live
    // panels ask on every tick. Component::isShowing also asks the window system whether the
    // window is minimised, a round trip to the X server on each call on Linux.
    bool onScreen (const juce::Component&) noexcept;

    // Tells a component when it comes on screen and when it leaves it (onScreen above): it or a
    // parent shown or hidden, or it moved in the hierarchy (a new parent, its window opened).
    // The live panels run their timers only while they show. A window closed without its
    // components (a peer removed from the desktop) is not heard: such a panel's next tick finds
    // itself off screen.
    class OnScreenWatch : private juce::ComponentListener
    {
    public:
        OnScreenWatch (juce::Component& watched, std::function<void (bool shows)> changed);
        ~OnScreenWatch() override;

        // What the watch last told (false until the component first shows).
        bool shows() const noexcept { return showing; }

    private:
        void componentVisibilityChanged (juce::Component&) override;
        void componentParentHierarchyChanged (juce::Component&) override;

        void listenToParents();
        void forgetParents();
        void check();

        juce::Component& component;
        std::function<void (bool)> changed;
        std::vector<juce::Component::SafePointer<juce::Component>> parents;
        bool showing = false;

        JUCE_DECLARE_NON_COPYABLE (OnScreenWatch)
    };
}
