// A host's audio thread driven by a script: prepare with any rate and block size, parameters set
// to any values, MIDI events of every kind (also floods and truncated events), playhead jumps
// (tempo, position, signature, transport, no playhead at all), blocks of 0 to max samples,
// bypassed blocks, program changes, the message-thread timer, and a second prepare.
// After each block: the audio stays silent, the output MIDI is well-formed and in time order
// inside the block. At the end the host releases the keys it still holds and the plug-in is
// bypassed: every note-on it sent must then have had its note-off.

#include "FuzzSupport.h"
#include "tests/support/ProcessorProbe.h"
#include "tests/support/ScriptedPlayHead.h"
#include "engine/MidiOut.h"

#include <algorithm>
#include <climits>
#include <map>
#include <new>

namespace
{
    using Head = ScriptedPlayHead;

    int expectedLength (int status)
    {
        if (status < 0xf0)
            return (status & 0xe0) == 0xc0 ? 2 : 3;
        switch (status)
        {
            case 0xf1: case 0xf3: return 2;
            case 0xf2: return 3;
            case 0xf0: return -1;
            default: return 1;
        }
    }

    struct Checker
    {
        std::map<int, int> sounding;   // channel * 128 + note -> note-ons not yet matched
        bool wellFormedInput = true;

        void noteOn (int key) { ++sounding[key]; }
        void noteOff (int key)
        {
            auto it = sounding.find (key);
            if (it != sounding.end() && --it->second <= 0)
                sounding.erase (it);
        }

        bool trace = std::getenv ("FUZZ_TRACE") != nullptr;   // prints every event when replaying
        long long blockIndex = 0;

        void output (const juce::MidiBuffer& midi, int numSamples)
        {
            int last = 0;
            ++blockIndex;
            for (const auto m : midi)
            {
                if (trace)
                    std::fprintf (stderr, "block %lld (%d samples) @%d: %s\n", blockIndex, numSamples, m.samplePosition,
                                  m.getMessage().getDescription().toRawUTF8());
                FUZZ_CHECK (m.samplePosition >= last);
                FUZZ_CHECK (m.samplePosition >= 0 && m.samplePosition < juce::jmax (1, numSamples));
                last = m.samplePosition;
                FUZZ_CHECK (m.numBytes >= 1);
                const int status = m.data[0];

                if (wellFormedInput)
                {
                    FUZZ_CHECK (status >= 0x80);
                    const int length = expectedLength (status);
                    if (length > 0)
                        FUZZ_CHECK (m.numBytes == length);
                    else
                        FUZZ_CHECK (m.numBytes >= 2 && m.data[m.numBytes - 1] == 0xf7);
                    for (int i = 1; i < m.numBytes - (length < 0 ? 1 : 0); ++i)
                        FUZZ_CHECK (m.data[i] < 0x80);
                }

                if (m.numBytes >= 3 && (status & 0xf0) == 0x90 && m.data[2] > 0)
                    noteOn ((status & 0x0f) * 128 + (m.data[1] & 0x7f));
                else if (m.numBytes >= 3 && ((status & 0xf0) == 0x80 || (status & 0xf0) == 0x90))
                    noteOff ((status & 0x0f) * 128 + (m.data[1] & 0x7f));
            }
        }
    };

    void checkSilent (const juce::AudioBuffer<float>& audio, int n)
    {
        for (int c = 0; c < audio.getNumChannels(); ++c)
            for (int i = 0; i < n; ++i)
                FUZZ_CHECK (audio.getSample (c, i) == 0.0f);
    }
}

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    fuzz::setUp();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    if (size > 8192)
        return 0;

    fuzz::Reader in { data, size };
    static const double rates[] = { 44100.0, 48000.0, 96000.0, 22050.0, 192000.0, 8000.0, 1000.0, 0.0 };
    static const int blocks[] = { 512, 64, 1, 256, 2048, 128, 32, 4096 };
    static const double tempos[] = { 120.0, 60.0, 300.0, 20.0, 999.0, 0.0, -120.0, 1.0e-9, 1.0e12,
                                     std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity() };
    static const double positions[] = { 0.0, 4.0, -1.0, 1.0e6, 1.0e15, -1.0e15, 0.999999, 3.5,
                                        std::numeric_limits<double>::quiet_NaN(), -std::numeric_limits<double>::infinity() };
    static const int numerators[] = { 4, 3, 7, 1, 0, -3, 64, 1000000 };

    auto& p = fuzz::freshProcessor();
    // The engines' running state (the ringers' card steps, rows and bells, the harp's keys and
    // clock) outlives a state restore: build them afresh, so an input replays alone exactly as it
    // ran inside the fuzzer. prepareToPlay below hands them the restored material and lanes.
    p.tower.~TowerEngine();
    new (&p.tower) TowerEngine();
    p.harp.~HarpEngine();
    new (&p.harp) HarpEngine();
    ProcessorProbe::forgetCallbackBookkeeping (p);
    Head head;
    p.setPlayHead (&head);

    double rate = in.pick (rates);
    int maxBlock = in.pick (blocks);
    p.prepareToPlay (rate, maxBlock);

    juce::AudioBuffer<float> audio (2, 4096);
    juce::MidiBuffer midi;
    midi.ensureSize (16384);
    std::vector<std::pair<std::vector<uint8_t>, int>> pending;
    Checker checker;
    std::map<int, int> held;   // the keys the host holds down: channel * 128 + note

    auto addInput = [&] (std::vector<uint8_t> bytes, int pos)
    {
        pending.emplace_back (std::move (bytes), pos);
    };

    // The keys the host holds follow its events in the order the plug-in receives them (by
    // sample, not by when the script made them): a note-off scripted after a note-on but placed
    // earlier in the block leaves the key down.
    auto trackHeld = [&] (const juce::MidiBuffer& input)
    {
        for (const auto m : input)
        {
            if (m.numBytes < 3)
                continue;
            const int key = (m.data[0] & 0x0f) * 128 + (m.data[1] & 0x7f);
            if ((m.data[0] & 0xf0) == 0x90 && m.data[2] > 0)
                ++held[key];
            else if ((m.data[0] & 0xf0) == 0x80 || (m.data[0] & 0xf0) == 0x90)
            {
                auto it = held.find (key);
                if (it != held.end() && --it->second <= 0)
                    held.erase (it);
            }
        }
    };

    std::vector<std::pair<std::vector<uint8_t>, int>> releases;

    // releaseAll: the host lets go of every key it still holds, at the block's last sample, after
    // everything else the block brings (also a key pressed in this very block).
    auto runBlock = [&] (int n, bool bypassed, bool releaseAll = false)
    {
        // The block's input in the order juce::MidiBuffer::addEvent would give it (by sample, then
        // as scripted), built in linear time: addEvent searches from the start on every insert,
        // and a flood of thousands of events would cost seconds in the harness alone. Each event
        // passes through addEvent once, on its own, so it is cut to length as a host's would be.
        midi.clear();
        for (auto& [bytes, pos] : pending)
            pos = n > 0 ? pos % n : 0;
        std::stable_sort (pending.begin(), pending.end(), [] (const auto& a, const auto& b) { return a.second < b.second; });
        MidiOut input (midi, INT_MAX);
        for (const auto& [bytes, pos] : pending)
        {
            juce::MidiBuffer one;
            one.addEvent (bytes.data(), (int) bytes.size(), pos);
            for (const auto m : one)
                input.add (m.data, m.numBytes, m.samplePosition);
        }
        pending.clear();
        trackHeld (midi);
        if (releaseAll)
        {
            for (const auto& [key, count] : held)
                for (int i = 0; i < count; ++i)
                {
                    const uint8_t off[3] = { (uint8_t) (0x80 | (key / 128)), (uint8_t) (key % 128), 0 };
                    input.add (off, 3, juce::jmax (0, n - 1));
                    releases.push_back ({ { off[0], off[1], off[2] }, 0 });
                }
            held.clear();
        }
        audio.clear();
        audio.setSample (0, 0, 0.5f);   // a host's leftover: must come back silent
        juce::AudioBuffer<float> view (audio.getArrayOfWritePointers(), 2, n);
        if (bypassed)
            p.processBlockBypassed (view, midi);
        else
            p.processBlock (view, midi);
        checkSilent (audio, n);
        checker.output (midi, n);
        if (head.playing && std::isfinite (head.ppq) && std::isfinite (head.bpm) && rate > 0.0)
            head.ppq += n / rate * head.bpm / 60.0;
    };

    for (int op = 0; ! in.empty() && op < 2000; ++op)
    {
        const int code = in.byte() % 12;
        if (checker.trace)
            std::fprintf (stderr, "op %d\n", code);
        switch (code)
        {
            case 0:   // one parameter to any normalised value
            case 1:
            {
                const int index = in.byte() % kParamCount;
                const int mode = in.byte() % 4;
                const float v = mode == 0 ? 0.0f : mode == 1 ? 1.0f : (float) in.unit();
                auto* param = index < kTowerParamCount ? p.towerParams[index] : p.harpParams[index - kTowerParamCount];
                param->setValueNotifyingHost (v);
                break;
            }
            case 2:   // a channel voice message, well formed
            case 3:
            {
                const int status = 0x80 | (in.byte() & 0x7f);
                if (status >= 0xf0)
                {
                    addInput ({ (uint8_t) (0xf8 + (status & 7)) }, in.byte());
                    break;
                }
                std::vector<uint8_t> bytes { (uint8_t) status, (uint8_t) (in.byte() & 0x7f) };
                if (expectedLength (status) == 3)
                    bytes.push_back ((uint8_t) (in.byte() & 0x7f));
                addInput (std::move (bytes), in.byte());
                break;
            }
            case 4:   // a note on, with its note off later or never
            {
                const int channel = in.byte() & 0x0f;
                addInput ({ (uint8_t) (0x90 | channel), (uint8_t) (in.byte() & 0x7f), (uint8_t) (1 + in.byte() % 127) }, in.byte());
                break;
            }
            case 5:   // raw bytes, possibly truncated or not MIDI at all
            {
                const int length = 1 + in.byte() % 4;
                std::vector<uint8_t> bytes;
                for (int i = 0; i < length; ++i)
                    bytes.push_back (in.byte());
                if (bytes[0] < 0x80 || (int) bytes.size() != expectedLength (bytes[0]))
                    checker.wellFormedInput = false;
                for (size_t i = 1; i < bytes.size(); ++i)
                    if (bytes[i] >= 0x80)
                        checker.wellFormedInput = false;
                addInput (std::move (bytes), in.byte());
                break;
            }
            case 6:   // a flood of one event
            {
                const int count = 1 + in.byte() * 4;
                const uint8_t status = (uint8_t) (0x80 | (in.byte() & 0x3f));   // note off/on, aftertouch, CC
                const uint8_t d1 = in.byte() & 0x7f, d2 = in.byte() & 0x7f;
                for (int i = 0; i < count; ++i)
                    addInput ({ status, d1, d2 }, i);
                break;
            }
            case 7:   // the playhead
            {
                const int what = in.byte() % 6;
                if (what == 0) head.bpm = in.pick (tempos);
                else if (what == 1) head.ppq = in.pick (positions) + in.unit();
                else if (what == 2) head.playing = ! head.playing;
                else if (what == 3) head.numerator = in.pick (numerators);
                else if (what == 4) head.present = ! head.present;
                else head.bpm = 20.0 + in.unit() * 280.0;
                break;
            }
            case 8:
            case 9:
            {
                const int n = juce::jmin (maxBlock, (int) (in.u16() % (maxBlock + 1)));
                runBlock (n, false);
                break;
            }
            case 10:
            {
                const int what = in.byte() % 4;
                if (what == 0)
                    runBlock (juce::jmin (maxBlock, (int) in.byte()), true);
                else if (what == 1)
                    p.setCurrentProgram (in.byte());
                else if (what == 2)
                    p.timerCallback();
                else
                {
                    rate = in.pick (rates);
                    maxBlock = in.pick (blocks);
                    p.prepareToPlay (rate, maxBlock);
                    if (rate <= 0.0)
                        rate = 44100.0;
                }
                break;
            }
            default:   // a run of full blocks
            {
                const int count = 1 + in.byte() % 32;
                for (int i = 0; i < count; ++i)
                    runBlock (maxBlock, false);
                break;
            }
        }
        if (rate <= 0.0)
            rate = 44100.0;
    }

    // The host lets go of every key it holds, plays on a little, then bypasses the plug-in. A key
    // pressed while bypassed went past as it came; its note-off must go past too in the block
    // that releases it.
    runBlock (maxBlock, false, true);
    runBlock (juce::jmax (1, maxBlock / 2), true);

    if (! checker.sounding.empty())
    {
        for (const auto& [key, count] : checker.sounding)
            std::fprintf (stderr, "stuck: channel %d note %d (%d note-ons unmatched)\n", key / 128 + 1, key % 128, count);
        FUZZ_CHECK (checker.sounding.empty());
    }

    p.setPlayHead (nullptr);
    return 0;
}
