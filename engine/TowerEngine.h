#pragma once

#include "processor/MaterialSnapshot.h"
#include "engine/TakeTap.h"
#include "engine/BlockTiming.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <atomic>

// The tower's audio-thread state. The fields shared with the message thread come last.
struct TowerEngine
{
    double sampleRate = 44100.0;

    // The tower's own output for the current block.
    juce::MidiBuffer out;

    // Hand-over and display fields shared with the message thread.
    juce::SpinLock materialLock;
    juce::SpinLock towerDisplayLock;
    MaterialSnapshot liveMaterial;
    MaterialSnapshot pendingMaterial;
    std::atomic<bool> materialPending { false };
    std::atomic<int> callRequest { 0 };
    std::atomic<bool> allNotesOff { false };
    int callsTaken = 0;
    juce::Random towerRandom;
    TakeTap towerTap;

    TowerEngine()
    {
        clearSnapshot (liveMaterial);
        clearSnapshot (pendingMaterial);
    }

    // Prepare-time reset: sample rate, room for notes and output, clock as after a jump,
    // no parked notes, the fixed random seed, every ringer's last step forgotten.
    void prepare (double newSampleRate);

    // The tower's block section: takes the (filtered) input in io, and leaves the tower's
    // output in io.
    void runBlock (juce::MidiBuffer& io, const float* towerValues, const BlockTiming& timing);

    // Note-offs for every sounding note, into dest.
    void flush (juce::MidiBuffer& dest);
};
