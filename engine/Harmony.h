#pragma once

#include "processor/ChoiceLists.h"

#include <juce_core/juce_core.h>

#include <cstdint>
#include <vector>

// Small pure functions over MIDI notes and pitch classes: the chord of a key in a
// key and scale, the voicing of a chord on the tower's bells, the reduction of held
// notes to bells, note and chord names, and two root finders.
//
// chordForNote, voiceBells, uniqueBells, guessRoot and harpChordRoot run on the
// audio thread: they work on fixed-size records and never allocate or lock.
// noteName and chordName build strings and belong to the message thread.

// Semitones above the chord's root; interval[0] is always 0.
struct ChordIntervals
{
    int32_t interval[12] = {};
    int32_t count = 0;
};

// Pitch classes 0 (C) .. 11 (B); other values are taken modulo 12 (negative ones wrap upward).
struct PitchClassList
{
    int32_t pc[12] = {};
    int32_t count = 0;
};

// Up to eight MIDI notes, highest first.
struct BellSet
{
    int32_t note[8] = {};
    int32_t count = 0;
};

// Semitones of the seven scale degrees above the key, by tower SCALE choice.
inline constexpr const auto& chordScales = TowerScaleChoice::steps;

// The chord built on `note` in `key` (pitch class) and `scale` (clamped to 0..7),
// coloured by `colour` (0..1). The played note is always the root: rootPc = note mod 12.
void chordForNote (ChordIntervals& out, int note, int key, int scale, float colour, int& rootPc) noexcept;

// Chooses up to `bells` (clamped to 1..8) notes from `low` upward for the chord, the
// closest move from `previous` (count 0 for none); empty when nothing fits below 109.
void voiceBells (BellSet& out, const PitchClassList& chord, int rootPc, int bells, float spread,
                 int low, const BellSet& previous) noexcept;

// The first min(count, 128) notes sorted, repeats dropped, a lone note doubled at the
// octave, the highest eight kept, highest first. `notes` may be null when count <= 0.
void uniqueBells (BellSet& out, const int* notes, int count) noexcept;

// "C3" for 60, "C-2" for 0, "G8" for 127.
juce::String noteName (int note);

// "Am", "C7", "Csus4", "Am7(9)" ...; empty for no notes.
juce::String chordName (const std::vector<int>& notes);

// Root pitch class by integer scores (thirds and fifths alike); ties go to the pitch
// class met first in the list. 0 for no notes.
int guessRoot (const int* notes, int count) noexcept;

// Root pitch class by float weights (the fifth and the bass weigh more); ties go to the
// lower pitch class. 0 for no notes.
int harpChordRoot (const int* notes, int count) noexcept;
