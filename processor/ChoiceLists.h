#pragma once

#include <array>
#include <cstddef>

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
// whose length the metre decides. Preset lines write the names themselves.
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
}
