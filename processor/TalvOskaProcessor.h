#pragma once

#include "processor/ParameterTables.h"
#include "processor/Held.h"
#include "processor/ParameterSteps.h"
#include "engine/BlockRunner.h"
#include "engine/MaterialSnapshot.h"
#include "engine/TowerEngine.h"
#include "engine/HarpEngine.h"
#include "engine/TakeTap.h"
#include "engine/MidiOut.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class MidiMap;

// What the RANDOM dock needs to go BACK to the state before its first roll and to the last roll.
struct RandomMemory
{
    float originalTower[kTowerParamCount] = {};
    bool hasOriginal = false;
    float originalHarp[kHarpParamCount] = {};
    bool hasOriginalHarp = false;
    std::optional<Held> originalHeld;
    float rollTower[kTowerParamCount] = {};
    float rollHarp[kHarpParamCount] = {};
    Held rollHeld;
    bool onOriginal = false;
};

// The hub of one instance: parameters, undo history, held snapshot, both engines, the MIDI map
// and TAKE. Created by the host (or the standalone wrapper) through createPluginFilter.
class TalvOskaProcessor : public juce::AudioProcessor,
                          public juce::Timer
{
public:
    using Held = ::Held;

    TalvOskaProcessor();
    ~TalvOskaProcessor() override;

    //==============================================================================
    const juce::String getName() const override { return "TALV OSKA"; }
    void prepareToPlay (double sampleRate, int maximumBlockSize) override;
    void releaseResources() override {}
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override;
    void processBlockBypassed (juce::AudioBuffer<float>&, juce::MidiBuffer&) override;
    using juce::AudioProcessor::processBlock;
    using juce::AudioProcessor::processBlockBypassed;

    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return true; }
    bool producesMidi() const override { return true; }
    bool hasEditor() const override { return true; }
    juce::AudioProcessorEditor* createEditor() override;

    int getNumPrograms() override;
    int getCurrentProgram() override;
    void setCurrentProgram (int index) override;
    const juce::String getProgramName (int index) override;
    void changeProgramName (int, const juce::String&) override {}

    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;

    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;

    void timerCallback() override;

    //==============================================================================
    // Undoable edits of the held snapshot and the parameters (message thread).
    // Every named step begins here: parameter changes made before it are written into the
    // history first, so they stay in the step before and this step holds only its own changes.
    void beginUndoStep (const juce::String& label);
    // The values are written into the open step at once unless writeNow is false, which only a
    // caller that ends the step with addHeldStep (which writes them) may pass.
    void applyTowerValues (const float* values, bool writeNow = true);
    void applyHarpValues (const float* values, bool writeNow = true);
    void addHeldStep (const Held& before);

    // One whole undoable edit of the held snapshot: keeps a copy, begins the step named by the
    // label, lets `change` edit the held snapshot (and set parameters with applyTowerValues /
    // applyHarpValues), then records the step with addHeldStep.
    void editHeld (const juce::String& label, const std::function<void (Held&)>& change);

    // The held preset's name as a save gives it (no undo step).
    void renamePreset (const juce::String& name);

    // A preset load clears the RANDOM memory's ORIGINAL: BACK has nothing to go back to.
    void forgetRandomOriginal() noexcept;

    // Undo and redo one whole step (parameters written into the history first).
    void undoStep();
    void redoStep();

    // Writes pending parameter changes into the parameter state's tree (and so into the open
    // undo transaction) at once.
    void flushParameterState();

    // Harp lane edits: one parameter as a host gesture; one lane step while drawing (audible at
    // once, no undo step); the end of a drawing gesture as one undo step; a whole operation on
    // the lanes and harp values as one undo step.
    // A drawing gesture may also be opened explicitly (a press, a double click, a step menu's
    // choice): the start becomes a fresh copy of the held snapshot.
    void setHarpParameter (int index, float value);
    void beginLaneEdit();
    void setLaneStep (int lane, int step, float value);
    void commitLaneEdit (const juce::String& label);
    void applyLaneOperation (int lane, const juce::String& label,
                             const std::function<void (talv::morvatek::Material&, std::array<float, kHarpParamCount>&)>& operation);

    // The stored state tree without the MIDI parts (also the content of a user preset file).
    juce::ValueTree buildStateTree();

    // Moves recorded TAKE events out of the engines' taps (message thread).
    void drainTakeFifos();

    // TAKE on the message thread: starting arms the current instrument's tap, stopping collects
    // what was played and writes it as a take file. Both return the status text.
    // settleMs: how long to wait after disarming for a block that may still be pushing records.
    juce::String startTake();
    juce::String stopTake (int settleMs = 30);
    bool isRecording() const noexcept { return recording; }
    juce::File lastTakeFile() const { return lastTake; }   // no file before the first saved take

    // What a MIDI clip is loaded as; the values cross into the editor's menus.
    enum class ClipUse : int { town = 0, bells = 1, card = 2, ringer = 3, harpLanes = 4 };

    // Imports a MIDI clip as one undo step; returns the status text, on failure too (message thread).
    juce::String importClip (const juce::File& file, ClipUse use, int ringer);
    juce::String importClipToHarp (const juce::File& file);

    // Loads a factory preset as one undo step; an index outside the list is ignored.
    void loadFactoryPreset (int index);

    // Brings a TALV MORVATEK preset file onto the harp as one undo step; false (and nothing
    // changed) when the file is no such preset.
    bool importMorvatekPreset (const juce::File& file);

    // MIDI SETTINGS (message thread; the audio thread's input filter reads them). The listen
    // channel is 0 (omni) to 16; program changes pick factory presets while the switch is on.
    int inputChannel() const noexcept { return inChannel.load(); }
    bool programChangePicksPresets() const noexcept { return programChange.load(); }
    void setInputChannel (int channel);   // clamped to 0..16
    void setProgramChange (bool on);

    // BOB (1) or SINGLE (2) at the tower's next lead end; any other value asks for nothing.
    void requestCall (int call);

    // RANDOM asked for by MIDI (set by the timer): answers true once per request and clears it,
    // so a request waits while no editor is open.
    bool takeRandomRequest() noexcept { return std::exchange (randomRequest, false); }

    // Hands the current held material / lanes to the audio thread.
    void publishMaterial();
    void publishLanes();

    // Plain values of all parameters as the host sees them now.
    void currentTowerValues (float* values) const;
    void currentHarpValues (float* values) const;

    //==============================================================================
    // What the editor, its views and panels share with the processor, in the order it is built
    // (the private members below follow). They change the parameters with host gestures, the
    // held snapshot through editHeld or a lane gesture, the RANDOM memory from the RANDOM dock,
    // and the rest through the verbs above.
    std::function<void (const juce::String&)> onStatus;
    // The open editor's refresh while it rests (nothing it shows moved for a second): the
    // processor's 100 ms timer runs it, so the program wakes once where it woke twice.
    std::function<void()> editorRestingRefresh;
    juce::UndoManager undoManager { 30000, 50 };
    juce::AudioProcessorValueTreeState parameters;
    juce::RangedAudioParameter* towerParams[kTowerParamCount] = {};
    std::atomic<float>* towerRaw[kTowerParamCount] = {};
    TowerEngine tower;
    juce::RangedAudioParameter* harpParams[kHarpParamCount] = {};
    std::atomic<float>* harpRaw[kHarpParamCount] = {};
    HarpEngine harp;
    Held held;
    std::optional<Held> laneEditStart;
    RandomMemory randomMemory;
    juce::Random random;
    std::unique_ptr<MidiMap> midiMap;
    // Places every parameter change written into the history in its undo step and names the
    // steps it opens (wheel turns, keys on a focused box, host automation, mapped controllers).
    std::unique_ptr<ParameterSteps> parameterSteps;

private:
    friend struct ProcessorProbe;   // tests and fuzz targets look at the private state through it

    static juce::AudioProcessorValueTreeState::ParameterLayout createLayout();
    void announceIfAsked();   // the next block after a restore reports every value once
    // A program chosen off the message thread: marks what it moved (its thread), and the next
    // block reports what a host moved since (audio thread).
    void markProgramMoves (const float* before) noexcept;   // before: heldValue of each parameter
    void reportHostMovesSinceProgram();
    juce::RangedAudioParameter* parameterAt (int index) const noexcept;   // tower, then harp
    float heldValue (int index) const noexcept;

    //==============================================================================
    // MIDI SETTINGS, stored with the state: the listen channel and the program-change switch
    // are read by the input filter; the send channel and thru are only kept.
    std::atomic<int> inChannel { 0 };
    std::atomic<int> outChannel { 1 };
    std::atomic<bool> programChange { true };
    std::atomic<bool> thru { false };

    bool randomRequest = false;   // set by the timer, taken by takeRandomRequest

    //==============================================================================
    // TAKE (message thread): the take being recorded and the last one saved.
    bool takeFromHarp = false;   // the take reads the harp's tap rather than the tower's
    bool recording = false;
    std::vector<TakeEvent> takeEvents;   // in arrival order
    double takeTempo = 120.0;            // the tempo of the last take
    juce::File lastTake;

    //==============================================================================
    // The audio callback's own bookkeeping (audio thread only).
    float towerValues[kTowerParamCount] = {};   // plain values of the parameters, retaken every block
    float harpValues[kHarpParamCount] = {};
    // The audio callback's work around the engines: input filter, switches, bypass, owed note-offs.
    BlockRunner blockRunner;
    // The runner's switch and bypass bookkeeping, read where the processor is at hand.
    int& lastInstrument = blockRunner.lastInstrument;
    int& passedWhileBypassedCount = blockRunner.passedWhileBypassedCount;
    KeyCounts& owedNoteOffs = blockRunner.owedNoteOffs;
    // A VST3 wrapper keeps the values a program chosen off the message thread set and reports
    // them after the next block; a restore or a host edit in between cannot reach that report
    // (the wrapper ignores changes made while it restores or while it applies the host's own
    // changes), so the host would set the program's values back over the restored or edited
    // ones. Set by a restore: the next block tells the host every parameter's value again.
    std::atomic<bool> announceParameters { false };
    // Set by such a program: the thread that loads it marks the parameters it moved (the only
    // values it leaves in the wrapper's store) with the values it left them at, and the next
    // block reports again only those a host has moved since, usually none.
    std::array<std::atomic<uint32_t>, (kParamCount + 31) / 32> programMoved {};
    std::array<std::atomic<float>, kParamCount> programLeft {};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TalvOskaProcessor)
};
