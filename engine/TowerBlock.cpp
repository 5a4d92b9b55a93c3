/*
 * Takes over pending material when its lock is free, then empties the MIDI buffer, so input does
 * not pass through either.
 */
#include "engine/TowerEngine.h"

// Placeholder until the tower's ringers land: the tower sends nothing.
void TowerEngine::prepare (double newSampleRate)
{
    sampleRate = newSampleRate;
    out.ensureSize (32768);
    towerRandom.setSeed (0x4F534B41);
}

void TowerEngine::runBlock (juce::MidiBuffer& io, const float*, const BlockTiming&)
{
    // A busy lock leaves the flag set for a later block.
    if (materialPending.load() && materialLock.tryEnter())
    {
        liveMaterial = pendingMaterial;
        materialPending.store (false);
        materialLock.exit();
    }
    io.clear();
}

void TowerEngine::flush (juce::MidiBuffer&) {}
