#pragma once

#include <juce_core/juce_core.h>

class TalvOskaProcessor;

// The header's call keys (BOB, SINGLE) and INSTRUMENT keys (THE TOWER, THE HARP, TOWER INTO HARP).
namespace talv::oska::ui
{
    // "THE TOWER", "THE HARP", "TOWER INTO HARP"; empty for any other number.
    juce::String instrumentName (int instrument);

    // What a click on INSTRUMENT key `key` does, given the current instrument and whether the
    // harp page is shown.
    struct InstrumentClick
    {
        enum class Kind { nothing, flipView, choose };
        Kind kind = Kind::nothing;
        bool harpView = false;   // the wish to see the harp afterwards (flipView and choose)
        juce::String label;      // the undo step's label (choose)
        juce::String status;     // the status text (choose)
    };
    InstrumentClick instrumentClick (int key, int currentInstrument, bool harpShown);

    // Sets the instrument (0..2; any other number is ignored) inside a host gesture as one undo
    // step named `label`.
    void chooseInstrument (TalvOskaProcessor& processor, int instrument, const juce::String& label);

    // BOB (1) or SINGLE (2) at the ringers' next lead ends; a second request before the audio
    // thread takes the first replaces it. Returns the status text; any other call does nothing
    // and returns "".
    juce::String requestCall (TalvOskaProcessor& processor, int call);
}
