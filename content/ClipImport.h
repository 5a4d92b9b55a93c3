#pragma once

#include "content/ClipReader.h"
#include "processor/Held.h"

#include <juce_core/juce_core.h>

#include <vector>

// A clip as the tower reads it: notes in merged time order, starting in beats from the bar that
// holds the first note, and the length in whole 4-beat bars (at least one bar).
struct ClipReading
{
    std::vector<ClipNote> notes;
    double beats = 4.0;
    juce::String name;
};

// Reads a clip file for the tower. On failure returns the failure message ("CAN'T OPEN THE
// FILE", "THE FILE IS TOO LARGE", "NOT A MIDI FILE", "SMPTE TIME IS NOT READ YET", "NO NOTES IN
// THE CLIP"); an empty string on success.
juce::String readTowerClip (const juce::File& file, ClipReading& out);

// The same from events already parsed (division and events as in ClipFileEvents).
juce::String towerClipFromEvents (ClipFileEvents& events, ClipReading& out);

// Town: one chord per bar, at most 16, each the notes sounding at least a quarter as long in the
// bar as the strongest one (the highest eight), an empty bar repeating the chord before.
std::vector<std::vector<int>> clipTownChords (const ClipReading& clip);

// The key of the notes by pitch-class durations against the major and minor key profiles.
struct ClipKey
{
    int tonic = 0;     // 0 = C .. 11 = B
    bool minor = false;
};
ClipKey clipKey (const std::vector<ClipNote>& notes);

// Bells: the eight heaviest note numbers (length + a quarter beat per note), ascending.
std::vector<int> clipBells (const ClipReading& clip);

// A card from the clip's rhythm: sixteenth steps over at most two bars, accents on the loudest.
Card clipCard (const ClipReading& clip);

// A ringer clip: at most 64 beats, and the first 512 notes in time order, each at most as long
// as the clip, at the resolution the stored state keeps.
RingerClip clipRingerClip (const ClipReading& clip);
