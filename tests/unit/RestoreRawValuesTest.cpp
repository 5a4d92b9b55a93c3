// After a restore, every parameter the restored data names holds exactly the raw value that data
// gives, whatever raw value a host left it at before (a validator sets every parameter to a
// random raw value, restores, and compares the raw values). A switch or choice a host moved to
// a raw value that reads the same as the restored one (0.15 on a switch that is OFF) is the case
// that went wrong.

#include "processor/TalvOskaProcessor.h"
#include "processor/PresetLoading.h"
#include "content/FactoryList.h"
#include "content/PresetFiles.h"
#include "content/PresetValues.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <thread>

namespace
{
    enum class Restore { state, towerProgram, harpProgram, userPreset };

    juce::RangedAudioParameter* param (TalvOskaProcessor& p, int i)
    {
        return i < kTowerParamCount ? p.towerParams[i] : p.harpParams[i - kTowerParamCount];
    }

    // A tower program and a harp program (the factory list holds the 40 tower presets first).
    constexpr int towerProgram = 5;
    constexpr int harpProgram = 148;

    // Which of the 152 parameters the restore sets: a stored state all of them; a program or a
    // preset file the instrument's values it carries (not the momentary keys nor the harp's
    // kept settings, and not INSTRUMENT, which follows the instrument playing).
    bool named (Restore r, int i)
    {
        if (r == Restore::state)
            return true;
        if (i == TowerIndex::instrument)
            return false;
        if (i < kTowerParamCount)
            return r != Restore::harpProgram;
        const int h = i - kTowerParamCount;
        if (r == Restore::towerProgram || harpSpecs()[(size_t) h].kind == ParamKind::momentary)
            return false;
        return std::find (std::begin (keptHarpIndices), std::end (keptHarpIndices), h) == std::end (keptHarpIndices);
    }

    // Shapes the source: a factory program with some values moved off it.
    void shape (TalvOskaProcessor& p, Restore r)
    {
        p.setCurrentProgram (r == Restore::towerProgram ? towerProgram : harpProgram);
        if (r == Restore::state || r == Restore::userPreset)
        {
            p.towerParams[TowerIndex::latch]->setValueNotifyingHost (1.0f);
            p.harpParams[HarpIndex::rate]->setValueNotifyingHost (p.harpParams[HarpIndex::rate]->convertTo0to1 (2.0f));
            p.harpParams[HarpIndex::gate]->setValueNotifyingHost (0.31f);
        }
    }

    void restore (TalvOskaProcessor& from, TalvOskaProcessor& into, Restore r, const juce::File& folder)
    {
        switch (r)
        {
            case Restore::state:
            {
                juce::MemoryBlock block;
                from.getStateInformation (block);
                into.setStateInformation (block.getData(), (int) block.getSize());
                break;
            }
            case Restore::towerProgram:
            case Restore::harpProgram:
                into.setCurrentProgram (from.getCurrentProgram());
                break;
            case Restore::userPreset:
            {
                const auto file = folder.getChildFile ("raw.oska");
                saveUserPreset (from, file);
                ASSERT_TRUE (loadUserPreset (into, file));
                break;
            }
        }
    }
}

TEST (RestoreRawValues, EveryNamedParameterGetsExactlyTheRestoredRawValue)
{
    TempHome home;
    // Inside the test's own home: a fixed name in the shared temporary folder would be shared
    // (and deleted) by the same test running in another process at the same time.
    const juce::File folder = home.dir().getChildFile ("talv_raw");
    ASSERT_TRUE (folder.createDirectory().wasOk());

    for (const auto r : { Restore::state, Restore::towerProgram, Restore::harpProgram, Restore::userPreset })
    {
        TalvOskaProcessor source;
        source.stopTimer();
        shape (source, r);

        for (const juce::int64 seed : { 0x4b3269bLL, 1LL, 77LL })
        {
            TalvOskaProcessor target;
            target.stopTimer();
            juce::Random random (seed);
            for (int i = 0; i < kParamCount; ++i)
                if (i != TowerIndex::instrument)
                    param (target, i)->setValueNotifyingHost (random.nextFloat());

            restore (source, target, r, folder);

            for (int i = 0; i < kParamCount; ++i)
            {
                if (named (r, i))
                {
                    EXPECT_EQ (param (target, i)->getValue(), param (source, i)->getValue())
                        << "restore " << (int) r << ", seed " << seed << ", " << param (source, i)->getName (40);
                }
            }
        }
    }
    folder.deleteRecursively();
}

// A host that chose a program off the message thread learns the program's values from its
// plug-in wrapper only after the next block, and a restore in between cannot change that report:
// the host then set the program's values back over the restored state (a reopened session lost
// its edits). After a restore, the next block reports every parameter's restored value, so the
// last value the host hears for each parameter is the restored one; a block the host bypasses
// (a session saved with our bypass on reopens bypassed) reports them the same way.
TEST (RestoreRawValues, TheBlockAfterARestoreReportsEveryRestoredValue)
{
    TempHome home;

    struct LastReported : juce::AudioProcessorListener
    {
        std::map<int, float> value;
        void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float v) override { value[index] = v; }
        void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
    };

    TalvOskaProcessor saved;
    saved.stopTimer();
    saved.setCurrentProgram (harpProgram);
    saved.harpParams[HarpIndex::mode]->setValueNotifyingHost (0.0f);
    saved.harpParams[HarpIndex::rate]->setValueNotifyingHost (0.0f);
    juce::MemoryBlock block;
    saved.getStateInformation (block);

    for (const bool bypassed : { false, true })
    {
        SCOPED_TRACE (bypassed ? "bypassed" : "played");
        TalvOskaProcessor p;
        p.stopTimer();
        p.prepareToPlay (48000.0, 64);
        LastReported host;
        p.addListener (&host);
        p.setCurrentProgram (harpProgram);   // the reopened session chooses its program first
        p.setStateInformation (block.getData(), (int) block.getSize());

        juce::AudioBuffer<float> audio (2, 64);
        juce::MidiBuffer midi;
        auto runBlock = [&]
        {
            if (bypassed)
                p.processBlockBypassed (audio, midi);
            else
                p.processBlock (audio, midi);
        };
        runBlock();
        p.removeListener (&host);

        for (int i = 0; i < kParamCount; ++i)
        {
            auto* param = i < kTowerParamCount ? p.towerParams[i] : p.harpParams[i - kTowerParamCount];
            ASSERT_EQ (host.value.count (param->getParameterIndex()), 1u) << param->getName (40);
            EXPECT_EQ (host.value[param->getParameterIndex()], param->getValue()) << param->getName (40);
        }
        EXPECT_EQ (p.harpParams[HarpIndex::mode]->getValue(), 0.0f);
        EXPECT_EQ (p.getCurrentProgram(), harpProgram);

        // Once: the block after reports nothing.
        host.value.clear();
        p.addListener (&host);
        runBlock();
        p.removeListener (&host);
        EXPECT_TRUE (host.value.empty());
    }
}

// The same store holds a program chosen off the message thread while the host edits a value
// before the next block: the block reports the edited value, not the program's.
TEST (RestoreRawValues, TheBlockAfterAProgramFromAnotherThreadReportsTheHostsEdits)
{
    TempHome home;

    struct LastReported : juce::AudioProcessorListener
    {
        std::map<int, float> value;
        void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float v) override { value[index] = v; }
        void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
    };

    TalvOskaProcessor p;
    p.stopTimer();
    p.prepareToPlay (48000.0, 64);
    std::thread host ([&p] { p.setCurrentProgram (harpProgram); });
    host.join();

    auto* mode = p.harpParams[HarpIndex::mode];
    mode->setValue (0.0f);   // the host's edit, as a wrapper applies it: no report
    LastReported reported;
    p.addListener (&reported);
    juce::AudioBuffer<float> audio (2, 64);
    juce::MidiBuffer midi;
    p.processBlock (audio, midi);
    p.removeListener (&reported);

    ASSERT_EQ (reported.value.count (mode->getParameterIndex()), 1u);
    EXPECT_EQ (reported.value[mode->getParameterIndex()], 0.0f);
    EXPECT_EQ (p.getCurrentProgram(), harpProgram);
}

// Such a wrapper's store holds only the values the program moved, and the host already knows
// every value it set itself: the block after the program reports again only a value the program
// moved and the host has moved since, never the other parameters (each report passes through
// every listener of the parameter on the audio thread).
TEST (RestoreRawValues, TheBlockAfterAProgramFromAnotherThreadReportsOnlyWhatTheHostMovedSince)
{
    TempHome home;

    struct Reported : juce::AudioProcessorListener
    {
        std::map<int, float> value;
        void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float v) override { value[index] = v; }
        void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
    };

    struct Case
    {
        const char* what;
        int edited;          // the parameter the host moves before the block (-1: none)
        float raw;           // to this raw value
        bool reported;       // the block reports it
    };
    const int mode = kTowerParamCount + HarpIndex::mode;
    const int swing = TowerIndex::swing;   // a harp program leaves the tower's swing alone
    const Case cases[] = {
        { "no edit", -1, 0.0f, false },
        { "a value the program moved", mode, 0.0f, true },
        { "a value the program left alone", swing, 0.5f, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        TalvOskaProcessor p;
        p.stopTimer();
        p.prepareToPlay (48000.0, 64);
        std::thread host ([&p] { p.setCurrentProgram (harpProgram); });
        host.join();
        ASSERT_NE (param (p, mode)->getValue(), 0.0f);   // the program moved MODE off its first step

        if (c.edited >= 0)
            param (p, c.edited)->setValue (c.raw);   // the host's edit, as a wrapper applies it

        Reported reported;
        p.addListener (&reported);
        juce::AudioBuffer<float> audio (2, 64);
        juce::MidiBuffer midi;
        p.processBlock (audio, midi);
        p.removeListener (&reported);

        if (c.reported)
        {
            const int index = param (p, c.edited)->getParameterIndex();
            ASSERT_EQ (reported.value.size(), 1u);
            ASSERT_EQ (reported.value.count (index), 1u);
            EXPECT_EQ (reported.value[index], c.raw);
        }
        else
        {
            EXPECT_TRUE (reported.value.empty()) << reported.value.size() << " values reported";
        }
    }
}
