#pragma once

#include "support/EngineHarness.h"
#include "support/TempHome.h"
#include "processor/ParameterTables.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

// One note-on or note-off as it left the processor, at its absolute sample.
struct NoteEvent
{
    juce::int64 sample;
    int note;
    int velocity;
    int channel;
    bool on;

    bool operator== (const NoteEvent& o) const
    {
        return sample == o.sample && note == o.note && velocity == o.velocity && channel == o.channel && on == o.on;
    }
};

inline std::ostream& operator<< (std::ostream& os, const NoteEvent& e)
{
    return os << (e.on ? "on " : "off ") << e.note << " v" << e.velocity << " ch" << e.channel << " @" << e.sample;
}

// A processor playing THE HARP at 48 kHz in blocks of 512, with the host's transport stopped
// unless a test starts it. At 120 BPM one beat is 24000 samples, a 1/16 step 6000.
struct HarpRig
{
    TempHome home;                              // first: the processor reads files under HOME
    std::unique_ptr<EngineHarness> harness;

    explicit HarpRig (int blockSize = 512, double rate = 48000.0)
        : harness (std::make_unique<EngineHarness> (rate, blockSize))
    {
        harness->setTower (TowerIndex::instrument, 1.0f);
    }

    EngineHarness& h() { return *harness; }
    HarpEngine& harp() { return harness->processor.harp; }

    void set (int harpIndex, float value) { harness->setHarp (harpIndex, value); }

    void hostPlays (double bpm = 120.0, double ppq = 0.0)
    {
        harness->playHead.playing = true;
        harness->playHead.bpm = bpm;
        harness->playHead.ppq = ppq;
    }

    void key (juce::int64 sample, int note, int velocity = 100, int channel = 1)
    {
        harness->addInput (sample, juce::MidiMessage::noteOn (channel, note, (juce::uint8) velocity));
    }

    void release (juce::int64 sample, int note, int channel = 1)
    {
        harness->addInput (sample, juce::MidiMessage::noteOff (channel, note, (juce::uint8) 0));
    }

    void controller (juce::int64 sample, int number, int value, int channel = 1)
    {
        harness->addInput (sample, juce::MidiMessage::controllerEvent (channel, number, value));
    }

    void lanes (int lane, std::initializer_list<float> steps)
    {
        auto& held = harness->processor.held;
        int i = 0;
        for (float s : steps)
            held.lanes.lane[lane][i++] = s;
        harness->processor.publishLanes();
    }

    void run (juce::int64 samples) { harness->run (samples); }

    std::vector<NoteEvent> notes() const
    {
        std::vector<NoteEvent> result;
        for (const auto& e : harness->output)
        {
            const auto& m = e.message;
            if (m.isNoteOn())
                result.push_back ({ e.sample, m.getNoteNumber(), m.getVelocity(), m.getChannel(), true });
            else if (m.isNoteOff())
                result.push_back ({ e.sample, m.getNoteNumber(), 0, m.getChannel(), false });
        }
        return result;
    }

    std::vector<NoteEvent> noteOns() const
    {
        std::vector<NoteEvent> result;
        for (const auto& e : notes())
            if (e.on)
                result.push_back (e);
        return result;
    }

    std::vector<int> onPitches() const
    {
        std::vector<int> result;
        for (const auto& e : noteOns())
            result.push_back (e.note);
        return result;
    }

    // Samples of every output event with this single status byte (clock, start, stop).
    std::vector<juce::int64> samplesOf (juce::uint8 status) const
    {
        std::vector<juce::int64> result;
        for (const auto& e : harness->output)
            if (e.message.getRawDataSize() == 1 && e.message.getRawData()[0] == status)
                result.push_back (e.sample);
        return result;
    }

    // Every note-on has its note-off, and no note-off comes without a note-on before it.
    void expectBalanced() const
    {
        int open[16][128] = {};
        for (const auto& e : notes())
        {
            int& n = open[e.channel - 1][e.note];
            if (e.on)
                ++n;
            else
            {
                EXPECT_GT (n, 0) << "note-off without note-on: " << e;
                n = std::max (n - 1, 0);
            }
        }
        for (int c = 0; c < 16; ++c)
            for (int k = 0; k < 128; ++k)
                EXPECT_EQ (open[c][k], 0) << "hanging note " << k << " on channel " << c + 1;
    }

};

// The harp's random generator, mirrored: the same seed the prepare sets, one draw per call.
struct HarpDraws
{
    HarpDraws() { random.setSeed (0x4D4F5256); }
    juce::uint32 next() { return (juce::uint32) random.nextInt(); }
    static float asFloat (juce::uint32 r) { return std::min ((float) ((double) r / 4294967296.0), 0.9999999f); }
    juce::Random random;
};
