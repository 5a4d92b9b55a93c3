/*
 * Ties mouse presses to undo steps and decides what the editor's keys do. A press goes through
 * beginGesture() and its release through nameGestureStep(), both handed on to the processor's
 * parameter steps, which hold the state. The key functions keep none: they turn a key, or a
 * picture of what is open, into one answer that the editor carries out.
 */
#include "editor/StepNaming.h"

#include "processor/StepNames.h"
#include "processor/TalvOskaProcessor.h"

namespace talv::oska::ui
{
    juce::String gestureLabel (const float* towerBefore, const float* towerNow,
                               const float* harpBefore, const float* harpNow,
                               const ValueText& towerText, const ValueText& harpText)
    {
        return valuesStepLabel (towerBefore, towerNow, harpBefore, harpNow, towerText, harpText);
    }

    bool pressStartsGesture (bool rightButton, bool foundMidiTarget, bool foundModuleZone)
    {
        return ! (rightButton && (foundMidiTarget || foundModuleZone));
    }

    void beginGesture (TalvOskaProcessor& processor, int movedAtPress)
    {
        processor.parameterSteps->beginPress (movedAtPress);
    }

    bool nameGestureStep (TalvOskaProcessor& processor)
    {
        return processor.parameterSteps->endPress();
    }

    EditorKey editorKey (const juce::KeyPress& key)
    {
        // Drops the mouse button flags, so a key still matches while a button is held.
        const int flags = key.getModifiers().getRawFlags() & juce::ModifierKeys::allKeyboardModifiers;
        const int command = juce::ModifierKeys::commandModifier;
        const int shift = juce::ModifierKeys::shiftModifier;
        const int code = key.getKeyCode();
        const bool isZ = code == 'Z' || code == 'z';
        const bool isY = code == 'Y' || code == 'y';

        if (isZ && flags == command)
            return EditorKey::undo;
        if (isZ && flags == (command | shift))
            return EditorKey::redo;
        if (isY && flags == command)
            return EditorKey::redo;

        const int shiftCtrlAlt = juce::ModifierKeys::shiftModifier | juce::ModifierKeys::ctrlModifier
                                 | juce::ModifierKeys::altModifier;
        if (code == juce::KeyPress::escapeKey && (flags & shiftCtrlAlt) == 0)
            return EditorKey::escape;

        return EditorKey::none;
    }

    EscapeStep escapeStep (const EscapeState& s)
    {
        // The order of these tests is the order of closing, one step per key press. With the
        // history open over harp page 2, the first Escape closes the history and the second goes
        // to page 0.
        if (s.learnArmed)
            return EscapeStep::cancelLearn;
        if (s.randomOpen)
            return EscapeStep::closeRandom;
        if (s.resetOpen)
            return EscapeStep::closeReset;
        if (s.historyOpen)
            return EscapeStep::closeHistory;
        if (s.thanksVisible)
            return EscapeStep::hideThanks;
        if (s.harpShown && s.harpPage != 0)
            return EscapeStep::harpFirstPage;
        return EscapeStep::nothing;
    }
}
