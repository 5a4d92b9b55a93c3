#pragma once

// The nine audio-thread scenarios that the real-time benchmark times and the allocation test
// replays: a real processor at 48 kHz with its parameters, material and lanes set as in each
// scenario, driven block by block with scripted input and a scripted playhead.
//
// The rig leaves timing and allocation counting to its caller: beginBlock fills the host's
// MIDI buffer, process runs processBlock and nothing else, endBlock reads the output and moves
// the playhead on.

#include "processor/TalvOskaProcessor.h"
#include "tests/support/ScriptedPlayHead.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <algorithm>
#include <cstdint>
#include <vector>

enum class Scenario : int
{
    idle = 1,          // host stopped, no keys
    defaultTown,       // default settings, host playing at 120 BPM
    busyTower,         // four ringers at 1/32, human, strum, MPE with just tuning, touch, day, INPUT BELL
    lookAhead,         // FIRE with the touch "B" on all four ringers
    clipStress,        // four CLIP ringers with 512-note one-beat clips
    harpTypical,       // UP at 1/16 over three keys
    harpStress,        // CHORD over 48 strings, ratchets, canon, fastest rate doubled, hands, clock, arc, fill
    towerIntoHarp,     // the busy tower feeding the harp with canon
    inputFlood         // 1000 controllers per block with the harp running
};

constexpr int scenarioCount = 9;

inline Scenario scenarioAt (int index) noexcept { return static_cast<Scenario> (index + 1); }

inline const char* scenarioName (Scenario s) noexcept
{
    switch (s)
    {
        case Scenario::idle:          return "1_idle";
        case Scenario::defaultTown:   return "2_default_town";
        case Scenario::busyTower:     return "3_busy_tower";
        case Scenario::lookAhead:     return "4_look_ahead";
        case Scenario::clipStress:    return "5_clip_stress";
        case Scenario::harpTypical:   return "6_harp_typical";
        case Scenario::harpStress:    return "7_harp_stress";
        case Scenario::towerIntoHarp: return "8_tower_into_harp";
        case Scenario::inputFlood:    return "9_input_flood";
    }
    return "?";
}

// The time a block may take, in microseconds, or a negative value where no budget applies:
// a share of the block's real-time duration, for the heavy scenarios never more than 1 ms
// for blocks up to 512 samples. The light scenarios are held to 1 % from 64 samples up.
inline double scenarioBudgetMicroseconds (Scenario s, int blockSize, double sampleRate = 48000.0) noexcept
{
    const double blockMicroseconds = blockSize / sampleRate * 1.0e6;
    switch (s)
    {
        case Scenario::idle:
        case Scenario::defaultTown:
        case Scenario::harpTypical:
            return blockSize >= 64 ? 0.01 * blockMicroseconds : -1.0;
        case Scenario::busyTower:
        case Scenario::towerIntoHarp:
            return 0.10 * blockMicroseconds;
        case Scenario::lookAhead:
        case Scenario::clipStress:
        case Scenario::harpStress:
        case Scenario::inputFlood:
            return blockSize <= 512 ? std::min (1000.0, 0.25 * blockMicroseconds) : 0.25 * blockMicroseconds;
    }
    return -1.0;
}

class ScenarioRig
{
public:
    static constexpr double sampleRate = 48000.0;
    static constexpr int hostBufferBytes = 65536;   // the room a host gives its MIDI buffer
    static constexpr int floodControllers = 1000;

    ScenarioRig (Scenario s, int blockSize)
        : scenario (s), block (blockSize), audio (2, blockSize)
    {
        configure();
        processor.setPlayHead (&head);
        processor.prepareToPlay (sampleRate, block);
        midi.ensureSize (hostBufferBytes);
        firstInput.ensureSize (hostBufferBytes);
        everyInput.ensureSize (hostBufferBytes);
        writeInput();
    }

    ~ScenarioRig() { processor.setPlayHead (nullptr); }

    ScenarioRig (const ScenarioRig&) = delete;
    ScenarioRig& operator= (const ScenarioRig&) = delete;

    // Puts this block's input into the host's buffer (copied bytes: no allocation, no search).
    void beginBlock()
    {
        midi.clear();
        const auto& input = blocksRun == 0 ? firstInput : everyInput;
        midi.data.addArray (input.data.begin(), input.data.size());
    }

    // The audio callback, and nothing else.
    void process() { processor.processBlock (audio, midi); }

    // Reads the block's output and moves the playhead on; returns the events sent.
    int endBlock()
    {
        lastEvents = midi.getNumEvents();
        lastBytes = midi.data.size();
        ++blocksRun;
        if (head.playing)
            head.ppq += block / sampleRate * head.bpm / 60.0;
        return lastEvents;
    }

    TalvOskaProcessor processor;
    ScriptedPlayHead head;
    Scenario scenario;
    int block;
    juce::AudioBuffer<float> audio;
    juce::MidiBuffer midi;
    int blocksRun = 0;
    int lastEvents = 0;
    int lastBytes = 0;

private:
    juce::MidiBuffer firstInput;   // the first block's input: the keys the scenario holds
    juce::MidiBuffer everyInput;   // input repeated in every block (the controller flood)
    std::vector<int> keys;

    void tower (int index, float plain)
    {
        auto* p = processor.towerParams[index];
        p->setValueNotifyingHost (p->convertTo0to1 (plain));
    }

    void ringer (int r, int k, float plain) { tower (TowerIndex::ringer (r, k), plain); }

    void harp (int index, float plain)
    {
        auto* p = processor.harpParams[index];
        p->setValueNotifyingHost (p->convertTo0to1 (plain));
    }

    void hostPlays (double bpm)
    {
        head.playing = true;
        head.bpm = bpm;
    }

    // Four ringers (BOB on 8 bells, GRANDSIRE, FIRE, MIRROR) at 1/32 with full human feel and
    // strum, MPE with just tuning, THE LONG WALK, a 16-bar day, INPUT BELL on 8 held keys, 400 BPM.
    void busyTower()
    {
        namespace T = TowerIndex;
        const float methods[4] = { 2.0f, 3.0f, 7.0f, 6.0f };
        for (int r = 0; r < 4; ++r)
        {
            ringer (r, T::rOn, 1.0f);
            ringer (r, T::rMethod, methods[r]);
            ringer (r, T::rRate, 8.0f);
            ringer (r, T::rStrum, 1.0f);
        }
        tower (T::human, 1.0f);
        tower (T::mpe, 1.0f);
        tower (T::tuning, 1.0f);
        tower (T::touch, 7.0f);
        tower (T::dayOn, 1.0f);
        tower (T::dayBars, 0.0f);
        tower (T::input, 2.0f);
        tower (T::bells, 8.0f);
        keys = { 48, 52, 55, 59, 60, 64, 67, 71 };
        hostPlays (400.0);
    }

    void configure()
    {
        namespace T = TowerIndex;
        namespace H = HarpIndex;
        switch (scenario)
        {
            case Scenario::idle:
                break;

            case Scenario::defaultTown:
                hostPlays (120.0);
                break;

            case Scenario::busyTower:
                busyTower();
                break;

            case Scenario::lookAhead:
                // Every ringer rings FIRE on eight bells at 1/32 and calls a bob at every lead.
                for (int r = 0; r < 4; ++r)
                {
                    ringer (r, T::rOn, 1.0f);
                    ringer (r, T::rMethod, 7.0f);
                    ringer (r, T::rRate, 8.0f);
                }
                tower (T::touch, 1.0f);
                tower (T::bells, 8.0f);
                keys = { 48, 52, 55, 59, 60, 64, 67, 71 };
                hostPlays (400.0);
                break;

            case Scenario::clipStress:
            {
                // 512 notes in one beat on each ringer, every step of the card ringing.
                for (int r = 0; r < 4; ++r)
                {
                    ringer (r, T::rOn, 1.0f);
                    ringer (r, T::rMethod, 8.0f);
                    ringer (r, T::rCard, 0.0f);
                    ringer (r, T::rChannel, (float) (r + 1));
                    auto& clip = processor.held.material.ringerClips[r];
                    clip.beats = 1.0;
                    clip.notes.clear();
                    for (int i = 0; i < 512; ++i)
                    {
                        ClipNote n;
                        n.start = i / 512.0;
                        n.length = 1.0 / 32.0;
                        n.note = 36 + (i * 7 + r * 5) % 60;
                        n.velocity = 40 + i % 80;
                        clip.notes.push_back (n);
                    }
                }
                processor.publishMaterial();
                hostPlays (120.0);
                break;
            }

            case Scenario::harpTypical:
                tower (T::instrument, 1.0f);
                harp (H::mode, 0.0f);
                harp (H::rate, 5.0f);
                keys = { 60, 64, 67 };
                hostPlays (120.0);
                break;

            case Scenario::harpStress:
                tower (T::instrument, 1.0f);
                harp (H::mode, 12.0f);
                harp (H::rate, 0.0f);
                harp (H::doubleRate, 1.0f);
                harp (H::octaves, 4.0f);
                harp (H::octDir, 2.0f);
                harp (H::gate, 2.0f);
                harp (H::canonOn, 1.0f);
                harp (H::canonDelay, 0.0f);
                harp (H::handsOn, 1.0f);
                harp (H::clockOut, 1.0f);
                harp (H::arcOn, 1.0f);
                harp (H::fill, 1.0f);
                for (int s = 0; s < talv::morvatek::kLaneSteps; ++s)
                    processor.held.lanes.lane[4][s] = 4.0f;
                processor.publishLanes();
                for (int k = 0; k < 16; ++k)
                    keys.push_back (36 + 5 * k);
                hostPlays (400.0);
                break;

            case Scenario::towerIntoHarp:
                busyTower();
                tower (T::instrument, 2.0f);
                harp (H::canonOn, 1.0f);
                break;

            case Scenario::inputFlood:
                tower (T::instrument, 1.0f);
                harp (H::mode, 0.0f);
                harp (H::rate, 5.0f);
                keys = { 60, 64, 67 };
                hostPlays (120.0);
                break;
        }
    }

    void writeInput()
    {
        for (int k : keys)
            firstInput.addEvent (juce::MidiMessage::noteOn (1, k, (juce::uint8) 100), 0);

        if (scenario == Scenario::inputFlood)
        {
            // Controllers 1 to 63 (never the pedal or the channel-mode messages), spread evenly
            // over the block, in time order.
            for (int i = 0; i < floodControllers; ++i)
            {
                const auto m = juce::MidiMessage::controllerEvent (1 + i % 16, 1 + i % 63, i % 128);
                const int sample = (int) ((int64_t) i * block / floodControllers);
                append (everyInput, m, sample);
                append (firstInput, m, sample);
            }
        }
    }

    // Appends an event at the end of a buffer (events arrive in time order).
    static void append (juce::MidiBuffer& buffer, const juce::MidiMessage& m, int sample)
    {
        const juce::int32 time = sample;
        const auto size = (juce::uint16) m.getRawDataSize();
        buffer.data.addArray (reinterpret_cast<const juce::uint8*> (&time), (int) sizeof (time));
        buffer.data.addArray (reinterpret_cast<const juce::uint8*> (&size), (int) sizeof (size));
        buffer.data.addArray (m.getRawData(), m.getRawDataSize());
    }
};
