#include "processor/ParameterSteps.h"

#include "processor/StepNames.h"
#include "processor/TalvOskaProcessor.h"

#include <algorithm>
#include <map>

namespace
{
    const juce::Identifier valueId ("value");
    const juce::Identifier idId ("id");

    bool onMessageThread()
    {
        auto* mm = juce::MessageManager::getInstanceWithoutCreating();
        return mm != nullptr && mm->isThisTheMessageThread();
    }

    juce::String parameterText (juce::RangedAudioParameter* p, float plain)
    {
        return p->getText (p->convertTo0to1 (plain), 24);
    }

    // Each parameter's index here by the text of its id, the same in every instance: made once
    // per process from the parameter tables, the first time an id is looked up by its text.
    const std::map<juce::String, int>& indexOfIdText()
    {
        static const auto table = []
        {
            std::map<juce::String, int> t;
            for (int i = 0; i < kTowerParamCount; ++i)
                t.emplace (towerSpecs()[(size_t) i].id, i);
            for (int i = 0; i < kHarpParamCount; ++i)
                t.emplace (kHarpIdPrefix + harpSpecs()[(size_t) i].id, kTowerParamCount + i);
            return t;
        }();
        return table;
    }

    // Which parameters are momentary keys, made once per process.
    const std::bitset<ParameterSteps::count>& momentaryKeys()
    {
        static const auto keys = []
        {
            std::bitset<ParameterSteps::count> k;
            for (int i = 0; i < ParameterSteps::count; ++i)
            {
                const bool tower = i < kTowerParamCount;
                const auto& spec = tower ? towerSpecs()[(size_t) i] : harpSpecs()[(size_t) (i - kTowerParamCount)];
                k[(size_t) i] = spec.kind == ParamKind::momentary;
            }
            return k;
        }();
        return keys;
    }

    const void* textAddress (const juce::String& text) noexcept
    {
        return text.getCharPointer().getAddress();
    }
}

ParameterSteps::ParameterSteps (TalvOskaProcessor& p)
    : processor (p), undo (p.undoManager)
{
    indexOfProcessorParameter.assign ((size_t) processor.getParameters().size(), -1);
    idTexts.reserve ((size_t) count);
    for (int i = 0; i < count; ++i)
    {
        const int at = parameter (i)->getParameterIndex();
        if (juce::isPositiveAndBelow (at, (int) indexOfProcessorParameter.size()))
            indexOfProcessorParameter[(size_t) at] = i;
        idTexts.emplace_back (textAddress (parameter (i)->getParameterID()), i);
    }
    std::sort (idTexts.begin(), idTexts.end());

    readWritten();
    processor.parameters.state.addListener (this);
}

ParameterSteps::~ParameterSteps()
{
    processor.parameters.state.removeListener (this);
    cancelPendingUpdate();
}

int ParameterSteps::indexOfParameter (int processorParameterIndex) const
{
    return juce::isPositiveAndBelow (processorParameterIndex, (int) indexOfProcessorParameter.size())
               ? indexOfProcessorParameter[(size_t) processorParameterIndex] : -1;
}

juce::RangedAudioParameter* ParameterSteps::parameter (int i) const
{
    return i < kTowerParamCount ? processor.towerParams[i] : processor.harpParams[i - kTowerParamCount];
}

int ParameterSteps::indexOfId (const juce::var& id) const
{
    const auto text = id.toString();

    // The parameter state made its entries with the parameters' own id strings, which share
    // their text: such an id is found by where its text lies, without reading it.
    const auto* address = textAddress (text);
    const auto at = std::lower_bound (idTexts.begin(), idTexts.end(), std::make_pair (address, -1));
    if (at != idTexts.end() && at->first == address)
        return at->second;

    // Entries read from elsewhere (a restored state) by their text.
    const auto& byText = indexOfIdText();
    const auto found = byText.find (text);
    return found == byText.end() ? -1 : found->second;
}

void ParameterSteps::readWritten()
{
    // One walk over the state's entries. A parameter's first entry counts, as the parameter state
    // reads it; a parameter without one, or whose first entry holds no value, has its own value.
    std::bitset<count> found, valued;
    for (const auto& child : processor.parameters.state)
    {
        const auto* id = child.getPropertyPointer (idId);
        const int i = id != nullptr ? indexOfId (*id) : -1;
        if (i < 0 || found[(size_t) i])
            continue;
        found.set ((size_t) i);
        if (const auto* value = child.getPropertyPointer (valueId))
        {
            written[i] = (float) *value;
            valued.set ((size_t) i);
        }
    }

    for (int i = 0; i < count; ++i)
        if (! valued[(size_t) i])
            written[i] = parameter (i)->convertFrom0to1 (parameter (i)->getValue());
}

//==============================================================================
void ParameterSteps::valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property)
{
    if (property != valueId)
        return;
    const int i = indexOfId (tree.getProperty (idId));
    if (i < 0)
        return;

    const float old = written[i];
    written[i] = (float) tree.getProperty (valueId);

    // An undo or redo moves the values back and forth inside steps that are already whole. A
    // write on another thread (a host saving the state from its own) joins the open step.
    if (undo.isPerformingUndoRedo() || ! onMessageThread())
        return;
    place (i, old);
}

void ParameterSteps::place (int i, float old)
{
    resolveAdopted();
    if (kind != Kind::none && ! isCurrent())
        kind = Kind::none;

    if (pressBeginning && i == pressMoved)
    {
        // The control under the press moved before the editor heard the press.
        open (Kind::press, i, old);
        join (i);
        openedByMove = true;
        return;
    }

    if (pressOpen && kind == Kind::press)
    {
        join (i);
        return;
    }
    // Otherwise a change from before a press (written by the press's flush), or one after an
    // operation took over the press: placed as any other.

    if (operationTurn)
        return;

    if (! (kind != Kind::none && waiting) && undo.getNumActionsInCurrentTransaction() == 0)
    {
        // The history waits for a new step someone else asked for (an undo, or an operation
        // that began its step on the manager itself): this write opens it.
        if (! undo.canUndo() && undo.getCurrentTransactionName().isNotEmpty())
        {
            operationTurn = true;   // the name it waits with is an operation's
            triggerAsyncUpdate();
            return;
        }
        open (Kind::adopted, i, old, false);
        join (i);
        return;
    }

    if (kind == Kind::loose && continues (i))
    {
        join (i);
        return;
    }

    open (Kind::loose, i, old);
    join (i);
}

void ParameterSteps::resolveAdopted()
{
    // Once its first write is in, the step says whether an operation named it.
    if (kind != Kind::adopted || undo.isPerformingUndoRedo() || undo.getNumActionsInCurrentTransaction() == 0)
        return;
    if (undo.getCurrentTransactionName().isEmpty())
    {
        kind = Kind::loose;
        return;
    }
    kind = Kind::none;
    operationTurn = true;
    triggerAsyncUpdate();
}

void ParameterSteps::open (Kind k, int i, float old, bool newTransaction)
{
    // The step before is complete: it takes its last name now (no step is dropped here: this
    // may run inside the history's own write).
    if ((kind == Kind::press || kind == Kind::loose) && unnamed && isCurrent())
        giveName();

    kind = k;
    std::copy (std::begin (written), std::end (written), std::begin (before));
    if (i >= 0)
        before[i] = old;
    touched.reset();
    waiting = newTransaction;
    unnamed = false;
    name = {};
    thisTurn = true;
    if (newTransaction)
        undo.beginNewTransaction();
    triggerAsyncUpdate();
}

void ParameterSteps::join (int i)
{
    touched.set ((size_t) i);
    waiting = false;
    unnamed = true;
    lastWrite = juce::Time::getMillisecondCounter();
    triggerAsyncUpdate();
}

bool ParameterSteps::continues (int i) const
{
    if (thisTurn)
        return true;
    // Only a parameter the step already holds: a change of another one is a step of its own.
    if (! touched[(size_t) i])
        return false;
    const auto& momentary = momentaryKeys();
    if (momentary[(size_t) i] && (touched & ~momentary).none())
        return true;   // a momentary key held down and let go is one change, however long it was held
    // Wheel notches, repeated keys, the host's automation playing: one step while it goes on.
    return juce::Time::getMillisecondCounter() - lastWrite <= runMs;
}

bool ParameterSteps::isCurrent() const
{
    if (waiting)
        return true;
    // Renamed by someone else (an operation naming the step it found open): no longer ours.
    return undo.getNumActionsInCurrentTransaction() > 0 && undo.getCurrentTransactionName() == name;
}

bool ParameterSteps::onlyMomentaryAtRest() const
{
    if (touched.none() || (touched & ~momentaryKeys()).any())
        return false;
    for (int i = 0; i < count; ++i)
        if (touched[(size_t) i] && ! (std::abs (written[i] - before[i]) <= 1.0e-6f))
            return false;
    return true;
}

juce::String ParameterSteps::label() const
{
    return valuesStepLabel (before, written, before + kTowerParamCount, written + kTowerParamCount,
                            [this] (int i, float v) { return parameterText (processor.towerParams[i], v); },
                            [this] (int i, float v) { return parameterText (processor.harpParams[i], v); });
}

//==============================================================================
void ParameterSteps::settle()
{
    if (undo.isPerformingUndoRedo())
        return;
    resolveAdopted();
    if (kind == Kind::none || kind == Kind::adopted || ! unnamed)
        return;
    if (! isCurrent())
    {
        kind = Kind::none;
        return;
    }

    if (onlyMomentaryAtRest())
    {
        // Undoing it changes nothing: a key at rest is written back at rest.
        kind = Kind::none;
        undo.undoCurrentTransactionOnly();
        return;
    }

    giveName();
}

void ParameterSteps::giveName()
{
    name = stepName (label());
    undo.setCurrentTransactionName (name);
    unnamed = false;
}

void ParameterSteps::handleAsyncUpdate()
{
    thisTurn = false;
    operationTurn = false;
    settle();
}

void ParameterSteps::beginPress (int movedAtPress)
{
    operationTurn = false;
    // Writes the changes from before the press into the steps before it (a press that never saw
    // its release included); the moved control's write opens the press's step.
    pressBeginning = true;
    pressMoved = movedAtPress;
    openedByMove = false;
    processor.flushParameterState();
    pressBeginning = false;
    pressMoved = -1;

    if (! openedByMove)
        open (Kind::press, -1, 0.0f);
    pressOpen = true;
}

bool ParameterSteps::endPress()
{
    processor.flushParameterState();   // names the press's step, or drops it, through settle
    const bool holds = pressOpen && kind == Kind::press && ! waiting && isCurrent();
    pressOpen = false;
    if (kind == Kind::press)
        kind = Kind::none;
    return holds;
}

void ParameterSteps::operationBegins()
{
    kind = Kind::none;
    operationTurn = true;
    triggerAsyncUpdate();
}

void ParameterSteps::historyMoved()
{
    kind = Kind::none;
}
