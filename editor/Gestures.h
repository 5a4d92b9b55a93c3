#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>

class TalvOskaProcessor;

// Watches the processor's parameter gestures for the editor's undo steps. JUCE calls these under
// the processor's listener lock, which the audio thread takes too when a mapped controller moves
// a parameter: they only note or post, and the work is done from the editor's own mouse handling
// or from the message loop.
// - a gesture that begins while a mouse button is held is the press of a control that moves at
//   once (a linear slider jumps to the pointer), before the editor hears the press: its parameter
//   is noted with the press's time, for the editor's press to take (movedAtPress);
// - a gesture that ends while no mouse button is held (a wheel turn, keys on a focused box, a
//   combo box's popup choice) runs `lateChange` soon after, once the operation that made it has
//   returned.
// Only gestures on the message thread count; the host's own automation makes none.
namespace talv::oska::ui
{
    class GestureWatch : private juce::AudioProcessorListener,
                         private juce::AsyncUpdater
    {
    public:
        GestureWatch (TalvOskaProcessor& processor, std::function<void()> lateChange);
        ~GestureWatch() override;

        // Whether a mouse button is held on any pointer now.
        static bool mouseHeld();

        // The processor's index of the parameter whose gesture began during the press made at
        // `pressTime`, before the editor heard it; -1 for none. Forgets it.
        int movedAtPress (juce::Time pressTime);

    private:
        void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override {}
        void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
        void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int) override;
        void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int) override;
        void handleAsyncUpdate() override;

        TalvOskaProcessor& processor;
        std::function<void()> lateChange;
        // Message thread only.
        int moved = -1;
        juce::Time movedPress;

        JUCE_DECLARE_NON_COPYABLE (GestureWatch)
    };
}
