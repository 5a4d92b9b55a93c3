// The hostile host's call order on a real processor in this process, where every heap allocation
// on the audio thread can be counted (the VST3 wrapper of this JUCE allocates on its own): two
// prepares, blocks of 0 and 1 samples, state restores and program switches between blocks,
// parameters automated every block, bypass toggled with keys held. processBlock and
// processBlockBypassed allocate nothing, and no note is left sounding at the end.

#include "support/EngineHarness.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>

#include <map>

namespace
{
    // Tallies one instrument setting; a fresh one per pass charges a stuck note or an allocation
    // to the setting it happened under.
    struct Counted
    {
        std::map<int, int> sounding;
        std::size_t allocations = 0;
        int noteOns = 0;

        void count (const juce::MidiBuffer& midi)
        {
            for (const auto m : midi)
            {
                const auto msg = m.getMessage();
                // Note numbers stay below 128, so each channel and note gets its own key: channel
                // 1, note 60 gives 188.
                const int key = msg.getChannel() * 128 + msg.getNoteNumber();
                if (msg.isNoteOn())
                    ++sounding[key], ++noteOns;
                else if (msg.isNoteOff())
                {
                    // A note-off with no open note-on is ignored. Entries are erased at zero, so
                    // an empty map means that every counted note has ended.
                    auto it = sounding.find (key);
                    if (it != sounding.end() && --it->second == 0)
                        sounding.erase (it);
                }
            }
        }
    };
}

TEST (HostileHostInProcess, NoAllocationAndNoStuckNote)
{
    TempHome home;
    TalvOskaProcessor p;
    ScriptedPlayHead head;
    head.playing = true;
    p.setPlayHead (&head);

    juce::Random random (17);
    juce::AudioBuffer<float> audio (2, 2048);
    juce::MidiBuffer midi;
    // Reserved up front, because growth while the processor adds its events would count as an
    // allocation.
    midi.ensureSize (65536);
    double rate = 44100.0;
    int maxBlock = 512;

    for (float which : { 0.0f, 0.5f, 1.0f })
    {
        Counted counted;
        auto* instrument = p.towerParams[TowerIndex::instrument];

        auto block = [&] (int n, bool bypassed, std::initializer_list<juce::MidiMessage> input = {})
        {
            midi.clear();
            for (const auto& m : input)
                midi.addEvent (m, 0);
            juce::AudioBuffer<float> view (audio.getArrayOfWritePointers(), 2, n);
            {
                // The counter lives only around the process call, since filling the input and
                // updating the map may allocate too.
                AllocationCounter counter;
                if (bypassed)
                    p.processBlockBypassed (view, midi);
                else
                    p.processBlock (view, midi);
                counted.allocations += counter.count();
            }
            counted.count (midi);
            // Quarter notes elapsed: 512 samples at 44100 Hz and 120 bpm add about 0.0232. A block
            // of 0 samples leaves the position alone.
            head.ppq += n / rate * head.bpm / 60.0;
        };
        auto prepare = [&] (double r, int b)
        {
            rate = r;
            maxBlock = b;
            p.releaseResources();
            p.prepareToPlay (rate, maxBlock);
        };

        instrument->setValueNotifyingHost (which);
        prepare (44100.0, 512);
        // These three keys stay held through the second prepare, the restores and the bypass
        // changes, until the note-offs near the end.
        block (maxBlock, false, { juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100),
                                  juce::MidiMessage::noteOn (1, 64, (juce::uint8) 100),
                                  juce::MidiMessage::noteOn (1, 67, (juce::uint8) 100) });
        for (int i = 0; i < 16; ++i)
            block (maxBlock, false);

        prepare (96000.0, 64);
        block (0, false);
        block (1, false);
        for (int i = 0; i < 64; ++i)
            block (i % 3 == 0 ? 1 : maxBlock, false);

        juce::MemoryBlock state;
        p.getStateInformation (state);
        for (int i = 0; i < 48; ++i)
        {
            if (i % 8 == 3)
                p.setStateInformation (state.getData(), (int) state.getSize());
            if (i % 2 == 1)
                p.setCurrentProgram (random.nextInt (juce::jmax (1, p.getNumPrograms())));
            for (int a = 0; a < 6; ++a)
            {
                const int index = random.nextInt (kParamCount);
                auto* param = index < kTowerParamCount ? p.towerParams[index] : p.harpParams[index - kTowerParamCount];
                param->setValueNotifyingHost (random.nextFloat());
            }
            // The automation above can hit INSTRUMENT itself, and a restore or a program may move
            // it, so it is set back before each block.
            instrument->setValueNotifyingHost (which);
            block (random.nextInt (3) == 0 ? random.nextInt (maxBlock + 1) : maxBlock, false);
        }

        // Bypass flips every three blocks: 0 to 2 bypassed, 3 to 5 processed, and so on, ending
        // with processed blocks 21 to 23.
        for (int i = 0; i < 24; ++i)
            block (maxBlock, (i / 3) % 2 == 0);

        block (maxBlock, false, { juce::MidiMessage::noteOff (1, 60), juce::MidiMessage::noteOff (1, 64),
                                  juce::MidiMessage::noteOff (1, 67) });
        for (int i = 0; i < 8; ++i)
            block (maxBlock, false);
        block (maxBlock, true);

        EXPECT_EQ (counted.allocations, 0u) << "instrument " << which;
        EXPECT_TRUE (counted.sounding.empty()) << "instrument " << which << ": " << counted.sounding.size() << " notes stuck";
        // Without this an instrument that never played would pass the stuck-note check.
        EXPECT_GT (counted.noteOns, 0) << "instrument " << which;
        head.ppq = 0.0;
    }

    // The play head is declared after the processor and so destroyed first; the pointer to it must
    // be cleared here.
    p.setPlayHead (nullptr);
}
