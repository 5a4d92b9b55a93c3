#pragma once

#include "processor/ChoiceLists.h"

#include <cstdint>

// The harp's key and scale: a mask of the twelve pitch classes, and moves of a note by
// scale steps or whole octaves inside it. Pure functions, safe on the audio thread.

// The harp's SCALE rows 1..13 (CHROMATIC .. WHOLE TONE): a count and that many semitones
// above the key. Row 0, THE CHORD, has no steps of its own (count 0): it is built from
// the held chord.
using HarpScaleRow = HarpScaleChoice::Row;

constexpr int kHarpScaleCount = HarpScaleChoice::count;
inline constexpr const auto& harpScaleSteps = HarpScaleChoice::steps;

// Writes mask[pc] = 1 for every pitch class in the scale, 0 for the others.
// key: pitch class (taken modulo 12). scale: the harp SCALE index; 0 (THE CHORD) builds the
// scale from the chord's notes (all twelve when there are none) and ignores the key; a value
// outside 0..13 leaves the mask clear. chordNotes may be null when chordCount <= 0.
void scalePitchClasses (uint8_t mask[12], int key, int scale, const int* chordNotes, int chordCount) noexcept;

// Moves `note` by `steps` in the harp's scale and returns the moved note.
//   keyValue:   the harp KEY value (0..11 a pitch class; above 11 is ROOT, which uses rootPc)
//   rootPc:     the root of the held chord (the harp engine's rootPc)
//   scale:      the harp SCALE index
//   chordNotes, chordCount: the held chord's notes (for THE CHORD)
//   steps:      +-100 moves one octave, +-200 two octaves (clamped to 0..127); 0 leaves the
//               note as it is; any other value moves that many scale steps, each step going
//               one semitone and then on while the note lies within 1..126 outside the scale,
//               clamped to 0..127.
int transposeInScale (int keyValue, int rootPc, int scale, const int* chordNotes, int chordCount,
                      int note, int steps) noexcept;
