#pragma once

#include "processor/TalvOskaProcessor.h"

#include <algorithm>
#include <atomic>
#include <iterator>
#include <vector>

// What tests and fuzz targets may see of the processor's private state, and the few resets
// they need to replay an input alone. Product code never includes this.
struct ProcessorProbe
{
    static int lastInstrument (const TalvOskaProcessor& p) { return p.lastInstrument; }
    static int passedWhileBypassedCount (const TalvOskaProcessor& p) { return p.passedWhileBypassedCount; }
    static int owedNoteOffCount (const TalvOskaProcessor& p) { return p.owedNoteOffs.total; }

    static std::atomic<int>& outChannel (TalvOskaProcessor& p) { return p.outChannel; }
    static std::atomic<bool>& thru (TalvOskaProcessor& p) { return p.thru; }
    static bool& randomRequest (TalvOskaProcessor& p) { return p.randomRequest; }

    // TAKE's state, for tests that set up or look into a take without playing one.
    static bool& recording (TalvOskaProcessor& p) { return p.recording; }
    static bool& takeFromHarp (TalvOskaProcessor& p) { return p.takeFromHarp; }
    static std::vector<TakeEvent>& takeEvents (TalvOskaProcessor& p) { return p.takeEvents; }
    static double& takeTempo (TalvOskaProcessor& p) { return p.takeTempo; }
    static juce::File& lastTake (TalvOskaProcessor& p) { return p.lastTake; }

    // Forgets what the audio callback remembers from earlier blocks, as after construction.
    static void forgetCallbackBookkeeping (TalvOskaProcessor& p) { p.blockRunner.reset(); }
};
