#pragma once

#include "processor/TakeEvent.h"

#include <juce_core/juce_core.h>

#include <vector>

// A take turned into a Standard MIDI File (type 1, one track, 960 ticks per beat) of whole
// 4-beat bars, and the naming and writing of take files.

constexpr int takeTicksPerBeat = 960;

struct TakeBuild
{
    bool hasNotes = false;   // false: nothing was played, no file is made
    int bars = 1;            // whole bars the file spans
    juce::MemoryBlock smf;   // the file's bytes
};

// The longest take in bars (one more for a note-on on its last bar line): every delta time of
// the file then fits the 28 bits a Standard MIDI File allows.
constexpr int maxTakeBars = 65536;

// Builds the take from its records in arrival order. `tempo` is updated from the first tempo
// record (its bpm when positive and finite, else 120) and otherwise kept; it sets the file's
// tempo (at least 20 BPM). Records with a non-finite time, or maxTakeBars or more after the bar
// the take starts in, are ignored. Every note-on in the file gets a note-off at least a tick
// after it: a note still sounding at the end stops one tick before the last bar line, and the
// take is made a bar longer when a note-on would fall on or after that tick.
TakeBuild buildTake (const std::vector<TakeEvent>& events, double& tempo);

// The Music folder, "Quenlaw", "TALV OSKA", "Takes". Not created here.
juce::File takesFolder();

// The file name (without extension) of a take: preset name, tempo, bar count, e.g.
// "INIT 120bpm 1 bar"; made legal and kept inside its folder (no separators, no leading "~",
// dots or spaces, no trailing dots or spaces). When it would not fit in a file name with ".mid"
// (content/FileNameBytes), the preset name is cut at a character boundary so that the stem,
// tempo and bar count kept, fits with any number uniqueTakeFile adds.
juce::String takeFileStem (const juce::String& presetName, double tempo, int bars);

// stem ".mid" in folder, or stem " (2).mid", " (3).mid" ... when taken. A stem that would make
// the name too long for a file name is cut short at its end first (at a character boundary).
juce::File uniqueTakeFile (const juce::File& folder, const juce::String& stem);

// Writes the bytes into a new file. On any failure the partial file is removed and false is
// returned.
bool writeTakeFile (const juce::File& file, const juce::MemoryBlock& data);
