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
}
