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

    GestureWatch::GestureWatch (TalvOskaProcessor& p, std::function<void()> moves, std::function<void()> late)
        : processor (p), pressMoves (std::move (moves)), lateChange (std::move (late))
    {
        processor.addListener (this);
    }

    GestureWatch::~GestureWatch()
    {
        processor.removeListener (this);
        cancelPendingUpdate();
    }

    bool GestureWatch::mouseHeld()
    {
        return juce::Desktop::getInstance().getNumDraggingMouseSources() > 0;
    }

    void GestureWatch::audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int)
    {
        if (onMessageThread() && mouseHeld() && pressMoves)
            pressMoves();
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
