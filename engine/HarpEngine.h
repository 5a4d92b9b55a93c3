#pragma once

#include "processor/Held.h"
#include "engine/TakeTap.h"
#include "engine/KeyCounts.h"
#include "engine/BlockTiming.h"
#include "engine/BlockEvents.h"
#include "engine/HarpStepRules.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <atomic>
#include <cstdint>

// A key that reaches the harp: its note and the velocity it was struck with.
struct HarpString
{
    int32_t note = 0;
    int32_t velocity = 0;
};

// One string of the pool the hand plays: a chord note moved by whole octaves.
struct PoolString
{
    int32_t note = 0;
    int32_t velocity = 0;
    bool inPlayedOctave = false;
};

// A note that falls beyond the current block; sample relative to the current block.
struct QueuedNote
{
    int32_t sample = 0;
    int32_t note = 0;
    int32_t velocity = 0;
    int32_t channel = 1;
    int32_t length = 0;
    uint8_t kind = 0;          // 0 the hand, 1 the left hand, 2 the canon
};

// One note a step played, kept for FREEZE; start and length in steps.
struct StepRecord
{
    int32_t note = 0;
    int32_t velocity = 0;
    int32_t channel = 1;
    float start = 0.0f;
    float length = 0.0f;
    bool leftHand = false;
};

// What the harp panel reads, copied by the audio thread under harpDisplayLock.
struct HarpDisplay
{
    int32_t stringCount = 0;
    int32_t note[48] = {};
    uint8_t inPlayedOctave[48] = {};
    int32_t hits[3][48] = {};
    int32_t current = -1;
    int32_t lanePos[7] = { -1, -1, -1, -1, -1, -1, -1 };
    int64_t stepsPlayed = 0;
    int64_t cycle = 1;
    int64_t stepsToCycle = 1;
    float arcPhase = -1.0f;
    float arcAmount = 0.0f;
    float openAmount = 0.0f;
    uint8_t running = 0;
    uint8_t holding = 0;
    uint8_t frozen = 0;
    uint8_t resting = 0;
    int32_t keyCount = 0;
    int32_t passedChannel = 0;
    int32_t passedOutside = 0;
    int32_t mode = 0;
};

// The harp's audio-thread state: the keys it holds, the strings it plays, its clock and
// scheduler, the notes it sounds and queues, and the steps it remembers for FREEZE.
// Everything here belongs to the audio thread (and to prepare between blocks) except the
// hand-over, display and take fields at the end.
struct HarpEngine
{
    // A note the harp has started and not yet ended; samples relative to the current block.
    // (Nested: the tower has a SoundingNote of its own.)
    struct SoundingNote
    {
        int32_t note = 0;
        int32_t channel = 1;
        int32_t startSample = 0;
        int32_t endSample = 0;
    };

    static constexpr int kMaxKeys = 32;
    static constexpr int kMaxStrings = 48;
    static constexpr int kMaxPath = 96;
    static constexpr int kMaxSounding = 256;
    static constexpr int kMaxQueued = 1024;
    static constexpr int kHistorySlots = 8;
    static constexpr int kHistoryNotes = 32;
    static constexpr int kMaxStepsPerStretch = 4096;
    static constexpr int kMaxTicksPerStretch = 4096;
    static constexpr int kOutputBytes = 32768;

    double sampleRate = 44100.0;
    int64_t samplesBefore = 0;

    // Keys.
    HarpString keys[kMaxKeys];
    int32_t keyCount = 0;
    HarpString heldKeys[kMaxKeys];
    int32_t heldCount = 0;
    HarpString chord[kMaxKeys];
    int32_t chordNotes[kMaxKeys] = {};   // the chord's notes alone, for the scale functions
    int32_t chordCount = 0;
    bool pedal = false;
    bool holding = false;
    int32_t lastKey = -1;
    KeyCounts passed;                  // keys passed through: note-offs owed downstream
    float pressure = 0.0f;
    float modWheel = 0.0f;
    int32_t lastVelocity = 0;
    int32_t passedChannel = 0;
    int32_t passedOutside = 0;

    // Strings and the hand.
    PoolString pool[kMaxStrings];
    int32_t poolCount = 0;
    int32_t sortedPool[kMaxStrings] = {};
    int32_t sortedCount = 0;
    int32_t harpPath[kMaxPath] = {};
    int32_t pathLength = 0;
    int32_t position = 0;
    int32_t currentString = 0;
    int32_t lastNote = -1;
    int32_t direction = 1;
    int32_t lastRandom = -1;
    int32_t extraOctaves = 0;

    int32_t stepSamples = 8;
    float arcAmount = 0.0f;
    float openAmount = 0.0f;
    float arcPhase = -1.0f;
    bool chordChanged = true;
    bool restart = true;

    int64_t laneCounter = 0;
    int64_t stepsPlayed = 0;
    int64_t laneCounterAtStep = 0;
    int32_t rootPc = 0;
    uint8_t scaleMask[12] = {};        // KEY / SCALE over the chord, set at every step with strings

    // Clock.
    bool running = false;
    bool ownClock = false;
    bool hostWasPlaying = false;
    bool hostPlaying = false;
    double anchorBeat = 0.0;
    int32_t anchorSample = 0;
    double samplesPerBeat = 22050.0;
    double ownPosition = 0.0;
    double expectedPpq = -1.0;
    double tempo = 120.0;

    // Scheduler.
    int64_t nextStep = 0;
    bool resync = true;
    double lastStepNominal = -1.0;
    double lastStepTime = -1.0e9;
    double lastStepLength = 0.0;
    int32_t pendingStart = -1;
    int64_t catchStep = -1;
    int32_t catchSample = -1;
    double catchNextTime = 0.0;
    int32_t numerator = 4;
    double nextClock = 0.0;

    int64_t emptyStepIndex = -1;
    int64_t emptyStepSample = 0;
    double emptyStepNext = 0.0;

    SoundingNote sounding[kMaxSounding];
    int32_t soundingCount = 0;
    QueuedNote queue[kMaxQueued];
    int32_t queueCount = 0;

    // Note-offs owed for notes that were sounding when prepare reset the harp.
    SoundingNote staleNotes[kMaxSounding];
    int32_t staleCount = 0;

    // The harp's own output for the current block, and the events gathered for it.
    juce::MidiBuffer out;
    BlockEvents events;
    int32_t blockLength = 0;

    // FREEZE.
    StepRecord history[kHistorySlots][kHistoryNotes];
    int32_t historyNotes[kHistorySlots] = {};
    int32_t historySlot = 0;
    int32_t historyCount = 0;
    bool frozen = false;
    int32_t freezeAnchor = 0;
    int32_t freezeCount = 0;

    // Display counters that change at every note.
    int32_t hits[3][kMaxStrings] = {};
    int32_t currentDisplay = -1;

    // Hand-over, display and take fields shared with the message thread.
    juce::SpinLock lanesLock;
    juce::SpinLock harpDisplayLock;
    talv::morvatek::Material liveLanes;
    bool liveLaneIsDefault[talv::morvatek::kLaneCount] = {};   // per lane of liveLanes
    bool liveLaneDefaultsKnown = false;                         // false until the first block reads them
    talv::morvatek::Material pendingLanes;
    std::atomic<bool> lanesPending { false };
    std::atomic<bool> allNotesOff { false };
    HarpDisplay harpDisplay;
    juce::Random harpRandom;
    TakeTap harpTap;

    //==============================================================================
    // Prepare-time reset: sample rate, room for output, queues emptied, clock stopped,
    // the fixed random seed. Notes still sounding get their note-offs at the start of the
    // next block (or in the next flush).
    void prepare (double newSampleRate);

    // The harp's block section: the input in io becomes its strings; its output replaces io.
    void runBlock (juce::MidiBuffer& io, const float* harpValues, const BlockTiming& timing);

    // Takes over lanes handed over since the last block, never waiting (the start of a block;
    // prepare's caller too, so that the first block has nothing to take over).
    void takeLanes() noexcept;

    // Note-offs for every sounding and passed-through note into dest; the harp forgets its
    // keys, strings, queue and clock.
    void flush (juce::MidiBuffer& dest);

    //==============================================================================
    // Pieces of the block section, public for the tests.

    // Beat of the step with index u, with step length d beats (SWING and RUBBER applied).
    double stepTime (int64_t u, double d, const float* harpValues) const noexcept;

    // Step length in beats for the block: RATE, HALF, DOUBLE.
    double stepLength (const float* harpValues) const noexcept;

    void updateHold (const float* harpValues, int sample);
    void render (int a, int b, const float* harpValues, double d);
    void emit (int sample, int note, int velocity, int channel, int length, int kind,
               const float* harpValues, double d);
    void playNote (int sample, int note, int velocity, int channel, int length, int kind);
    void playStep (int64_t u, int sample, double d, double nextTime, const float* harpValues);

private:
    struct StepContext;

    // The note or chord a step chose, with what its ornaments need to know.
    struct ChosenNotes
    {
        int notes[kMaxStrings];
        int velocities[kMaxStrings];
        int count = 0;
        bool single = true;        // one note (everything but CHORD)
        bool handsChoice = true;   // the hand chose (no NOTE lane role)
        int passingTarget = -1;    // the path's next string, for PASSING
    };

    double beatAt (int sample) const noexcept { return (sample - anchorSample) / samplesPerBeat + anchorBeat; }
    int sampleAtBeat (double beat) const noexcept;
    double rubberCycle (const float* harpValues) const noexcept;
    bool anyKeyHeld() const noexcept { return holding ? heldCount > 0 : keyCount > 0; }

    void restartHand (double clockBeat);
    void stopOwnClock (const float* harpValues, int sample);
    void followClock (const float* harpValues, const BlockTiming& timing);
    void openTake();
    void playQueued();

    // The input, message by message: keys become strings (or pass by), the pedal holds, the
    // controllers and pressure feed OPEN BY, everything else passes through.
    void handleInput (const juce::MidiMessageMetadata& m, int s, const float* harpValues);
    void takeNoteOn (const juce::MidiMessageMetadata& m, int s, const float* harpValues);
    void takeNoteOff (const juce::MidiMessageMetadata& m, int s, const float* harpValues);
    void takeController (const juce::MidiMessageMetadata& m, int s, const float* harpValues);
    void takePressure (const juce::MidiMessageMetadata& m, int s);
    void endNotesAndQueue (int sample);
    void endBlock();
    void publishDisplay (const float* harpValues);
    void sendStale (int sample);

    void passEvent (const juce::MidiMessageMetadata& m, int s);
    void noteOff (int sample, int note, int channel);
    void shortMessage (int sample, juce::uint8 status);

    void takeChord (int64_t u, double d, const float* harpValues);
    void buildPool (int extra, const float* harpValues);
    void buildPath (int mode);
    void placeHand (int oldPosition, int oldPathLength);
    // The named parts of playStep (HarpStepPlayer.cpp); the rules they follow are the pure
    // functions of HarpStepRules.h.
    void runArc (double beat, bool arcOn, const float* harpValues);
    void rememberEmptyStep (int64_t u, int sample, double nextTime);
    void finishStep (bool reverse, bool countHistory);
    void replayFrozen (int sample, double d, const float* harpValues);
    HarpLaneStep readLanes (const float* harpValues);
    StepContext stepContext (int sample, double d, const float* harpValues) const;
    void chooseNotes (ChosenNotes& chosen, int noteRole, bool reverse, const float* harpValues);
    int walkString();
    int randomString();
    int pathString (bool reverse, ChosenNotes& chosen);
    void playChosen (const StepContext& c, const ChosenNotes& chosen, const HarpLaneStep& lane, int ornament,
                     int ratchets, bool arcOn);
    void playHand (const StepContext& c, int offset, int note, int velocity, int length);
    void canonCopy (int sample, int note, int velocity, int length, const float* harpValues, double d);
    void queueOrPlay (int sample, int note, int velocity, int channel, int length, int kind);
    uint32_t draw() noexcept;
};
