#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

// The named lists that the parameters, the engines and the preset reader share, each declared
// once here: an enum of the entries in the parameter's choice order (the enum value is the
// choice's index), the choice texts, and where a list needs them the value each entry stands
// for or the word a preset line writes for it. Plain constants with no JUCE and no instance:
// the engine includes this as freely as the parameter tables and the editor do.

// The twelve pitch classes from C, sharps for the black keys.
struct PitchName
{
    enum : int { c = 0, cSharp, d, dSharp, e, f, fSharp, g, gSharp, a, aSharp, b, count };

    static constexpr const char* names[count] = { "C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B" };
};

// The harp's KEY: a pitch class, or ROOT (the chord's own root).
struct HarpKeyChoice
{
    enum : int { root = PitchName::count, count };

    static constexpr std::array<const char*, count> names = []
    {
        std::array<const char*, count> n {};
        for (int i = 0; i < PitchName::count; ++i)
            n[(size_t) i] = PitchName::names[i];
        n[root] = "ROOT";
        return n;
    }();
};

// A ringer's METHOD.
struct MethodChoice
{
    enum : int { rounds = 0, hunt, bob, grandsire, add, shed, mirror, fire, clip, count };

    static constexpr const char* names[count] = { "ROUNDS", "HUNT", "BOB", "GRANDSIRE", "ADD", "SHED", "MIRROR",
                                                  "FIRE", "CLIP" };
};

// A ringer's CARD: the woven rhythms, EUCLID, the clip's rhythm and the ringer's own card.
struct CardChoice
{
    enum : int
    {
        plain = 0, twill = 1, brokenTwill = 2, basket = 3, satin = 4, houndstooth = 5,
        diamond = 6, herringbone = 7, birdseye = 8, monksbelt = 9, lace = 10, euclid = 11,
        clip = 12, mine = 13, count = 14
    };

    static constexpr const char* names[count] = { "PLAIN", "TWILL", "BROKEN TWILL", "BASKET", "SATIN",
                                                  "HOUNDSTOOTH", "DIAMOND", "HERRINGBONE", "BIRDSEYE",
                                                  "MONKSBELT", "LACE", "EUCLID", "CLIP", "MINE" };
};

// A ringer's RATE and its step length in beats ("T" a triplet).
struct TowerRateChoice
{
    enum : int { r1 = 0, r2, r4, r4t, r8, r8t, r16, r16t, r32, count };

    static constexpr const char* names[count] = { "1/1", "1/2", "1/4", "1/4T", "1/8", "1/8T", "1/16", "1/16T",
                                                  "1/32" };
    static constexpr double beats[count] = { 4.0, 2.0, 1.0, 2.0 / 3.0, 0.5, 1.0 / 3.0, 0.25, 1.0 / 6.0, 0.125 };
};

// The tower's SCALE and the semitones of its seven degrees above the key.
struct TowerScaleChoice
{
    enum : int { major = 0, minor, dorian, phrygian, lydian, mixolydian, harmonicMinor, melodicMinor, count };

    static constexpr const char* names[count] = { "MAJOR", "MINOR", "DORIAN", "PHRYGIAN", "LYDIAN", "MIXOLYDIAN",
                                                  "HARMONIC MINOR", "MELODIC MINOR" };
    static constexpr int32_t steps[count][7] = {
        { 0, 2, 4, 5, 7, 9, 11 },   // MAJOR
        { 0, 2, 3, 5, 7, 8, 10 },   // MINOR
        { 0, 2, 3, 5, 7, 9, 10 },   // DORIAN
        { 0, 1, 3, 5, 7, 8, 10 },   // PHRYGIAN
        { 0, 2, 4, 6, 7, 9, 11 },   // LYDIAN
        { 0, 2, 4, 5, 7, 9, 10 },   // MIXOLYDIAN
        { 0, 2, 3, 5, 7, 8, 11 },   // HARMONIC MINOR
        { 0, 2, 3, 5, 7, 9, 11 },   // MELODIC MINOR
    };
};

// The tower's TOUCH: a fixed string of calls (P plain, B bob, S single) rung over and over, OFF
// (no calls) or MINE (the user's own string, kept with the material, so it has no letters here).
struct TouchChoice
{
    enum : int { off = 0, bobEveryLead, bobAndRest, twoPlainABob, bobSingle, singles, bobBobSingle, longWalk, mine,
                 count };

    static constexpr const char* names[count] = { "OFF", "BOB EVERY LEAD", "BOB AND REST", "TWO PLAIN, A BOB",
                                                  "BOB, SINGLE", "SINGLES", "BOB BOB SINGLE", "THE LONG WALK",
                                                  "MINE" };
    static constexpr const char* letters[count] = { "", "B", "BP", "PPB", "BS", "S", "BBS", "PPBPPSPB", "" };
};

// The tower's DAY LENGTH in bars.
struct DayLengthChoice
{
    enum : int { bars16 = 0, bars32, bars64, bars128, count };

    static constexpr const char* names[count] = { "16 BARS", "32 BARS", "64 BARS", "128 BARS" };
    static constexpr int bars[count] = { 16, 32, 64, 128 };
};

// The tower's INSTRUMENT: which of the two plays, or the tower feeding the harp.
struct InstrumentChoice
{
    enum : int { tower = 0, harp, towerIntoHarp, count };

    static constexpr const char* names[count] = { "THE TOWER", "THE HARP", "TOWER INTO HARP" };
};

// The harp's MODE: the way the hand walks its strings. Preset lines write the short words.
struct HarpModeChoice
{
    enum : int { up = 0, down, upDown, upAndDown, downUp, order, random, walk, converge, diverge, thumb, pinky,
                 chord, count };

    static constexpr const char* names[count] = { "UP", "DOWN", "UP-DOWN", "UP & DOWN", "DOWN-UP", "ORDER",
                                                  "RANDOM", "WALK", "CONVERGE", "DIVERGE", "THUMB", "PINKY",
                                                  "CHORD" };
    static constexpr const char* words[count] = { "up", "down", "ud", "uad", "du", "order", "rnd", "walk", "conv",
                                                  "div", "thumb", "pinky", "chord" };
};

// The harp's RATE and its step length in beats ("T" a triplet, "." dotted); -1 marks one bar,
// whose length the metre decides. Preset lines write the names themselves, one bar as "bar".
struct HarpRateChoice
{
    enum : int { r64 = 0, r32t, r32, r16t, r32d, r16, r8t, r16d, r8, r4t, r8d, r4, r2t, r4d, r2, r2d, bar, count };

    static constexpr const char* names[count] = { "1/64", "1/32T", "1/32", "1/16T", "1/32.", "1/16", "1/8T",
                                                  "1/16.", "1/8", "1/4T", "1/8.", "1/4", "1/2T", "1/4.", "1/2",
                                                  "1/2.", "1 BAR" };
    static constexpr double beats[count] = { 1.0 / 16.0, 1.0 / 12.0, 1.0 / 8.0, 1.0 / 6.0, 3.0 / 16.0, 1.0 / 4.0,
                                             1.0 / 3.0, 3.0 / 8.0, 1.0 / 2.0, 2.0 / 3.0, 3.0 / 4.0, 1.0,
                                             4.0 / 3.0, 3.0 / 2.0, 2.0, 3.0, -1.0 };
};

// The harp's ARC SHAPE over the arc's length. Preset lines write the short words.
struct ArcShapeChoice
{
    enum : int { swell = 0, rise, fall, breath, count };

    static constexpr const char* names[count] = { "SWELL", "RISE", "FALL", "BREATH" };
    static constexpr const char* words[count] = { "swell", "rise", "fall", "breath" };
};

// The harp's SCALE and its steps: a count and that many semitones above the key. THE CHORD has
// no steps of its own (count 0): it is built from the held chord. Preset lines write the short
// words (the two pentatonics differ only in case).
struct HarpScaleChoice
{
    enum : int { theChord = 0, chromatic, minor, dorian, phrygian, lydian, mixolydian, locrian, major, harmonicMinor,
                 melodicMinor, minorPentatonic, majorPentatonic, wholeTone, count };

    struct Row
    {
        int32_t count;
        int32_t semitone[12];
    };

    static constexpr const char* names[count] = { "THE CHORD", "CHROMATIC", "MINOR", "DORIAN", "PHRYGIAN", "LYDIAN",
                                                  "MIXOLYDIAN", "LOCRIAN", "MAJOR", "HARMONIC MINOR",
                                                  "MELODIC MINOR", "MINOR PENTATONIC", "MAJOR PENTATONIC",
                                                  "WHOLE TONE" };
    static constexpr const char* words[count] = { "chord", "chrom", "minor", "dorian", "phryg", "lydian", "mixo",
                                                  "locrian", "major", "harm", "mel", "mpent", "Mpent", "whole" };
    static constexpr Row steps[count] = {
        { 0, {} },                                          // THE CHORD
        { 12, { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11 } },  // CHROMATIC
        { 7, { 0, 2, 3, 5, 7, 8, 10 } },                   // MINOR
        { 7, { 0, 2, 3, 5, 7, 9, 10 } },                   // DORIAN
        { 7, { 0, 1, 3, 5, 7, 8, 10 } },                   // PHRYGIAN
        { 7, { 0, 2, 4, 6, 7, 9, 11 } },                   // LYDIAN
        { 7, { 0, 2, 4, 5, 7, 9, 10 } },                   // MIXOLYDIAN
        { 7, { 0, 1, 3, 5, 6, 8, 10 } },                   // LOCRIAN
        { 7, { 0, 2, 4, 5, 7, 9, 11 } },                   // MAJOR
        { 7, { 0, 2, 3, 5, 7, 8, 11 } },                   // HARMONIC MINOR
        { 7, { 0, 2, 3, 5, 7, 9, 11 } },                   // MELODIC MINOR
        { 5, { 0, 3, 5, 7, 10 } },                         // MINOR PENTATONIC
        { 5, { 0, 2, 4, 7, 9 } },                          // MAJOR PENTATONIC
        { 6, { 0, 2, 4, 6, 8, 10 } },                      // WHOLE TONE
    };
};

// The harp's OCTAVE DIRECTION. Preset lines write the short words.
struct OctaveDirectionChoice
{
    enum : int { up = 0, down, both, count };

    static constexpr const char* names[count] = { "UP", "DOWN", "BOTH" };
    static constexpr const char* words[count] = { "up", "down", "both" };
};

// The harp's CHANGE: what a new chord does to the hand's place. Preset lines write the short words.
struct ChangeChoice
{
    enum : int { keepPlace = 0, restart, nextBeat, nextBar, count };

    static constexpr const char* names[count] = { "KEEP PLACE", "RESTART", "NEXT BEAT", "NEXT BAR" };
    static constexpr const char* words[count] = { "keep", "restart", "beat", "bar" };
};

// The harp's RUBBER OVER: the span over which the rubber time pulls and gives back. Preset lines
// write the short words.
struct RubberCycleChoice
{
    enum : int { beat = 0, twoBeats, bar, twoBars, count };

    static constexpr const char* names[count] = { "1 BEAT", "2 BEATS", "1 BAR", "2 BARS" };
    static constexpr const char* words[count] = { "beat", "2beat", "bar", "2bar" };
};

// The harp's ARC LENGTH in bars. Preset lines write the number of bars.
struct ArcBarsChoice
{
    enum : int { bar1 = 0, bars2, bars4, bars8, count };

    static constexpr const char* names[count] = { "1 BAR", "2 BARS", "4 BARS", "8 BARS" };
    static constexpr const char* words[count] = { "1", "2", "4", "8" };
    static constexpr double bars[count] = { 1.0, 2.0, 4.0, 8.0 };
};

// How TWO HANDS share the strings. Preset lines write the short words.
struct HandsSplitChoice
{
    enum : int { lowHigh = 0, interlock, count };

    static constexpr const char* names[count] = { "LOW / HIGH", "INTERLOCK" };
    static constexpr const char* words[count] = { "lh", "il" };
};

// The canon's CANON DELAY: a number of the harp's steps, of beats, or one bar (whose length the
// metre decides, marked -1). Preset lines write the short words.
struct CanonDelayChoice
{
    enum : int { step1 = 0, steps2, steps3, steps4, steps6, steps8, beat1, beats2, bar, count };

    static constexpr const char* names[count] = { "1 STEP", "2 STEPS", "3 STEPS", "4 STEPS", "6 STEPS", "8 STEPS",
                                                  "1 BEAT", "2 BEATS", "1 BAR" };
    static constexpr const char* words[count] = { "1s", "2s", "3s", "4s", "6s", "8s", "1b", "2b", "bar" };

    // Steps for the entries before beat1, beats from there.
    static constexpr double length[count] = { 1.0, 2.0, 3.0, 4.0, 6.0, 8.0, 1.0, 2.0, -1.0 };
};

// The canon's CANON INTERVAL: steps of the harp's scale, or +-100 per whole octave. Preset lines
// write the short words ("o" an octave).
struct CanonIntervalChoice
{
    enum : int { twoOctavesDown = 0, octaveDown, sixthDown, fifthDown, fourthDown, thirdDown, secondDown, unison,
                 secondUp, thirdUp, fourthUp, fifthUp, sixthUp, octaveUp, twoOctavesUp, count };

    static constexpr const char* names[count] = { "2 OCTAVES DOWN", "OCTAVE DOWN", "SIXTH DOWN", "FIFTH DOWN",
                                                  "FOURTH DOWN", "THIRD DOWN", "SECOND DOWN", "UNISON", "SECOND UP",
                                                  "THIRD UP", "FOURTH UP", "FIFTH UP", "SIXTH UP", "OCTAVE UP",
                                                  "2 OCTAVES UP" };
    static constexpr const char* words[count] = { "-2o", "-o", "-6", "-5", "-4", "-3", "-2", "0", "+2", "+3", "+4",
                                                  "+5", "+6", "+o", "+2o" };
    static constexpr int steps[count] = { -200, -100, -5, -4, -3, -2, -1, 0, 1, 2, 3, 4, 5, 100, 200 };
};

// The harp's OPEN BY: what opens more octaves and ratchets. Preset lines write the short words.
struct OpenSourceChoice
{
    enum : int { off = 0, velocity, aftertouch, modWheel, count };

    static constexpr const char* names[count] = { "OFF", "VELOCITY", "AFTERTOUCH", "MOD WHEEL" };
    static constexpr const char* words[count] = { "off", "vel", "at", "mw" };
};

// The harp's seven lanes. A preset line keys a lane's steps by its letter.
struct LaneName
{
    enum : int { note = 0, octave, velocity, gate, ratchet, chance, ornament, count };

    static constexpr const char* names[count] = { "NOTE", "OCTAVE", "VELOCITY", "GATE", "RATCHET", "CHANCE",
                                                  "ORNAMENT" };
    static constexpr char letters[count] = { 'N', 'O', 'V', 'G', 'R', 'C', 'A' };
};

// Every entry of every list has its text (an enum entry added without one fails to compile).
namespace choicelists
{
    template <typename Names>
    constexpr bool allNamed (const Names& names)
    {
        for (const char* n : names)
            if (n == nullptr || *n == 0)
                return false;
        return true;
    }

    static_assert (allNamed (PitchName::names) && allNamed (HarpKeyChoice::names));
    static_assert (allNamed (MethodChoice::names) && allNamed (CardChoice::names));
    static_assert (allNamed (TowerRateChoice::names) && allNamed (HarpRateChoice::names));
    static_assert (allNamed (HarpModeChoice::names) && allNamed (HarpModeChoice::words));
    static_assert (allNamed (ArcShapeChoice::names) && allNamed (ArcShapeChoice::words));
    static_assert (allNamed (TowerScaleChoice::names) && allNamed (TouchChoice::names));
    static_assert (allNamed (InstrumentChoice::names) && allNamed (LaneName::names));
    static_assert (allNamed (DayLengthChoice::names));
    static_assert (allNamed (HarpScaleChoice::names) && allNamed (HarpScaleChoice::words));
    static_assert (allNamed (OctaveDirectionChoice::names) && allNamed (OctaveDirectionChoice::words));
    static_assert (allNamed (ChangeChoice::names) && allNamed (ChangeChoice::words));
    static_assert (allNamed (RubberCycleChoice::names) && allNamed (RubberCycleChoice::words));
    static_assert (allNamed (ArcBarsChoice::names) && allNamed (ArcBarsChoice::words));
    static_assert (allNamed (HandsSplitChoice::names) && allNamed (HandsSplitChoice::words));
    static_assert (allNamed (CanonDelayChoice::names) && allNamed (CanonDelayChoice::words));
    static_assert (allNamed (CanonIntervalChoice::names) && allNamed (CanonIntervalChoice::words));
    static_assert (allNamed (OpenSourceChoice::names) && allNamed (OpenSourceChoice::words));
}
