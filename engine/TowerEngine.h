#pragma once

#include "processor/ParameterTables.h"
#include "engine/MaterialSnapshot.h"
#include "engine/TakeTap.h"
#include "engine/BlockEvents.h"
#include "engine/BlockTiming.h"
#include "engine/KeyCounts.h"
#include "engine/Harmony.h"
#include "engine/RowStepper.h"
#include "engine/TowerDisplay.h"
#include "engine/ParamValues.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <atomic>
#include <cstdint>

// One ringer: its method's state, its place in the row and its step counters.
struct RingerState
{
    RowStepper stepper;
    int32_t place = 0;
    int64_t cardStep = 0;          // never reset
    int64_t lastStep = -1;         // the last step on the RATE grid dealt with
    double lastRate = 0.0;
    bool gapPending = false;
    int32_t touchIndex = 0;
    int32_t rowsToHomeWithTouch = 0;
    int32_t currentBell = -1;
};

// The tower's audio-thread state. The fields shared with the message thread come last.
//
// Output bound: the block's output is held to outputBytes bytes and maxEvents events. Room for
// the note-off of every sounding note is always held back, so a note-off is never lost: when a
// block is so busy that the room runs out, further pass-through messages and new notes are
// dropped (a dropped note never sounds, so it needs no note-off).
struct TowerEngine
{
    // A tower note between its note-on and its note-off (nested: the harp has its own).
    struct SoundingNote
    {
        int32_t note = 0;
        int32_t channel = 1;     // as sent, 1..16
        int32_t ringer = 0;
        int32_t startSample = -1;   // relative to the current block; -1 once its block is over
        int32_t endSample = 0;      // relative to the current block; may lie beyond it
    };

    // A note whose start falls past the end of its block.
    struct ParkedNote
    {
        int32_t ringer = 0;
        int32_t note = 0;
        int32_t velocity = 0;
        int32_t channel = 1;
        int32_t sample = 0;      // relative to the next block once the block is over
        int32_t length = 0;      // samples
    };

    static constexpr int maxSounding = 512;
    static constexpr int maxParked = 256;
    static constexpr int maxEvents = 4096;
    static constexpr int outputBytes = 32768;
    static constexpr int noteOffBytes = 6 + 3;   // header and a three-byte message

    double sampleRate = 44100.0;

    // Keys.
    uint8_t keyDown[128] = {};
    int32_t heldKeys[128] = {};
    int32_t heldCount = 0;
    int32_t latchedKeys[128] = {};
    int32_t latchedCount = 0;
    bool keysHeld = false;
    KeyCounts passed;               // keys passed on with THRU: note-offs owed downstream

    // Bells.
    BellSet bells;
    BellSet previousVoicing;
    int32_t bellSource = 0;
    int32_t justRoot = 0;

    // Clock.
    double internalBeat = 0.0;
    bool internalRunning = false;
    double lastBlockEnd = -1.0;
    double blockStart = 0.0;
    double samplesPerBeat = 1.0;

    // Day.
    float dayLight = 0.0f;
    int32_t lastDayBar = -1;
    bool dayActive = false;

    // Notes.
    SoundingNote sounding[maxSounding];
    int32_t soundingCount = 0;
    juce::MidiBuffer out;
    ParkedNote parked[maxParked];
    int32_t parkedCount = 0;
    ParkedNote dueNotes[maxParked];   // finishBlock's room for the parked notes that start now

    int32_t blockLength = 0;
    bool hostWasPlaying = false;
    bool mpeActive = false;
    int32_t mpeNextChannel = 2;

    RingerState ringers[4];

    // Values of the current block, left by the clock for the ringers.
    float values[kTowerParamCount] = {};   // the block's tower values, COLOUR with the day's boost
    double blockEnd = 0.0;
    double previousBlockEnd = -1.0;
    double bpm = 120.0;
    int32_t numerator = 4;
    bool clockRuns = false;
    float dayPosition = -1.0f;
    int32_t dayBar = 0;
    int32_t dayLength = 0;
    bool lastBarOfDay = false;
    int32_t townChord = -1;

    // The block's output, in generation order until it is written. Passed-through input points
    // into the input buffer, which stays untouched until the output replaces it.
    BlockEvents events;

    // Hand-over and display fields shared with the message thread.
    juce::SpinLock materialLock;
    juce::SpinLock towerDisplayLock;
    MaterialSnapshot liveMaterial;
    MaterialSnapshot pendingMaterial;
    std::atomic<bool> materialPending { false };
    std::atomic<int> callRequest { 0 };
    std::atomic<bool> allNotesOff { false };
    TowerDisplay towerDisplay;
    int callsTaken = 0;
    juce::Random towerRandom;
    TakeTap towerTap;

    TowerEngine()
    {
        clearSnapshot (liveMaterial);
        clearSnapshot (pendingMaterial);
    }

    // Prepare-time reset: sample rate, room for the output, every sounding note due at the next
    // block's first sample, clock as after a jump, no parked notes, the fixed random seed, every
    // ringer's last step forgotten.
    void prepare (double newSampleRate);

    // The tower's block section: takes the (filtered) input in io, and leaves the tower's
    // output in io.
    void runBlock (juce::MidiBuffer& io, const float* towerValues, const BlockTiming& timing);

    // Note-offs at sample 0 for every sounding note, parked notes dropped, keys released (the
    // latched chord stays); the note-offs are appended to dest, whose room is destBytes.
    void flush (juce::MidiBuffer& dest, int destBytes);

    // Note-offs at sample 0 for every sounding note and every key passed on with THRU, appended
    // to dest; keys and parked notes stay. For a switch that sends the tower's output somewhere
    // else from now on: the notes already out must end where they went.
    void endSounding (juce::MidiBuffer& dest, int destBytes);

    //==============================================================================
    // Parts of the block section (TowerClock.cpp, TowerBells.cpp, Ringers.cpp, TowerNotes.cpp).
    void takeMaterial() noexcept;   // also called by prepare's caller: the first block takes nothing over
    void readInput (const juce::MidiBuffer& input) noexcept;
    void switchMpe() noexcept;
    void runClock (const BlockTiming& timing) noexcept;
    void runDay() noexcept;
    void takeCalls() noexcept;
    void chooseBells() noexcept;
    void ringRingers() noexcept;
    void ringSteps (int r, double rate) noexcept;
    void ringStep (int r, double t, double rate) noexcept;
    void ringClip (int r, double rate) noexcept;
    void finishBlock() noexcept;
    void writeOutput (juce::MidiBuffer& io) noexcept;

    // Ringers.
    void restartRinger (int r, int count, int method) noexcept;
    void nextRow (int r) noexcept;
    void publishRow (int r) noexcept;
    void writeDisplay() noexcept;

    // Notes.
    void startNote (int ringer, int note, int velocity, int channel, int64_t sample, int64_t length) noexcept;
    void endNote (const SoundingNote& n, int sample) noexcept;
    void endAllNotes() noexcept;     // every sounding note off at sample 0, parked notes dropped
    void removeSounding (int index) noexcept;
    void sendRpn (int channel, int number, int value) noexcept;

    // Output budget.
    bool hasRoom (int newEvents, int newBytes, int newSounding) const noexcept;
    void emit (int sample, juce::uint8 b0, juce::uint8 b1, juce::uint8 b2, int size = 3) noexcept;
    void emitExternal (int sample, const juce::uint8* data, int size) noexcept;
    void pushTake (int sample, int note, int velocity, int channel, bool noteOn) noexcept;

    // Ringer r's value k, read as both engines read their values (ParamValues.h).
    bool ringerOn (int r, int k) const noexcept { return paramOn (values, TowerIndex::ringer (r, k)); }
    int ringerInt (int r, int k, int lo, int hi) const noexcept
    {
        return paramInt (values, TowerIndex::ringer (r, k), lo, hi);
    }
    float ringerFloat (int r, int k) const noexcept { return values[TowerIndex::ringer (r, k)]; }
};
