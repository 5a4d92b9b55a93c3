#pragma once

#include "processor/Held.h"
#include "engine/TakeTap.h"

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
};
