#include "processor/TalvOskaProcessor.h"

void TalvOskaProcessor::prepareToPlay (double, int)
{
}

void TalvOskaProcessor::processBlock (juce::AudioBuffer<float>& audio, juce::MidiBuffer&)
{
    if (! audio.hasBeenCleared())
        audio.clear();
}

void TalvOskaProcessor::processBlockBypassed (juce::AudioBuffer<float>& audio, juce::MidiBuffer&)
{
    if (! audio.hasBeenCleared())
        audio.clear();
}
