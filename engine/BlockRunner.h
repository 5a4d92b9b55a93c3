#pragma once

#include "engine/BlockTiming.h"
#include "engine/KeyCounts.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <cstdint>

struct TowerEngine;
struct HarpEngine;

// The audio callback's own work around the two engines: the input filter by channel and
// program-change switch, the note-offs an instrument switch leaves behind, the note-offs a
// flooded block owed, the keys that went past while the host bypassed us, and the merging of
// all those note-offs in front of the engines' output.
//
// Every buffer has its room reserved in prepare and never grows past it; a block allocates
// nothing (a buffer grows once only when a host hands over a smaller one and the two swap).
struct BlockRunner
{
    static constexpr int inputBytes = 32768;
    static constexpr int flushBytes = 32768;   // the note-offs of a switch or a bypass
    static constexpr int mergeBytes = 32768;   // the engines' output with those note-offs in front

    // Reserves every buffer's room (message thread, no block running).
    void prepare();

    // Forgets the instrument, the keys that went past while bypassed and the owed note-offs.
    void reset() noexcept;

    // Keeps the input of one channel (1..16; 0 keeps every channel) and drops program changes
    // when they are not taken. A flood larger than the room keeps its note-offs first.
    void filterInput (juce::MidiBuffer& io, int channel, bool programChanges);

    // One block of the instrument the tower's values choose (THE TOWER, THE HARP, TOWER INTO
    // HARP): takes the filtered input in io and leaves the output there.
    void runBlock (juce::MidiBuffer& io, TowerEngine& tower, HarpEngine& harp,
                   const float* towerValues, const float* harpValues, const BlockTiming& timing);

    // One block while the host bypasses us: the input passes, both engines end their notes.
    void runBypassed (juce::MidiBuffer& io, TowerEngine& tower, HarpEngine& harp);

    // Parts of the block.
    void switchInstrument (int instrument, TowerEngine& tower, HarpEngine& harp);
    void sendOwed();
    void releaseBypassedKeys (const juce::MidiBuffer& input);
    void countBypassedKeys (const juce::MidiBuffer& input) noexcept;
    void mergeFlushInFront (juce::MidiBuffer& io);

    juce::MidiBuffer filteredInput;
    juce::MidiBuffer flushBuffer;
    juce::MidiBuffer mergeRoom;
    int lastInstrument = -1;
    // Note-ons that went past while the host bypassed us, counted per key (channel x 128 + note):
    // as many note-offs must go past too once we play again, or the next instrument hangs them.
    int32_t passedWhileBypassed[2048] = {};
    int passedWhileBypassedCount = 0;
    // Note-offs a flood left no room for in a block's output: sent first in the next blocks.
    KeyCounts owedNoteOffs;
};
