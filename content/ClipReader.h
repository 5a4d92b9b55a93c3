#pragma once

#include "processor/Held.h"

#include <juce_core/juce_core.h>

#include <cstdint>
#include <vector>

// Reading MIDI clip files. A clip comes from outside and is read defensively: the file size is
// capped before anything is read, every chunk and event length is checked, and only note-on and
// note-off events are kept, each track in the order the file gives them (so a note-off written
// after its note-on at the same tick still ends that note).

// Larger files are refused unread.
constexpr juce::int64 maxClipFileBytes = 4 * 1024 * 1024;

// At most this many note events are kept from one file; later ones are ignored.
constexpr size_t maxClipNoteEvents = 1u << 20;

// One note-on or note-off of a clip file.
struct ClipNoteEvent
{
    int64_t tick = 0;      // ticks from the start of its track
    int32_t track = 0;     // track number in file order
    uint8_t status = 0;    // 0x80..0x9F
    uint8_t note = 0;      // data byte 1, as found (may be above 127)
    uint8_t velocity = 0;  // data byte 2, as found (may be above 127)
};

// A clip file's header and its note events: the tracks one after the other in file order, each
// in its own time order.
struct ClipFileEvents
{
    int timeFormat = 0;                   // the header's division as a signed 16-bit value
    int numTracks = 0;
    std::vector<ClipNoteEvent> events;
};

enum class ClipReadResult { ok, cantOpen, tooLarge, notMidi };

// Parses a Standard MIDI File held in memory (header "MThd", optionally inside a RIFF wrapper).
// A file with missing track chunks, a chunk longer than the data, or bytes left after the
// declared tracks is not a MIDI file; a track that ends in the middle of an event keeps the
// events before it.
ClipReadResult parseClipEvents (const void* data, size_t size, ClipFileEvents& out);

// Opens and parses a clip file, refusing files larger than maxClipFileBytes.
ClipReadResult readClipFile (const juce::File& file, ClipFileEvents& out);

// Sorts events by tick, keeping file order for equal ticks (earlier tracks first): the merged
// time order of all tracks.
void mergeClipTracks (std::vector<ClipNoteEvent>& events);

// Turns events, in the order given, into notes: each note-on with a velocity above 0 (and a note
// number below 128) is a note that ends at the next note-on or note-off of the same channel and
// note number; without one it lasts `unmatchedBeats`. Of the note-offs on one tick, the first
// ends a note begun on an earlier tick even when a new note-on of that key comes before it in
// the file (a legato re-strike keeps its own later note-off); a note-off that finds only a note
// begun on its own tick ends that one. A note-on of velocity 0 counts as a note-off. Lengths
// are at least `shortestBeats`; velocities are clamped to 1..127. At most maxNotes notes are
// appended to `out`. The work is linear in the number of events.
void pairClipNotes (const ClipNoteEvent* events, size_t count, double ticksPerBeat,
                    double unmatchedBeats, double shortestBeats, size_t maxNotes,
                    std::vector<ClipNote>& out);
