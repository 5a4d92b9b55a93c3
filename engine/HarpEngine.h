#pragma once

#include "processor/Held.h"
#include "engine/TakeTap.h"
#include "engine/BlockTiming.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <atomic>

// The harp's audio-thread state. The fields shared with the message thread come last.
struct HarpEngine
{
    double sampleRate = 44100.0;

    // The harp's own output for the current block.
    juce::MidiBuffer out;

    juce::SpinLock lanesLock;
    juce::SpinLock harpDisplayLock;
    talv::morvatek::Material liveLanes;
    talv::morvatek::Material pendingLanes;
    std::atomic<bool> lanesPending { false };
    std::atomic<bool> allNotesOff { false };
    juce::Random harpRandom;
    TakeTap harpTap;

    // Prepare-time reset: sample rate, room for output, queues emptied, clock stopped,
    // the fixed random seed.
    void prepare (double newSampleRate);

    // The harp's block section: the input in io becomes its strings; its output replaces io.
    void runBlock (juce::MidiBuffer& io, const float* harpValues, const BlockTiming& timing);

    // Note-offs for every sounding note, into dest.
    void flush (juce::MidiBuffer& dest);
};
