#pragma once

#include "processor/Held.h"

#include <juce_data_structures/juce_data_structures.h>

#include <limits>
#include <vector>

// The text forms of the held snapshot inside the stored state and user preset files.

// The largest stored state or user preset the program reads, and what it reads of one at most,
// far more than it ever writes (a town of 16 chords of 8 notes, 8 bells, names from file names)
// and more than the audio thread ever uses (16 chords of 8 notes, the first 128 bells, 64 touch
// letters). With these, a state that was read is written back well inside maxStateBytes.
constexpr int maxStateBytes = 1 << 20;
constexpr int maxStoredTownChords = 64;
constexpr int maxStoredChordNotes = 32;
constexpr int maxStoredBells = 512;
constexpr int maxStoredTouchLetters = 1024;
constexpr int maxStoredNameLength = 1024;

// Notes separated by single spaces: each piece's leading integer clamped to 0..127, at most
// maxNotes of them.
std::vector<int> parseNoteList (const juce::String& text, size_t maxNotes = std::numeric_limits<size_t>::max());

// Integers in decimal joined by one space.
juce::String joinInts (const std::vector<int>& ints);

// Fixed notation with exactly four decimals, whatever the process locale ("%.4f").
juce::String fixed4 (double value);

// A ringer clip note's start and length are stored with four decimals and read back at most
// this many beats: a note kept at that resolution and inside that bound restores as it was.
constexpr double maxStoredClipBeats = 4096.0;
double toFourDecimals (double beats);

// The MATERIAL element of a held snapshot, and reading one back into a Held (material,
// townFromClip, clip). An invalid tree changes nothing.
juce::ValueTree writeMaterial (const Held& held);

// The names of the attributes writeMaterial and writeHarp write, for the readers' schemas.
std::vector<std::string> materialAttributeNames();
std::vector<std::string> harpAttributeNames();
void readMaterial (const juce::ValueTree& tree, Held& held);

// The HARP element (seven lanes and the harp clip name), and reading one back. The lanes are
// always reset to their defaults first, also for an invalid tree.
juce::ValueTree writeHarp (const Held& held);
void readHarp (const juce::ValueTree& tree, Held& held);
