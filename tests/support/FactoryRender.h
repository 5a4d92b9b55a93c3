#pragma once

#include "processor/TalvOskaProcessor.h"
#include "support/ScriptedPlayHead.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <cstdint>

// Plays one factory program the way a user meets it: a fresh processor at 48 kHz in blocks of
// 256 under a host playing at 120 BPM, four keys held from the first block, the program chosen
// after eight blocks of INIT (so the engines take it over while they play), the keys released
// and pressed again two blocks later (an instrument the program switched to hears them) and
// released after three quarters of the run. Returns a 64-bit FNV-1a hash of every byte the processor
// sent, with each event's block and sample.
inline uint64_t renderFactoryProgram (int index, int blocks = 600)
{
    constexpr double rate = 48000.0;
    constexpr int blockSize = 256;
    constexpr int keys[] = { 48, 60, 64, 67 };

    TalvOskaProcessor processor;
    processor.stopTimer();
    ScriptedPlayHead head;
    head.playing = true;
    head.bpm = 120.0;
    processor.setPlayHead (&head);
    processor.prepareToPlay (rate, blockSize);

    juce::AudioBuffer<float> audio (2, blockSize);
    juce::MidiBuffer midi;
    midi.ensureSize (65536);

    uint64_t hash = 0xcbf29ce484222325ull;
    auto mix = [&hash] (uint64_t value, int bytes)
    {
        for (int i = 0; i < bytes; ++i)
        {
            hash ^= (value >> (8 * i)) & 0xff;
            hash *= 0x100000001b3ull;
        }
    };

    for (int block = 0; block < blocks; ++block)
    {
        if (block == 8)
            processor.loadFactoryPreset (index);

        midi.clear();
        if (block == 0 || block == 10)
            for (int k : keys)
                midi.addEvent (juce::MidiMessage::noteOn (1, k, (juce::uint8) 100), 10);
        if (block == 9 || block == blocks * 3 / 4)
            for (int k : keys)
                midi.addEvent (juce::MidiMessage::noteOff (1, k), 100);

        processor.processBlock (audio, midi);

        for (const auto m : midi)
        {
            mix ((uint64_t) block, 4);
            mix ((uint64_t) m.samplePosition, 4);
            for (int i = 0; i < m.numBytes; ++i)
                mix (m.data[i], 1);
        }
        head.ppq += blockSize / rate * head.bpm / 60.0;
    }

    processor.setPlayHead (nullptr);
    return hash;
}
