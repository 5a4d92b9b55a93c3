#include "editor/VBlankFallback.h"

#include <algorithm>

#if JUCE_WINDOWS

// One window listened to. The peer is named by its address and its unique id together, so a new
// window that happens to reuse a closed one's address is not taken for it.
struct VBlankFallback::Watch : juce::ComponentPeer::VBlankListener
{
    explicit Watch (juce::ComponentPeer& p)
        : peer (&p), id (p.getUniqueID()), lastVBlank (juce::Time::getMillisecondCounter())
    {
        p.addVBlankListener (this);
    }

    ~Watch() override
    {
        if (isAlive())
            peer->removeVBlankListener (this);
    }

    void onVBlank() override { lastVBlank = juce::Time::getMillisecondCounter(); }

    bool isAlive() const { return juce::ComponentPeer::isValidPeer (peer) && peer->getUniqueID() == id; }

    bool isQuiet (juce::uint32 now) const { return now - lastVBlank >= quietMs; }

    juce::ComponentPeer* peer;
    juce::uint32 id;
    juce::uint32 lastVBlank;
};

VBlankFallback::VBlankFallback()
{
    startTimer (tickMs);
}

VBlankFallback::~VBlankFallback()
{
    stopTimer();
}

void VBlankFallback::timerCallback()
{
    // Forget closed windows (their listener lists went with them), then listen to new ones.
    watches.erase (std::remove_if (watches.begin(), watches.end(), [] (const auto& w) { return ! w->isAlive(); }),
                   watches.end());

    for (int i = 0; i < juce::ComponentPeer::getNumPeers(); ++i)
    {
        auto* peer = juce::ComponentPeer::getPeer (i);
        const auto known = std::any_of (watches.begin(), watches.end(), [peer] (const auto& w) { return w->peer == peer; });
        if (peer != nullptr && ! known)
            watches.push_back (std::make_unique<Watch> (*peer));
    }

    // Painting can run the message queue, which may close windows: collect first, check each
    // one again just before painting it.
    const auto now = juce::Time::getMillisecondCounter();
    std::vector<std::pair<juce::ComponentPeer*, juce::uint32>> quiet;
    for (const auto& w : watches)
        if (w->isQuiet (now))
            quiet.emplace_back (w->peer, w->id);

    for (const auto& [peer, id] : quiet)
        if (juce::ComponentPeer::isValidPeer (peer) && peer->getUniqueID() == id)
            peer->performAnyPendingRepaintsNow();
}

#else

// Other systems' windows repaint without waiting for a vertical blank.
struct VBlankFallback::Watch {};

VBlankFallback::VBlankFallback() = default;
VBlankFallback::~VBlankFallback() = default;
void VBlankFallback::timerCallback() {}

#endif
