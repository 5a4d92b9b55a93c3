#pragma once

#include "processor/Held.h"
#include "engine/Harmony.h"

#include <cstdint>

// Fixed-size, heap-free form of the tower material that the audio thread reads.
struct SnapshotChord
{
    int32_t note[8] = {};
    int32_t count = 0;
};

struct SnapshotClip
{
    ClipNote notes[512];
    int32_t count = 0;
    double beats = 0.0;
};

struct MaterialSnapshot
{
    SnapshotChord chords[16];
    int32_t chordCount = 0;
    BellSet bells;
    Card cards[4];
    SnapshotClip clips[4];
    char touch[64] = {};
    int32_t touchCount = 0;
};

// Resets a snapshot to its cleared form (no chords, no bells, one-step rest cards,
// filler clip slots, no touch letters).
void clearSnapshot (MaterialSnapshot& snapshot) noexcept;

// Copies what a reader of the snapshot sees: everything but the clip notes past each clip's
// count, which nothing reads (a factory preset's empty clips cost nothing to take over).
void takeSnapshot (MaterialSnapshot& to, const MaterialSnapshot& from) noexcept;

// Compiles the material with every cap applied: 16 chords of 8 notes, 8 bells from the
// first 128, 512 notes per clip with a sane length, 64 touch letters.
void compileMaterial (MaterialSnapshot& out, const TowerMaterial& material);
