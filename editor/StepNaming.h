#pragma once

#include "processor/ParameterTables.h"
#include "processor/StepNames.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <vector>

class TalvOskaProcessor;

// Mouse gestures on the editor as undo steps, and the editor's undo, redo and Escape keys.
// A press opens a step that holds every parameter change until its release; the processor's
// parameter steps name it from the values before and after it.
namespace talv::oska::ui
{
    // The plain values of all parameters.
    struct GestureSnapshot
    {
        float tower[kTowerParamCount] = {};
        float harp[kHarpParamCount] = {};
    };

    using ::ValueText;
    using ::changedIndices;

    // The label of a gesture step (valuesStepLabel): "NAME  old > new", "FIRST + n MORE", the same
    // over the harp with "HARP " in front, or "CHANGE".
    juce::String gestureLabel (const float* towerBefore, const float* towerNow,
                               const float* harpBefore, const float* harpNow,
                               const ValueText& towerText, const ValueText& harpText);

    // Whether a press counts as a gesture: every press, whatever the button, except a right press
    // that found a control's MIDI target or a module zone (those open a menu instead).
    bool pressStartsGesture (bool rightButton, bool foundMidiTarget, bool foundModuleZone);

    // A press: writes pending parameter changes into the steps before, then opens the press's
    // step. `movedAtPress` is the index (ParameterSteps: tower, then harp) of a parameter whose
    // control moved at the press before the editor heard it (-1 for none): the step opens just
    // before its change.
    void beginGesture (TalvOskaProcessor& processor, int movedAtPress = -1);

    // A release: writes the press's changes into its step and names it, or drops it when nothing
    // but momentary keys moved and they are back at rest. True when the step holds changes now.
    bool nameGestureStep (TalvOskaProcessor& processor);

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
