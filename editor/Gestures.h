#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>

class TalvOskaProcessor;

// Watches the processor's parameter gestures for the editor's undo steps, so that a step is
// begun before a control moves and a change that arrives after the mouse is released still
// gets its name:
// - a gesture that begins while a mouse button is held is the press of a control that moves at
//   once (a linear slider jumps to the pointer): `pressMoves` runs before the value changes;
// - a gesture that ends while no mouse button is held (a combo box's popup choice, a key) runs
//   `lateChange` soon after, once the operation that made it has returned.
// Only gestures on the message thread count; the host's own automation makes none.
namespace talv::oska::ui
{
    class GestureWatch : private juce::AudioProcessorListener,
                         private juce::AsyncUpdater
    {
    public:
        GestureWatch (TalvOskaProcessor& processor, std::function<void()> pressMoves, std::function<void()> lateChange);
        ~GestureWatch() override;

        // Whether a mouse button is held on any pointer now.
        static bool mouseHeld();

    private:
        void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override {}
        void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
        void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int) override;
        void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int) override;
        void handleAsyncUpdate() override;

        TalvOskaProcessor& processor;
        std::function<void()> pressMoves, lateChange;

        JUCE_DECLARE_NON_COPYABLE (GestureWatch)
    };
}
