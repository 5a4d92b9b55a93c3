#pragma once

#include "processor/Held.h"

#include <juce_core/juce_core.h>

#include <vector>

// The NOTE, OCTAVE, VELOCITY and GATE lanes a clip becomes on the harp: each used step holds the
// highest note that falls on it, its pitch as a place among the clip's pitches.
struct HarpClipLanes
{
    float note[32] = {};
    float octave[32] = {};
    float velocity[32] = {};
    float gate[32] = {};
    int length = 4;       // a multiple of 4, 4..32
    int usedSteps = 0;
};

// At most this many notes are read from a clip for the harp.
constexpr size_t maxHarpClipNotes = 4096;

// The step length in beats of a harp RATE choice (one bar for 16 and above).
double harpClipStepBeats (int rateChoice);

// Reads the notes of a clip file for the harp: tracks in file order, notes paired within their
// track, at most maxHarpClipNotes. Returns the failure message ("NOT A MIDI FILE", "THE FILE IS
// TOO LARGE") or an empty string.
juce::String readHarpClipNotes (const juce::File& file, std::vector<ClipNote>& notes);

// Lays the notes on steps of stepBeats from the bar of the first note. False when no note falls
// on steps 0..31.
bool harpLanesFromNotes (std::vector<ClipNote> notes, double stepBeats, HarpClipLanes& out);
