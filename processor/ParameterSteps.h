#pragma once

#include "processor/ParameterTables.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <bitset>
#include <utility>
#include <vector>

class TalvOskaProcessor;

// Which undo step each parameter change joins, and the names of the steps this opens.
//
// The parameter state writes parameter changes into the undo history from its own timer, or at
// once when it is flushed. This hears every such write (message thread) and places it:
// - during a press on the editor (beginPress .. endPress) it joins the press's step;
// - in the message-loop turn of a named operation (beginUndoStep) it joins the operation's step;
// - otherwise (a wheel turn, keys on a focused box, a popup's choice, host automation, a mapped
//   controller) it opens a step of its own, unless it continues the step this opened last: a
//   write in the same turn, or one of the step's own parameters again within half a second of
//   its last write (wheel notches, repeated keys, automation playing).
// Every step opened here is named from the values when it opened and the values now, and named
// again as it grows. A step whose only changes are momentary keys, all back at rest, is taken
// out of the history again (what could be redone before it comes back).
//
// The values it compares are the ones written into the state, so a step's name always says what
// its undo does.
class ParameterSteps : private juce::ValueTree::Listener,
                       private juce::AsyncUpdater
{
public:
    static constexpr int count = kTowerParamCount + kHarpParamCount;
    // How long after its last write a step still takes the next write of one of its own
    // parameters (wheel notches, repeated keys).
    static constexpr juce::uint32 runMs = 500;

    explicit ParameterSteps (TalvOskaProcessor& processor);
    ~ParameterSteps() override;

    // A press on the editor begins: writes pending from before it are placed first; the press's
    // step opens at the write of `movedAtPress` (a control that moved at the press, before the
    // editor heard it; -1 for none, else an index of this class: tower, then harp) or else now.
    void beginPress (int movedAtPress);
    // The press ends: its changes are written and named (or the step dropped); later writes
    // open their own steps.
    // True when the step holds changes.
    bool endPress();

    // A named operation began its step (after writing what came before it).
    void operationBegins();
    // The history moved or was cleared under the steps (undo, redo, a restored state).
    void historyMoved();

    // After the parameter state was flushed: names the open step, or drops a step of momentary
    // keys at rest.
    void settle();

    // The index of this class for a parameter index of the processor; -1 for none.
    int indexOfParameter (int processorParameterIndex) const;

private:
    // adopted: a step someone else asked the history for, opened by a write here; once the
    // write is in, it is an operation's (named) or a loose one (unnamed, after an undo).
    enum class Kind { none, press, loose, adopted };

    void valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property) override;
    void valueTreeRedirected (juce::ValueTree&) override { readWritten(); }
    void handleAsyncUpdate() override;

    juce::RangedAudioParameter* parameter (int index) const;
    int indexOfId (const juce::var& id) const;   // -1 for none
    void readWritten();
    void place (int index, float old);
    void open (Kind kind, int index, float old, bool newTransaction = true);
    void resolveAdopted();
    void join (int index);
    bool continues (int index) const;
    bool isCurrent() const;
    bool onlyMomentaryAtRest() const;
    juce::String label() const;
    void giveName();

    TalvOskaProcessor& processor;
    juce::UndoManager& undo;
    std::vector<int> indexOfProcessorParameter;
    std::vector<std::pair<const void*, int>> idTexts;   // where each parameter's id text lies, sorted

    // The plain value of every parameter as the state holds it.
    float written[count] = {};

    // The step this opened last.
    Kind kind = Kind::none;
    float before[count] = {};
    std::bitset<count> touched;
    bool waiting = false;      // opened, nothing written into it yet
    bool thisTurn = false;     // opened in the current message-loop turn
    bool unnamed = false;      // written into since it was last named
    juce::String name;         // the name it was given last
    juce::uint32 lastWrite = 0;

    bool pressOpen = false;
    bool pressBeginning = false;
    bool openedByMove = false;
    int pressMoved = -1;
    bool operationTurn = false;

    JUCE_DECLARE_NON_COPYABLE (ParameterSteps)
};
