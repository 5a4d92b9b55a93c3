#pragma once

#include "processor/TalvOskaProcessor.h"
#include "support/AllocationCounter.h"
#include "support/ScriptedPlayHead.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>
#include <vector>

// One MIDI event with its absolute sample position since the start of the run.
struct TimedEvent
{
    juce::int64 sample;
    juce::MidiMessage message;
};

// Drives a real processor block by block: input events at absolute sample positions, a scripted
// playhead that advances with the blocks while playing, and the output collected with absolute
// sample positions. Counts heap allocations inside processBlock after the first block.
class EngineHarness
{
public:
    explicit EngineHarness (double rate = 48000.0, int blockSize = 512)
        : sampleRate (rate), block (blockSize), audio (2, blockSize)
    {
        processor.setPlayHead (&playHead);
        processor.prepareToPlay (sampleRate, block);
        midi.ensureSize (65536);
    }

    ~EngineHarness() { processor.setPlayHead (nullptr); }

    // Sets a parameter by table index to a plain value, as the host would.
    void setTower (int index, float plainValue)
    {
        auto* p = processor.towerParams[index];
        p->setValueNotifyingHost (p->convertTo0to1 (plainValue));
    }

    void setHarp (int index, float plainValue)
    {
        auto* p = processor.harpParams[index];
        p->setValueNotifyingHost (p->convertTo0to1 (plainValue));
    }

    void addInput (juce::int64 sample, const juce::MidiMessage& m) { input.push_back ({ sample, m }); }

    // Runs blocks until `samples` more samples have been processed.
    void run (juce::int64 samples)
    {
        const juce::int64 end = position + samples;
        while (position < end)
        {
            const int n = (int) std::min<juce::int64> (block, end - position);
            midi.clear();
            for (const auto& e : input)
                if (e.sample >= position && e.sample < position + n)
                    midi.addEvent (e.message, (int) (e.sample - position));

            juce::AudioBuffer<float> view (audio.getArrayOfWritePointers(), 2, n);
            {
                AllocationCounter counter;
                processor.processBlock (view, midi);
                if (blocksRun > 0)
                    allocations += counter.count();
            }
            ++blocksRun;

            for (const auto m : midi)
                output.push_back ({ position + m.samplePosition, m.getMessage() });

            position += n;
            if (playHead.playing)
                playHead.ppq += (double) n / sampleRate * playHead.bpm / 60.0;
        }
    }

    std::vector<TimedEvent> notesOn() const
    {
        std::vector<TimedEvent> result;
        for (const auto& e : output)
            if (e.message.isNoteOn())
                result.push_back (e);
        return result;
    }

    TalvOskaProcessor processor;
    ScriptedPlayHead playHead;
    double sampleRate;
    int block;
    juce::AudioBuffer<float> audio;
    juce::MidiBuffer midi;
    std::vector<TimedEvent> input;
    std::vector<TimedEvent> output;
    juce::int64 position = 0;
    int blocksRun = 0;
    std::size_t allocations = 0;
};
