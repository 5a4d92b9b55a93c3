#include "engine/BlockRunner.h"
#include "processor/ParameterTables.h"
#include "engine/HarpEngine.h"
#include "engine/MidiOut.h"
#include "engine/TowerEngine.h"

#include <algorithm>
#include <iterator>

namespace
{
    enum Instrument { theTower = 0, theHarp = 1, towerIntoHarp = 2 };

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

void BlockRunner::prepare()
{
    filteredInput.ensureSize (inputBytes);
    flushBuffer.ensureSize (flushBytes);
    mergeRoom.ensureSize (mergeBytes);
    // lastInstrument stays: notes that sound on from before the prepare still need the next
    // switch's note-offs.
}

void BlockRunner::reset() noexcept
{
    lastInstrument = -1;
    std::fill (std::begin (passedWhileBypassed), std::end (passedWhileBypassed), 0);
    passedWhileBypassedCount = 0;
    owedNoteOffs.clear();
}

void BlockRunner::filterInput (juce::MidiBuffer& midi, int channel, bool programs)
{
    if (channel == 0 && programs)
        return;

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

void BlockRunner::runBlock (juce::MidiBuffer& io, TowerEngine& tower, HarpEngine& harp,
                            const float* towerValues, const float* harpValues, const BlockTiming& timing)
{
    const int instrument = juce::jlimit (0, 2, (int) towerValues[TowerIndex::instrument]);

    flushBuffer.clear();
    switchInstrument (instrument, tower, harp);
    sendOwed();                  // after the switch's own note-offs
    releaseBypassedKeys (io);    // whatever the engines take

    if (instrument != theHarp)
        tower.runBlock (io, towerValues, timing);

    // The harp under THE HARP and TOWER INTO HARP (fed by the tower's output there).
    if (instrument != theTower)
        harp.runBlock (io, harpValues, timing);

    mergeFlushInFront (io);
}

void BlockRunner::runBypassed (juce::MidiBuffer& io, TowerEngine& tower, HarpEngine& harp)
{
    // The input passes unchanged (unless the engines' note-offs join a flood too large for the
    // room, which then keeps its note-offs first); count the keys that went down so their
    // note-offs pass later.
    countBypassedKeys (io);

    flushBuffer.clear();
    tower.flush (flushBuffer, flushBytes);
    harp.flush (flushBuffer);
    sendOwed();
    mergeFlushInFront (io);
}

// Note-offs for the engine left behind when the instrument changes.
void BlockRunner::switchInstrument (int instrument, TowerEngine& tower, HarpEngine& harp)
{
    if (instrument != lastInstrument && lastInstrument >= 0)
    {
        if (instrument == theHarp)
            tower.flush (flushBuffer, flushBytes);
        else if (lastInstrument == theTower)
            tower.endSounding (flushBuffer, flushBytes);   // from now on its notes feed the harp
        if (lastInstrument != theTower)
            harp.flush (flushBuffer);
    }
    lastInstrument = instrument;
}

// Note-offs owed from a flooded block.
void BlockRunner::sendOwed()
{
    if (owedNoteOffs.total > 0)
    {
        MidiOut out (flushBuffer, flushBytes);
        sendOwedNoteOffs (owedNoteOffs, out);
    }
}

// Note-offs of keys that went past while bypassed go past again.
void BlockRunner::releaseBypassedKeys (const juce::MidiBuffer& input)
{
    if (passedWhileBypassedCount <= 0)
        return;

    MidiOut out (flushBuffer, flushBytes);
    for (const auto m : input)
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

void BlockRunner::countBypassedKeys (const juce::MidiBuffer& input) noexcept
{
    for (const auto m : input)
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
}

// The switch's, the owed and the bypassed keys' note-offs join the output, in front.
void BlockRunner::mergeFlushInFront (juce::MidiBuffer& io)
{
    if (! flushBuffer.isEmpty())
        mergeInFront (io, flushBuffer, mergeRoom, mergeBytes, owedNoteOffs);
}
