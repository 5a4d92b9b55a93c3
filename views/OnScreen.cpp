#include "views/OnScreen.h"

namespace talv::oska::ui
{
    bool onScreen (const juce::Component& component) noexcept
    {
        for (auto* c = &component; c != nullptr; c = c->getParentComponent())
        {
            if (! c->isVisible())
                return false;
            if (c->getParentComponent() == nullptr)
                return c->isOnDesktop();
        }
        return false;
    }

    OnScreenWatch::OnScreenWatch (juce::Component& watched, std::function<void (bool)> onChange)
        : component (watched), changed (std::move (onChange))
    {
        component.addComponentListener (this);
        listenToParents();
        showing = onScreen (component);
    }

    OnScreenWatch::~OnScreenWatch()
    {
        forgetParents();
        component.removeComponentListener (this);
    }

    void OnScreenWatch::componentVisibilityChanged (juce::Component&)
    {
        check();
    }

    // Heard for the component itself and for each parent it listens to, whenever a new parent or
    // a window comes or goes above it.
    void OnScreenWatch::componentParentHierarchyChanged (juce::Component&)
    {
        listenToParents();
        check();
    }

    // A parent's own visibility is the only thing to hear from it: the hierarchy changes reach
    // the component itself. The same parents as before are left as they are.
    void OnScreenWatch::listenToParents()
    {
        size_t depth = 0;
        bool same = true;
        for (auto* c = component.getParentComponent(); c != nullptr; c = c->getParentComponent(), ++depth)
            same = same && depth < parents.size() && parents[depth] == c;
        if (same && depth == parents.size())
            return;

        forgetParents();
        for (auto* c = component.getParentComponent(); c != nullptr; c = c->getParentComponent())
        {
            c->addComponentListener (this);
            parents.emplace_back (c);
        }
    }

    void OnScreenWatch::forgetParents()
    {
        for (auto& parent : parents)
            if (parent != nullptr)
                parent->removeComponentListener (this);
        parents.clear();
    }

    void OnScreenWatch::check()
    {
        const bool now = onScreen (component);
        if (now == showing)
            return;
        showing = now;
        if (changed)
            changed (now);
    }
}
