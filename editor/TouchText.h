#pragma once

#include <juce_core/juce_core.h>

class TalvOskaProcessor;

// The touch writer: the user's own touch, a string of P (plain), B (bob) and S (single), one
// letter per lead end.
namespace talv::oska::ui
{
    constexpr int kMaxTouchLetters = 64;

    // What the writer keeps of a typed text: upper case, only P, B and S, at most 64 letters
    // ("pp b s x" gives "PPBS").
    juce::String touchText (const juce::String& typed);

    // The undo step's label: "TOUCH  " + the touch, or "TOUCH  OFF" when it is empty.
    juce::String touchLabel (const juce::String& touch);

    // The status text: "TOUCH  |  MINE  |  " + the touch, or "TOUCH  |  OFF" when it is empty.
    juce::String touchStatus (const juce::String& touch);

    // Stores the typed touch as the own touch and sets TOUCH to MINE (OFF for an empty touch),
    // both as one undo step. Returns the status text.
    juce::String writeTouch (TalvOskaProcessor& processor, const juce::String& typed);
}
