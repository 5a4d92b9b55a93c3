#include "engine/HarpEngine.h"

// Placeholder until the harp's scheduler lands: the harp passes its input through.
void HarpEngine::prepare (double newSampleRate)
{
    sampleRate = newSampleRate;
    out.ensureSize (32768);
    harpRandom.setSeed (0x4D4F5256);
}

void HarpEngine::runBlock (juce::MidiBuffer& io, const float*, const BlockTiming&)
{
    if (lanesPending.load() && lanesLock.tryEnter())
    {
        liveLanes = pendingLanes;
        lanesPending.store (false);
        lanesLock.exit();
    }
}

void HarpEngine::flush (juce::MidiBuffer&) {}
