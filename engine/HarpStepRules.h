#pragma once

#include "processor/Held.h"

#include <cstdint>
#include <cstdlib>

// The rules of one harp step as pure functions over plain values: the hand's path for a MODE,
// the arc, OPEN BY, the lanes' values at a step, the note a NOTE lane role names, the
// ornaments from the arc and the ratchets from OPEN BY, the arc's velocity and gate factors and
// the notes of an ornament. No state, no allocation: the audio thread calls them step by step,
// and a panel or a view can call them to show what a step will do.

// The ORNAMENT lane's values.
struct HarpOrnament
{
    enum : int { none = 0, grace, mordent, trill, turn, passing, count };
};

// The order in which the hand plays the strings 0 .. stringCount - 1 (sorted by pitch, or in
// key order for ORDER) for a MODE; writes at most maxPath indices to path and returns how many.
// RANDOM and WALK keep the rising path (they choose their strings themselves); CHORD has the
// single entry 0.
int harpPathFor (int mode, int stringCount, int32_t* path, int maxPath) noexcept;

// Where the arc stands at a beat: its phase 0..1 over the arc's length and its amount
// (the shape's level times ARC DEPTH).
struct HarpArc
{
    float phase = -1.0f;
    float amount = 0.0f;
};

// The ARC SHAPE's level 0..1 at f (0..1 along the arc).
double harpArcLevel (int shape, double f) noexcept;

// The arc at a beat: ARC LENGTH (the choice 0..3: 1, 2, 4 or 8 bars of numerator beats),
// ARC SHAPE and ARC DEPTH.
HarpArc harpArcAt (double beat, int numerator, int lengthChoice, int shape, float depth) noexcept;

// OPEN BY's amount: the source (0 off, 1 the last velocity 0..127, 2 the pressure, 3 the mod
// wheel, both 0..1) times OPEN DEPTH.
float harpOpenAmount (int source, int lastVelocity, float pressure, float modWheel, float depth) noexcept;

// Octaves the pool grows by: the arc's (when it moves octaves) and OPEN BY's.
int harpExtraOctaves (bool arcOctaves, float arcAmount, float openAmount) noexcept;

// The lanes' values at one step. A lane that is off (or not finite at the step) gives its
// neutral value: NOTE 0 (the hand's own choice), OCTAVE 0, VELOCITY 0.75, GATE 0.5, RATCHET 1,
// CHANCE 1, ORNAMENT none.
struct HarpLaneStep
{
    int noteRole = 0;
    int octaveShift = 0;     // semitones, whole octaves -24..24
    float velocity = 0.75f;
    float gate = 0.5f;
    int ratchets = 1;
    float chance = 1.0f;
    int ornament = HarpOrnament::none;
};

// Lane i plays when laneOn[i]; it is laneLength[i] steps long (1..32) and reads its value at
// step k of the lanes' counter. FILL makes every step sound: at least two ratchets (unless
// there are three or more), chance 1, gate at least 0.5.
HarpLaneStep harpLaneStep (const talv::morvatek::Material& lanes, const bool* laneOn, const int* laneLength,
                           int64_t k, bool fill) noexcept;

// The note a NOTE lane role 1..12 names over the pool (BASS, the strings from the bottom, TOP,
// the chord's root, third, fifth and seventh, the last key, REPEAT): sortedPool holds the pool's
// notes rising (at least one), rootPc the chord's root, lastKey the last key struck and lastNote
// the last note the hand played (-1 for none).
int harpRoleNote (int role, const int32_t* sortedPool, int sortedCount, int rootPc, int lastKey,
                  int lastNote) noexcept;

// The index of the string nearest in pitch to note, the first of equals; noteOf (i) gives
// string i's note.
template <typename NoteOf>
int harpNearestString (int stringCount, int note, NoteOf&& noteOf) noexcept
{
    int nearest = 0;
    for (int i = 1; i < stringCount; ++i)
    {
        if (std::abs (noteOf (i) - note) < std::abs (noteOf (nearest) - note))
            nearest = i;
    }
    return nearest;
}

// An ornament the arc adds to a step that has none (ARC ORNAMENTS): draw 0..1 against the
// arc's amount; none when the draw misses.
int harpArcOrnament (float draw, float arcAmount) noexcept;

// Ratchets once OPEN BY opens past one half: draw 0..1 decides; the wider open, the more.
int harpOpenRatchets (int ratchets, float openAmount, float draw) noexcept;

// The arc's factors on velocity and gate (ARC VELOCITY, ARC GATE), 1 when off.
struct HarpArcFactors
{
    double velocity = 1.0;
    double gate = 1.0;
};

HarpArcFactors harpArcFactors (float arcAmount, double depth, bool onVelocity, bool onGate) noexcept;

// The scale's neighbours of key: the next note above (within key + 1 .. 126, else 127) and
// below (within key - 1 .. 1, else 0) whose pitch class the mask holds.
void harpScaleNeighbours (const uint8_t* scaleMask, int key, int& lower, int& upper) noexcept;

// One note of an ornament: samples after the step's start, its note, velocity and length.
struct HarpOrnamentNote
{
    int offset = 0;
    int note = 0;
    int velocity = 0;
    int length = 0;
};

// The notes an ornament plays around key in a step of stepSamples samples, with the main and
// the soft velocity, the step's gate in samples, the scale's neighbours and, for PASSING, the
// note it passes on to. Writes at most five notes to out and returns how many; none for
// HarpOrnament::none.
int harpOrnamentNotes (HarpOrnamentNote* out, int ornament, int key, int lower, int upper, int passingNote,
                       int mainVelocity, int softVelocity, int stepSamples, int gateSamples) noexcept;

// The direction (+1 or -1) a PASSING note moves: towards the path's next string when the hand
// chose the note itself and that string lies above or below, else the hand's last direction.
int harpPassingDirection (int direction, bool handsChoice, int passingTarget, int key) noexcept;
