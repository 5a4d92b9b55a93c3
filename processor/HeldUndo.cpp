#include "processor/TalvOskaProcessor.h"
#include "processor/StepNames.h"

#include <cmath>

namespace
{
    // Sets each parameter whose raw value is not the one its new value gives, inside a host
    // gesture: a switch a host left at a raw 0.15 reads as OFF but is set to 0 all the same.
    // (A value read back from a parameter may come back one rounding step off: not a change.)
    // The current values are read first, before any is changed.
    void applyValues (juce::RangedAudioParameter* const* params, const float* values, int count,
                      const std::vector<ParamSpec>& specs)
    {
        std::vector<float> current ((size_t) count);
        for (int i = 0; i < count; ++i)
            current[(size_t) i] = params[i]->getValue();

        for (int i = 0; i < count; ++i)
        {
            if (specs[(size_t) i].kind == ParamKind::momentary)
                continue;
            const float v = values[i];
            if (! std::isfinite (v))   // nothing non-finite reaches a parameter
                continue;
            auto* p = params[i];
            const float target = p->convertTo0to1 (v);
            if (std::abs (target - current[(size_t) i]) <= 1.0e-6f)
                continue;
            p->beginChangeGesture();
            p->setValueNotifyingHost (target);
            p->endChangeGesture();
        }
    }

    // The undo action of one step: swaps the whole held snapshot.
    struct HeldSwap : juce::UndoableAction
    {
        HeldSwap (TalvOskaProcessor& p, const Held& b, const Held& a)
            : processor (p), before (b), after (a) {}

        bool perform() override
        {
            if (firstPerform)
            {
                firstPerform = false;
                return true;
            }
            apply (after);
            return true;
        }

        bool undo() override
        {
            apply (before);
            return true;
        }

        void apply (const Held& h)
        {
            auto& held = processor.held;
            held.presetName = h.presetName;
            held.factory = h.factory;
            held.material = h.material;
            held.townFromClip = h.townFromClip;
            held.clip = h.clip;
            held.lanes = h.lanes;
            held.harpClip = h.harpClip;
            // A lane gesture that began before this jump in history must not be committed later.
            processor.laneEditStart.reset();
            processor.publishMaterial();
            processor.publishLanes();
        }

        TalvOskaProcessor& processor;
        Held before, after;
        bool firstPerform = true;
    };
}

void TalvOskaProcessor::beginUndoStep (const juce::String& label)
{
    // The parameter state writes its changes later, into whatever transaction is open then:
    // changes made before this step are written now, while the step before is still open.
    flushParameterState();
    if (parameterSteps != nullptr)
        parameterSteps->operationBegins();
    undoManager.beginNewTransaction (stepName (label));
}

// Both write the changes into the open step at once: the parameter state would write them
// later, into whatever step is open then (a quick next press would split this one).
void TalvOskaProcessor::applyTowerValues (const float* values, bool writeNow)
{
    applyValues (towerParams, values, kTowerParamCount, towerSpecs());
    if (writeNow)
        flushParameterState();
}

void TalvOskaProcessor::applyHarpValues (const float* values, bool writeNow)
{
    applyValues (harpParams, values, kHarpParamCount, harpSpecs());
    if (writeNow)
        flushParameterState();
}

void TalvOskaProcessor::addHeldStep (const Held& before)
{
    publishMaterial();
    publishLanes();

    // Any lane gesture still open started from a state this step replaces.
    laneEditStart.reset();

    // The parameter state writes parameter changes into the undo history from its own timer,
    // later and into whatever transaction is open then: write them now, into this step.
    flushParameterState();

    undoManager.perform (new HeldSwap (*this, before, held));
}

void TalvOskaProcessor::editHeld (const juce::String& label, const std::function<void (Held&)>& change)
{
    const Held before = held;
    beginUndoStep (label);
    change (held);
    addHeldStep (before);
}

void TalvOskaProcessor::renamePreset (const juce::String& name)
{
    held.presetName = name;
}

void TalvOskaProcessor::forgetRandomOriginal() noexcept
{
    randomMemory.hasOriginal = false;
    randomMemory.onOriginal = false;
}

void TalvOskaProcessor::flushParameterState()
{
    parameters.copyState();
    if (parameterSteps != nullptr)
        parameterSteps->settle();
}

void TalvOskaProcessor::undoStep()
{
    flushParameterState();
    undoManager.undo();
    if (parameterSteps != nullptr)
        parameterSteps->historyMoved();
}

void TalvOskaProcessor::redoStep()
{
    flushParameterState();
    undoManager.redo();
    if (parameterSteps != nullptr)
        parameterSteps->historyMoved();
}
