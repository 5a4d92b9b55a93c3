// A host that calls in every odd order the VST3 interface allows, through JUCE's VST3 hosting:
// prepared twice with different rates and block sizes, blocks of 0 and 1 samples, the state
// restored while playing, programs switched and parameters automated on every block, bypass
// toggled while keys are held. Nothing may crash, the audio stays silent, and by the end every
// note-on the plug-in sent has had its note-off.

#include "LoadedPlugin.h"
#include "../support/ScriptedPlayHead.h"

#include <map>

namespace
{
    struct HostileHost : LoadedPlugin
    {
        void SetUp() override
        {
            LoadedPlugin::SetUp();
            ASSERT_FALSE (HasFatalFailure());
            instance = createInstance (44100.0, 512);
            ASSERT_NE (instance, nullptr);
            head.playing = true;
            instance->setPlayHead (&head);

            for (auto* p : instance->getParameters())
            {
                const auto name = p->getName (100);
                if (name == "INSTRUMENT")
                    instrument = p;
                else if (! name.startsWith ("MIDI CC") && name != "Bypass" && name != "Program" && name.isNotEmpty())
                    ours.push_back (p);
            }
            ASSERT_NE (instrument, nullptr);
        }

        void TearDown() override
        {
            if (instance != nullptr)
            {
                instance->releaseResources();
                instance->setPlayHead (nullptr);
            }
            instance.reset();
            LoadedPlugin::TearDown();
        }

        void prepare (double newRate, int newBlock)
        {
            rate = newRate;
            maxBlock = newBlock;
            instance->releaseResources();
            instance->setRateAndBufferSizeDetails (rate, maxBlock);
            instance->prepareToPlay (rate, maxBlock);
            audio.setSize (2, maxBlock);
        }

        // One block of n samples with the given input; the output is checked and counted.
        void block (int n, juce::MidiBuffer input = {})
        {
            juce::AudioBuffer<float> view (audio.getArrayOfWritePointers(), 2, n);
            view.clear();
            instance->processBlock (view, input);
            for (int c = 0; c < 2; ++c)
                for (int i = 0; i < n; ++i)
                    ASSERT_EQ (view.getSample (c, i), 0.0f);

            for (const auto m : input)
            {
                ASSERT_GE (m.numBytes, 1);
                const auto msg = m.getMessage();
                const int key = msg.getChannel() * 128 + msg.getNoteNumber();
                if (msg.isNoteOn())
                {
                    ++sounding[key];
                    ++noteOns;
                }
                else if (msg.isNoteOff())
                {
                    auto it = sounding.find (key);
                    if (it != sounding.end() && --it->second == 0)
                        sounding.erase (it);
                }
            }
            head.ppq += n / rate * head.bpm / 60.0;
        }

        void press (int note, int sample = 0)
        {
            juce::MidiBuffer m;
            m.addEvent (juce::MidiMessage::noteOn (1, note, (juce::uint8) 100), sample);
            block (maxBlock, m);
        }

        void releaseAll (const std::vector<int>& notes)
        {
            juce::MidiBuffer m;
            for (int n : notes)
                m.addEvent (juce::MidiMessage::noteOff (1, n), 0);
            block (maxBlock, m);
        }

        juce::String stuckNotes() const
        {
            juce::String s;
            for (const auto& [key, count] : sounding)
                s << "channel " << key / 128 << " note " << key % 128 << " x" << count << "; ";
            return s;
        }

        std::unique_ptr<juce::AudioPluginInstance> instance;
        juce::AudioProcessorParameter* instrument = nullptr;
        std::vector<juce::AudioProcessorParameter*> ours;
        ScriptedPlayHead head;
        juce::AudioBuffer<float> audio;
        double rate = 44100.0;
        int maxBlock = 512;
        std::map<int, int> sounding;
        int noteOns = 0;
    };
}

TEST_F (HostileHost, OddCallOrderLeavesNoStuckNote)
{
    juce::Random random (9);
    const float instruments[] = { 0.0f, 0.5f, 1.0f };
    const std::vector<int> keys { 60, 64, 67 };

    for (float which : instruments)
    {
        instrument->setValueNotifyingHost (which);

        // Prepared twice: the second time at another rate and block size, with blocks of 0 and 1.
        prepare (44100.0, 512);
        for (int k : keys)
            press (k);
        for (int i = 0; i < 16; ++i)
            block (maxBlock);
        prepare (96000.0, 64);
        block (0);
        block (1);
        block (0);
        for (int i = 0; i < 64; ++i)
            block (i % 3 == 0 ? 1 : maxBlock);

        // The state saved now is restored while playing, keys held.
        juce::MemoryBlock state;
        instance->getStateInformation (state);
        for (int i = 0; i < 32; ++i)
        {
            block (maxBlock);
            if (i % 8 == 3)
                instance->setStateInformation (state.getData(), (int) state.getSize());
        }

        // Programs switched and parameters automated on every block.
        const int programs = juce::jmax (1, instance->getNumPrograms());
        for (int i = 0; i < 48; ++i)
        {
            instance->setCurrentProgram (random.nextInt (programs));
            for (int a = 0; a < 6; ++a)
                ours[(size_t) random.nextInt ((int) ours.size())]->setValueNotifyingHost (random.nextFloat());
            instrument->setValueNotifyingHost (which);
            block (random.nextInt (3) == 0 ? random.nextInt (maxBlock + 1) : maxBlock);
        }

        // Bypass toggled while the keys are held.
        auto* bypass = instance->getBypassParameter();
        ASSERT_NE (bypass, nullptr);
        for (int i = 0; i < 24; ++i)
        {
            bypass->setValueNotifyingHost ((i / 3) % 2 == 0 ? 1.0f : 0.0f);
            block (maxBlock);
        }

        // The keys are let go; bypassed at the end, the plug-in ends what it still sounds.
        bypass->setValueNotifyingHost (0.0f);
        releaseAll (keys);
        for (int i = 0; i < 8; ++i)
            block (maxBlock);
        bypass->setValueNotifyingHost (1.0f);
        block (maxBlock);
        block (maxBlock);
        bypass->setValueNotifyingHost (0.0f);

        EXPECT_TRUE (sounding.empty()) << "instrument " << which << ": " << stuckNotes();
        sounding.clear();
        head.ppq = 0.0;
    }

    EXPECT_GT (noteOns, 0);
}
