#pragma once

#include "processor/ParameterTables.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <vector>

class TalvOskaProcessor;

// Mouse gestures on the editor as named undo steps, and the editor's undo, redo and Escape keys.
// A press takes a snapshot of all parameter values and opens a new transaction; the release
// names that transaction from what changed since the snapshot.
namespace talv::oska::ui
{
    // The plain values of all parameters at a press.
    struct GestureSnapshot
    {
        float tower[kTowerParamCount] = {};
        float harp[kHarpParamCount] = {};
    };

    // A parameter's own text for a plain value: (table index, plain value) -> text.
    using ValueText = std::function<juce::String (int, float)>;

    // Indices, ascending, whose values differ by more than 1e-6 (a NaN on either side counts).
    std::vector<int> changedIndices (const float* before, const float* now, int count);

    // The label of a gesture step. One changed tower parameter: "NAME  old > new"; several:
    // "FIRST + n MORE"; none: the same over the harp with "HARP " in front; nothing: "CHANGE".
    juce::String gestureLabel (const float* towerBefore, const float* towerNow,
                               const float* harpBefore, const float* harpNow,
                               const ValueText& towerText, const ValueText& harpText);

    // The same label read from the processor's parameters now, with their own texts.
    juce::String gestureLabel (const TalvOskaProcessor& processor, const GestureSnapshot& before);

    // Whether a press counts as a gesture: every press, whatever the button, except a right press
    // that found a control's MIDI target or a module zone (those open a menu instead).
    bool pressStartsGesture (bool rightButton, bool foundMidiTarget, bool foundModuleZone);

    // A press: writes pending parameter changes into the step before, takes the snapshot, then
    // opens a new, unnamed transaction.
    void beginGesture (TalvOskaProcessor& processor, GestureSnapshot& snapshot);

    // A release (and the second naming later): writes pending parameter changes into the open
    // transaction, then names it when it holds actions and has no name yet. True when it named.
    bool nameGestureStep (TalvOskaProcessor& processor, const GestureSnapshot& before);

    // What a key does on the editor. Modifiers are compared exactly; letters either case.
    enum class EditorKey { none, undo, redo, escape };
    EditorKey editorKey (const juce::KeyPress& key);

    // What is open, for Escape.
    struct EscapeState
    {
        bool learnArmed = false;
        bool randomOpen = false;
        bool resetOpen = false;
        bool historyOpen = false;
        bool thanksVisible = false;
        bool harpShown = false;
        int harpPage = 0;
    };

    // Escape closes the first of these that applies; nothing when none does (the key is still used).
    enum class EscapeStep { cancelLearn, closeRandom, closeReset, closeHistory, hideThanks, harpFirstPage, nothing };
    EscapeStep escapeStep (const EscapeState& state);

    // The status text of a cancelled learn.
    inline const char* const learnCancelledStatus = "MIDI LEARN CANCELLED";
}
