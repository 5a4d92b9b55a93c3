#include "processor/TalvOskaProcessor.h"
#include "processor/MidiMap.h"
#include "engine/MidiOut.h"

namespace
{
    constexpr int inputBytes = 32768;
    constexpr int flushBytes = 32768;   // the note-offs of a switch or a bypass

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

    // Puts the events of front (all at sample 0 or later) ahead of the events of midi at the
    // same samples, in time order and linear time, through scratch (whose room is scratchBytes);
    // the result replaces midi's contents. When the room cannot take everything, every event of
    // front and every note-off of midi go first and the other events of midi are dropped from
    // the end; a note-off that still finds no room is owed to a later block.
    void mergeInFront (juce::MidiBuffer& midi, const juce::MidiBuffer& front,
                       juce::MidiBuffer& scratch, int scratchBytes, KeyCounts& owed)
    {
        // A buffer's storage is exactly its events' bytes: the note-offs are counted only when
        // the two together do not fit.
        const auto total = (juce::int64) front.data.size() + midi.data.size();
        juce::int64 always = front.data.size();
        if (total > scratchBytes)
            for (const auto m : midi)
                if (noteOffKey (m.data, m.numBytes) >= 0)
                    always += bytesInBuffer (m.numBytes);
        NoteOffsFirst choose (scratchBytes, total, always);

        scratch.clear();
        {
            MidiOut out (scratch, scratchBytes);
            auto a = front.begin(), aEnd = front.end();
            auto b = midi.begin(), bEnd = midi.end();
            while (a != aEnd || b != bEnd)
            {
                const bool takeFront = b == bEnd || (a != aEnd && (*a).samplePosition <= (*b).samplePosition);
                const auto m = takeFront ? *a : *b;
                if (takeFront) ++a; else ++b;
                if (m.samplePosition < 0 || m.numBytes <= 0 || ! (takeFront || choose.keep (m.data, m.numBytes)))
                    continue;
                if (! out.add (m.data, m.numBytes, m.samplePosition))
                    owed.add (noteOffKey (m.data, m.numBytes));
            }
        }
        midi.swapWith (scratch);
        scratch.clear();
        scratch.ensureSize ((size_t) scratchBytes);   // grows only when a host's buffer was smaller
    }
}

void TalvOskaProcessor::prepareToPlay (double sampleRate, int)
{
    filteredInput.ensureSize (inputBytes);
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

    flushBuffer.ensureSize (flushBytes);
    // lastInstrument stays: notes that sound on from before the prepare still need the next
    // switch's note-offs.
}

namespace
{
    // After a restore, the host hears every parameter's restored value once, in the next block
    // whether the host plays or bypasses us: a host that reopens a session with our bypass on
    // still takes the values a VST3 wrapper reports after each block into its own view.
    void announceIfAsked (TalvOskaProcessor& p)
    {
        if (! p.announceParameters.load (std::memory_order_relaxed) || ! p.announceParameters.exchange (false))
            return;
        for (auto* param : p.towerParams)
            param->sendValueChangedMessageToListeners (param->getValue());
        for (auto* param : p.harpParams)
            param->sendValueChangedMessageToListeners (param->getValue());
    }
}

void TalvOskaProcessor::processBlock (juce::AudioBuffer<float>& audio, juce::MidiBuffer& midi)
{
    // 0. After a restore, the host hears every parameter's restored value once.
    announceIfAsked (*this);

    // 1. Snapshot of every parameter; both engines run at the tower's TEMPO.
    for (int i = 0; i < kTowerParamCount; ++i)
        towerValues[i] = towerRaw[i]->load();
    for (int i = 0; i < kHarpParamCount; ++i)
        harpValues[i] = harpRaw[i]->load();
    harpValues[HarpIndex::tempo] = towerValues[TowerIndex::tempo];

    // 2. Input filter by channel and program-change switch.
    const int channel = inChannel.load();
    const bool programs = programChange.load();
    if (channel != 0 || ! programs)
    {
        auto passes = [channel, programs] (const juce::uint8* d, int size)
        {
            if (size < 1)
                return false;
            const int status = d[0];
            if (status < 0x80 || status >= 0xf0)
                return true;
            if ((status & 0xf0) == 0xc0 && ! programs)
                return false;
            return channel == 0 || (status & 0x0f) == channel - 1;
        };

        // A flood larger than the room keeps its note-offs: a key released must be released.
        // What passes is counted only when the whole input would not fit.
        juce::int64 total = midi.data.size(), noteOffs = 0;
        if (total > inputBytes)
        {
            total = 0;
            for (const auto m : midi)
                if (passes (m.data, m.numBytes))
                {
                    total += bytesInBuffer (m.numBytes);
                    if (noteOffKey (m.data, m.numBytes) >= 0)
                        noteOffs += bytesInBuffer (m.numBytes);
                }
        }
        NoteOffsFirst choose (inputBytes, total, noteOffs);

        filteredInput.clear();
        filteredInput.ensureSize (inputBytes);   // the host's old storage after a swap: room once
        MidiOut out (filteredInput, inputBytes);
        for (const auto m : midi)
            if (passes (m.data, m.numBytes) && choose.keep (m.data, m.numBytes))
                out.add (m.data, m.numBytes, m.samplePosition);
        midi.swapWith (filteredInput);
    }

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

    // 6. Instrument switch: note-offs for the engine left behind.
    const int instrument = juce::jlimit (0, 2, (int) towerValues[TowerIndex::instrument]);
    flushBuffer.clear();
    if (instrument != lastInstrument && lastInstrument >= 0)
    {
        if (instrument == 1)
            tower.flush (flushBuffer, flushBytes);
        else if (lastInstrument == 0)
            tower.endSounding (flushBuffer, flushBytes);   // from now on its notes feed the harp
        if (lastInstrument != 0)
            harp.flush (flushBuffer);
    }
    lastInstrument = instrument;

    // Note-offs owed from a flooded block, after the switch's own.
    if (owedNoteOffs.total > 0)
    {
        MidiOut out (flushBuffer, flushBytes);
        sendOwedNoteOffs (owedNoteOffs, out);
    }

    // Note-offs of keys that went past while bypassed go past again, whatever the engines take.
    if (passedWhileBypassedCount > 0)
    {
        MidiOut out (flushBuffer, flushBytes);
        for (const auto m : midi)
        {
            const int key = noteOffKey (m.data, m.numBytes);
            if (key >= 0 && passedWhileBypassed[key] > 0)
            {
                --passedWhileBypassed[key];
                --passedWhileBypassedCount;
                if (! out.add (m.data, m.numBytes, m.samplePosition))
                    owedNoteOffs.add (key);
            }
        }
    }

    // 7. The tower, unless only the harp plays.
    if (instrument != 1)
        tower.runBlock (midi, towerValues, timing);

    // 8. The harp under THE HARP and TOWER INTO HARP (fed by the tower's output there).
    if (instrument != 0)
        harp.runBlock (midi, harpValues, timing);

    // 9. The switch's note-offs join the output.
    if (! flushBuffer.isEmpty())
        mergeInFront (midi, flushBuffer, tower.out, TowerEngine::outputBytes, owedNoteOffs);
}

void TalvOskaProcessor::processBlockBypassed (juce::AudioBuffer<float>& audio, juce::MidiBuffer& midi)
{
    announceIfAsked (*this);
    if (! audio.hasBeenCleared())
        audio.clear();
    // The input passes unchanged (unless the engines' note-offs join a flood too large for the
    // room, which then keeps its note-offs first); count the keys that went down so their
    // note-offs pass later.
    for (const auto m : midi)
    {
        if (m.numBytes >= 3 && (m.data[0] & 0xf0) == 0x90 && m.data[2] > 0)
        {
            ++passedWhileBypassed[(m.data[0] & 0x0f) * 128 + (m.data[1] & 0x7f)];
            ++passedWhileBypassedCount;
        }
        else if (const int key = noteOffKey (m.data, m.numBytes); key >= 0 && passedWhileBypassed[key] > 0)
        {
            --passedWhileBypassed[key];
            --passedWhileBypassedCount;
        }
    }

    flushBuffer.clear();
    tower.flush (flushBuffer, flushBytes);
    harp.flush (flushBuffer);
    if (owedNoteOffs.total > 0)
    {
        MidiOut out (flushBuffer, flushBytes);
        sendOwedNoteOffs (owedNoteOffs, out);
    }
    if (! flushBuffer.isEmpty())
        mergeInFront (midi, flushBuffer, tower.out, TowerEngine::outputBytes, owedNoteOffs);
}
