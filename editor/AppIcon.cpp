/*
 * Loads the embedded icon through JUCE's image cache and, on Linux and BSD, sets it on the native
 * peer of a component's window.
 */
#include "editor/AppIcon.h"

#include <TalvOskaIcon.h>

namespace talv::oska::ui
{
    juce::Image appIcon()
    {
        return juce::ImageCache::getFromMemory (TalvOskaIcon::TalvOska64_png, TalvOskaIcon::TalvOska64_pngSize);
    }

    void showAppIconOnWindow (juce::Component& c)
    {
       #if JUCE_LINUX || JUCE_BSD
        if (auto* peer = c.getPeer())
            peer->setIcon (appIcon());
       #else
        juce::ignoreUnused (c);
       #endif
    }
}
