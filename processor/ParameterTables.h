#pragma once

#include "processor/ChoiceLists.h"

#include <juce_core/juce_core.h>

#include <array>
#include <vector>

// One host-automatable setting: the single source of its id, name, kind, range,
// default and choice names. The index in its table is the parameter's identity
// everywhere (host order, MIDI targets, preset arrays, RANDOM and RESET groups).
struct ParamSpec
{
    juce::String id;
    juce::String name;
    juce::String unit;
    int kind = 0;              // ParamKind
    float min = 0.0f;
    float max = 1.0f;
    float defaultValue = 0.0f;
    float centre = 0.0f;       // skew centre of a float; 0 = none
    juce::StringArray choices;
};

namespace ParamKind
{
    enum : int { floating = 0, integer = 1, boolean = 2, choice = 3, momentary = 4 };
}

// The prefix of every harp parameter's id, before the id its table gives.
constexpr const char* kHarpIdPrefix = "harp_";

constexpr int kTowerParamCount = 83;
constexpr int kHarpParamCount = 69;
constexpr int kParamCount = kTowerParamCount + kHarpParamCount;

// Tower indices used across the code.
namespace TowerIndex
{
    enum : int
    {
        key = 0, scale = 1, input = 2, colour = 3, bells = 4, spread = 5, low = 6, latch = 7,
        townOn = 8, tempo = 9, swing = 10, gap = 11, human = 12, weight = 13, thru = 14,
        callKeys = 15, ringerBase = 16, touch = 68, dayOn = 69, dayBars = 70, dayDepth = 71,
        tuning = 72, mpe = 73, reverseBase = 74, instrument = 82
    };

    // Offsets inside one ringer's block of 13 (ringer r at ringerBase + 13 r).
    enum : int
    {
        rOn = 0, rMethod = 1, rCard = 2, rRate = 3, rOctave = 4, rGate = 5, rVelocity = 6,
        rChannel = 7, rShift = 8, rPulses = 9, rSteps = 10, rRotate = 11, rStrum = 12
    };

    constexpr int ringer (int r, int k) noexcept { return ringerBase + 13 * r + k; }
    constexpr int reverse (int r) noexcept { return reverseBase + 2 * r; }
    constexpr int rekey (int r) noexcept { return reverseBase + 2 * r + 1; }
}

namespace HarpIndex
{
    enum : int
    {
        mode = 0, rate = 1, octaves = 2, octDir = 3, gate = 4, swing = 5, hold = 6, velMode = 7,
        velocity = 8, change = 9, strum = 10, tempo = 11, run = 12, lanesOn = 13,
        laneOnBase = 14, laneLengthBase = 21, rubber = 28, rubberCycle = 29, ratchetShape = 30,
        ratchetFade = 31, key = 32, scale = 33, arcOn = 34, arcBars = 35, arcShape = 36,
        arcDepth = 37, arcOctaves = 38, arcVelocity = 39, arcGate = 40, arcOrnaments = 41,
        handsOn = 42, handsSplit = 43, leftChannel = 44, leftOctave = 45, canonOn = 46,
        canonDelay = 47, canonInterval = 48, canonInvert = 49, canonChannel = 50,
        canonVelocity = 51, freeze = 52, octUp = 53, octDown = 54, half = 55, doubleRate = 56,
        reverse = 57, fill = 58, rest = 59, freezeLength = 60, openSource = 61, openDepth = 62,
        channelIn = 63, channelOut = 64, lowKey = 65, highKey = 66, thru = 67, clockOut = 68
    };
}

const std::vector<ParamSpec>& towerSpecs();
const std::vector<ParamSpec>& harpSpecs();

void towerDefaults (float* values);   // 83 values
void harpDefaults (float* values);    // 69 values

juce::String harpParameterId (int index);

// Value-to-text of float parameters; independent of the process locale.
juce::String towerValueText (const ParamSpec& spec, float value);
juce::String harpValueText (const ParamSpec& spec, float value);

// Text-to-value of float and momentary parameters, the reverse of the two above, for values a
// host lets the user type: "112.0 BPM" or "112" is 112 BPM, "45%", "+45%" or "45" is 0.45 on a
// percent parameter, "ON" and "OFF" (or 1 and 0) on a momentary one. The result lies inside the
// parameter's range; text that holds no finite number gives the default.
float valueFromText (const ParamSpec& spec, const juce::String& text);

// Side tables of the choice lists.
inline constexpr const auto& towerRateBeats = TowerRateChoice::beats;
inline constexpr const auto& touchLetters = TouchChoice::letters;
inline constexpr const auto& harpRateBeats = HarpRateChoice::beats;   // -1 marks one bar
inline constexpr const auto& canonIntervalSteps = CanonIntervalChoice::steps;
inline constexpr const auto& laneNames = LaneName::names;
