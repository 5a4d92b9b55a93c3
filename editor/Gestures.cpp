/*
 * Sorts parameter gestures by whether a mouse button is down. One that begins during a press
 * leaves its index and the press time in two fields, which movedAtPress() hands over once; one
 * that ends with no button down posts an async update that calls lateChange.
 */
#include "editor/Gestures.h"

#include "processor/TalvOskaProcessor.h"

namespace talv::oska::ui
{
    namespace
    {
        bool onMessageThread()
        {
            auto* mm = juce::MessageManager::getInstanceWithoutCreating();
            return mm != nullptr && mm->isThisTheMessageThread();
        }
    }

    GestureWatch::GestureWatch (TalvOskaProcessor& p, std::function<void()> late)
        : processor (p), lateChange (std::move (late))
    {
        processor.addListener (this);
    }

    GestureWatch::~GestureWatch()
    {
        // Unregistering comes first, so no later gesture can post an update after the pending one
        // is cancelled.
        processor.removeListener (this);
        cancelPendingUpdate();
    }

    bool GestureWatch::mouseHeld()
    {
        return juce::Desktop::getInstance().getNumDraggingMouseSources() > 0;
    }

    int GestureWatch::movedAtPress (juce::Time pressTime)
    {
        const int index = movedPress == pressTime ? moved : -1;
        // Cleared even when the times differ, so a note from another press is dropped too.
        moved = -1;
        return index;
    }

    void GestureWatch::audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int index)
    {
        if (! onMessageThread())
            return;
        auto* source = juce::Desktop::getInstance().getDraggingMouseSource (0);
        if (source == nullptr)
            return;
        // The first control to move during a press; the press's time tells it from a later one.
        const auto pressTime = source->getLastMouseDownTime();
        // If parameter 5 and then 8 begin in one press, 5 stays noted; an untaken note from an
        // earlier press is overwritten.
        if (moved >= 0 && movedPress == pressTime)
            return;
        moved = index;
        movedPress = pressTime;
    }

    void GestureWatch::audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int)
    {
        if (onMessageThread() && ! mouseHeld())
            triggerAsyncUpdate();
    }

    void GestureWatch::handleAsyncUpdate()
    {
        if (lateChange)
            lateChange();
    }
}
