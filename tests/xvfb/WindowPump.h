#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Lets the message loop run for a while so windows map, paint and take their sizes.
inline void pump (int milliseconds = 60)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds);
}

// The window sizes the tests step through: 70 % to 175 % of 1000 x 640.
inline const float windowScales[] { 0.7f, 0.85f, 1.0f, 1.15f, 1.3f, 1.5f, 1.75f };

// Runs the message loop until the condition holds or the time is up; true when it held.
template <typename Condition>
bool pumpUntil (Condition condition, int timeoutMs = 3000)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;
    while (! condition())
    {
        if (juce::Time::getMillisecondCounter() > end)
            return false;
        pump (10);
    }
    return true;
}

// Makes JUCE read every display event still queued for a window. Xlib keeps the events it reads
// while waiting for a reply (a pointer query, a sync) in its own queue, and JUCE's loop reads that
// queue only when the connection brings new data. The tests' mouse events go in through the peer
// and bring none, so events of the window's own (a ConfigureNotify after its first paint, or after
// JUCE dropped its back buffer when it had not painted for three seconds) can wait there until a
// popup menu's first event arrives, and the titled window's stale ConfigureNotify then closes the
// menu as if the window had been moved. Setting the title again makes the display send a
// PropertyNotify, and reading it drains the queue. Tests call this before a press opens a menu.
inline void readDisplayEvents (juce::Component& window)
{
    if (auto* peer = window.getPeer())
        peer->setTitle (window.getName());
    pump (40);
}

// Sends one mouse event at a point of a component through its window's peer, with the buttons
// held after it, and lets the loop run; false when the window has no peer.
inline bool sendMouse (juce::Component& window, juce::Component& c, juce::Point<float> at, juce::ModifierKeys buttons)
{
    auto* peer = window.getPeer();
    if (peer == nullptr)
        return false;
    const auto inPeer = peer->globalToLocal (c.localPointToGlobal (at));
    peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, inPeer, buttons,
                            juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                            juce::Time::currentTimeMillis());
    pump (20);
    return true;
}

// Waits until a window has painted once, then reads the display events its first paint caused.
inline bool settleWindow (juce::Component& window, int timeoutMs = 3000)
{
    struct PaintProbe : juce::Component
    {
        bool painted = false;
        void paint (juce::Graphics&) override { painted = true; }
    };

    PaintProbe probe;
    probe.setInterceptsMouseClicks (false, false);
    probe.setBounds (0, 0, 1, 1);
    window.juce::Component::addAndMakeVisible (probe);   // a window's own child, not its content
    const bool painted = pumpUntil ([&probe] { return probe.painted; }, timeoutMs);
    window.juce::Component::removeChildComponent (&probe);
    readDisplayEvents (window);
    return painted;
}

// A window with the native title bar, shown at once, holding a component it does not own.
struct ShownWindow : juce::DocumentWindow
{
    explicit ShownWindow (juce::Component& content, const juce::String& title = "TALV OSKA")
        : juce::DocumentWindow (title, juce::Colours::black, juce::DocumentWindow::closeButton)
    {
        setUsingNativeTitleBar (true);
        setContentNonOwned (&content, true);
        setVisible (true);
    }
};
