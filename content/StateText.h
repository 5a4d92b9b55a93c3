#pragma once

#include "processor/Held.h"

#include <juce_data_structures/juce_data_structures.h>

#include <vector>

// The text forms of the held snapshot inside the stored state and user preset files.

// Notes separated by single spaces: each piece's leading integer clamped to 0..127.
std::vector<int> parseNoteList (const juce::String& text);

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
void readMaterial (const juce::ValueTree& tree, Held& held);

// The HARP element (seven lanes and the harp clip name), and reading one back. The lanes are
// always reset to their defaults first, also for an invalid tree.
juce::ValueTree writeHarp (const Held& held);
void readHarp (const juce::ValueTree& tree, Held& held);
