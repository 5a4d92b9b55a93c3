#include "editor/StepNaming.h"

#include "processor/StepNames.h"
#include "processor/TalvOskaProcessor.h"

#include <cmath>

namespace talv::oska::ui
{
    std::vector<int> changedIndices (const float* before, const float* now, int count)
    {
        std::vector<int> changed;
        for (int i = 0; i < count; ++i)
            if (! (std::abs (now[i] - before[i]) <= 1.0e-6f))
                changed.push_back (i);
        return changed;
    }

    namespace
    {
        // "NAME  old > new", "NAME + n MORE", or empty when nothing changed.
        juce::String labelOver (const float* before, const float* now, int count,
                                const std::vector<ParamSpec>& specs, const ValueText& text)
        {
            const auto changed = changedIndices (before, now, count);
            if (changed.empty())
                return {};

            const int first = changed.front();
            const auto& name = specs[(size_t) first].name;
            if (changed.size() == 1)
                return name + "  " + text (first, before[first]) + " > " + text (first, now[first]);
            return name + " + " + juce::String ((int) changed.size() - 1) + " MORE";
        }

        juce::String parameterText (juce::RangedAudioParameter* p, float plain)
        {
            return p->getText (p->convertTo0to1 (plain), 24);
        }
    }

    juce::String gestureLabel (const float* towerBefore, const float* towerNow,
                               const float* harpBefore, const float* harpNow,
                               const ValueText& towerText, const ValueText& harpText)
    {
        const auto tower = labelOver (towerBefore, towerNow, kTowerParamCount, towerSpecs(), towerText);
        if (tower.isNotEmpty())
            return tower;

        const auto harp = labelOver (harpBefore, harpNow, kHarpParamCount, harpSpecs(), harpText);
        if (harp.isNotEmpty())
            return "HARP " + harp;

        return "CHANGE";
    }

    juce::String gestureLabel (const TalvOskaProcessor& processor, const GestureSnapshot& before)
    {
        GestureSnapshot now;
        processor.currentTowerValues (now.tower);
        processor.currentHarpValues (now.harp);
        return gestureLabel (before.tower, now.tower, before.harp, now.harp,
                             [&processor] (int i, float v) { return parameterText (processor.towerParams[i], v); },
                             [&processor] (int i, float v) { return parameterText (processor.harpParams[i], v); });
    }

    bool pressStartsGesture (bool rightButton, bool foundMidiTarget, bool foundModuleZone)
    {
        return ! (rightButton && (foundMidiTarget || foundModuleZone));
    }

    void beginGesture (TalvOskaProcessor& processor, GestureSnapshot& snapshot)
    {
        // What the parameter state still holds back belongs to the step before this press.
        processor.flushParameterState();
        processor.currentTowerValues (snapshot.tower);
        processor.currentHarpValues (snapshot.harp);
        processor.undoManager.beginNewTransaction();
    }

    bool nameGestureStep (TalvOskaProcessor& processor, const GestureSnapshot& before)
    {
        // The parameter state writes into the history from its own timer: bring the gesture's
        // changes into the open transaction before deciding whether it needs a name.
        processor.flushParameterState();

        auto& undo = processor.undoManager;
        // 0 actions also while the manager waits to start a new transaction.
        if (undo.getNumActionsInCurrentTransaction() <= 0)
            return false;
        if (undo.getCurrentTransactionName().isNotEmpty())
            return false;

        undo.setCurrentTransactionName (stepName (gestureLabel (processor, before)));
        return true;
    }

    EditorKey editorKey (const juce::KeyPress& key)
    {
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
