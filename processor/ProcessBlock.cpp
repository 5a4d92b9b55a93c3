#include "processor/TalvOskaProcessor.h"
#include "processor/MidiMap.h"

namespace
{
    // The controller map and MIDI learn, for one controller message.
    void applyController (MidiMap& map, int channelIndex, int controller, int value)
    {
        const int slot = channelIndex * 128 + controller;
        const int old = map.lastValue[slot];
        map.lastValue[slot] = (juce::uint8) value;

        const int learn = map.learnTarget.load();
        if (learn >= 0)
        {
            // One control has at most one controller: the learned target leaves its old slot.
            for (auto& l : map.link)
                if (l.load() == learn + 1)
                    l.store (0);
            map.link[slot].store (learn + 1);
            map.lastLearned.store (slot + 1);
            map.learnTarget.store (-1);
            return;
        }

        const int target = map.link[slot].load() - 1;
        if (target < 0)
            return;

        const bool rising = old < 64 && value >= 64;

        if (target >= midiActionBase)
        {
            if (rising)
                map.pendingAction.store (target - midiActionBase);
            return;
        }

        if (target >= (int) map.params.size())
            return;
        auto* p = map.params[(size_t) target];
        if (p == nullptr)
            return;

        if (p->isBoolean() || p->getNumSteps() == 2)
        {
            if (rising)
                p->setValueNotifyingHost (p->getValue() >= 0.5f ? 0.0f : 1.0f);
        }
        else
        {
            p->setValueNotifyingHost ((float) value / 127.0f);
        }
    }

    BlockTiming readPlayhead (juce::AudioPlayHead* playHead, int numSamples, bool standalone)
    {
        BlockTiming t;
        t.numSamples = numSamples;
        t.standalone = standalone;
        if (playHead == nullptr)
            return t;

        const auto pos = playHead->getPosition();
        if (! pos.hasValue())
            return t;

        if (const auto bpm = pos->getBpm(); bpm.hasValue() && std::isfinite (*bpm) && *bpm > 0.0)
            t.bpm = *bpm;
        if (const auto sig = pos->getTimeSignature(); sig.hasValue())
            t.numerator = juce::jmax (1, sig->numerator);
        // Positions beyond a billion beats are held there, so step counts stay far inside int64.
        if (const auto ppq = pos->getPpqPosition(); ppq.hasValue() && std::isfinite (*ppq))
            t.ppq = juce::jlimit (-1.0e9, 1.0e9, *ppq);
        t.playing = pos->getIsPlaying();
        return t;
    }
}

void TalvOskaProcessor::prepareToPlay (double sampleRate, int)
{
    blockRunner.prepare();
    const double rate = sampleRate > 0.0 && std::isfinite (sampleRate) ? sampleRate : 44100.0;

    for (int i = 0; i < kTowerParamCount; ++i)
        towerValues[i] = towerRaw[i]->load();
    for (int i = 0; i < kHarpParamCount; ++i)
        harpValues[i] = harpRaw[i]->load();

    tower.prepare (rate);

    if (tower.liveMaterial.chordCount == 0 && ! tower.materialPending.load())
        compileMaterial (tower.liveMaterial, TowerMaterial());
    publishMaterial();

    harp.prepare (rate);
    publishLanes();

    // The engines take over the material and lanes here (no block runs during a prepare), so
    // the first block after a prepare costs what any other block costs.
    tower.takeMaterial();
    harp.takeLanes();
}

// After a restore, the host hears every parameter's restored value once, in the next block
// whether the host plays or bypasses us: a host that reopens a session with our bypass on
// still takes the values a VST3 wrapper reports after each block into its own view. After a
// program chosen off the message thread, it hears again only the values it has moved since.
void TalvOskaProcessor::announceIfAsked()
{
    reportHostMovesSinceProgram();
    if (! announceParameters.load (std::memory_order_relaxed) || ! announceParameters.exchange (false))
        return;
    for (auto* param : towerParams)
        param->sendValueChangedMessageToListeners (param->getValue());
    for (auto* param : harpParams)
        param->sendValueChangedMessageToListeners (param->getValue());
}

// Each parameter the program moved that no longer holds the value it left is reported as it is
// now; the others reach the host as the program left them.
void TalvOskaProcessor::reportHostMovesSinceProgram()
{
    for (size_t word = 0; word < programMoved.size(); ++word)
    {
        if (programMoved[word].load (std::memory_order_relaxed) == 0)
            continue;
        for (uint32_t marks = programMoved[word].exchange (0, std::memory_order_acquire); marks != 0; marks &= marks - 1)
        {
            const int i = (int) word * 32 + __builtin_ctz (marks);
            if (heldValue (i) != programLeft[(size_t) i].load (std::memory_order_relaxed))
            {
                auto* param = parameterAt (i);
                param->sendValueChangedMessageToListeners (param->getValue());
            }
        }
    }
}

void TalvOskaProcessor::processBlock (juce::AudioBuffer<float>& audio, juce::MidiBuffer& midi)
{
    // 0. After a restore, the host hears every parameter's restored value once.
    announceIfAsked();

    // 1. Snapshot of every parameter; both engines run at the tower's TEMPO.
    for (int i = 0; i < kTowerParamCount; ++i)
        towerValues[i] = towerRaw[i]->load();
    for (int i = 0; i < kHarpParamCount; ++i)
        harpValues[i] = harpRaw[i]->load();
    harpValues[HarpIndex::tempo] = towerValues[TowerIndex::tempo];

    // 2. Input filter by channel and program-change switch.
    blockRunner.filterInput (midi, inChannel.load(), programChange.load());

    // 3. MIDI learn and the controller map; program changes wait for the timer.
    if (auto* map = midiMap.get())
    {
        for (const auto m : midi)
        {
            if (m.numBytes < 2)
                continue;
            const int status = m.data[0];
            if ((status & 0xf0) == 0xb0 && m.numBytes >= 3)
                applyController (*map, status & 0x0f, m.data[1] & 0x7f, m.data[2] & 0x7f);
            else if ((status & 0xf0) == 0xc0)
                map->pendingProgram.store (m.data[1] & 0x7f);
        }
    }

    // 4. Playhead.
    const auto timing = readPlayhead (getPlayHead(), audio.getNumSamples(),
                                      wrapperType == wrapperType_Standalone);

    // 5. Silence.
    if (! audio.hasBeenCleared())
        audio.clear();

    // 6. The instrument, with the note-offs of a switch, a bypass or a flood in front.
    blockRunner.runBlock (midi, tower, harp, towerValues, harpValues, timing);
}

void TalvOskaProcessor::processBlockBypassed (juce::AudioBuffer<float>& audio, juce::MidiBuffer& midi)
{
    announceIfAsked();
    if (! audio.hasBeenCleared())
        audio.clear();
    blockRunner.runBypassed (midi, tower, harp);
}
