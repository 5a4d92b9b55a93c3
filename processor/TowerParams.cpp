#include "ParameterMakers.h"

#include <cmath>

const double towerRateBeats[9] = { 4.0, 2.0, 1.0, 2.0 / 3.0, 0.5, 1.0 / 3.0, 0.25, 1.0 / 6.0, 0.125 };

const char* const touchLetters[9] = { "", "B", "BP", "PPB", "BS", "S", "BBS", "PPBPPSPB", "" };

namespace
{
    using namespace paramspec;

    struct RingerDefault { bool on; int method, card, rate, octave; float gate; int velocity, shift; };

    const RingerDefault ringerDefaults[4] = {
        { true,  2, 0, 6,  0, 0.6f, 96, 0 },
        { false, 1, 1, 4, -1, 0.9f, 84, 1 },
        { false, 3, 4, 6,  1, 0.4f, 72, 2 },
        { false, 7, 3, 1, -1, 1.0f, 70, 0 },
    };

    void forRinger (ParamSpec& s, int r)
    {
        const juce::String letter = juce::String::charToString ((juce::juce_wchar) ('A' + r));
        s.id = "r" + letter + "_" + s.id;
        s.name = s.name + " " + letter;
    }

    std::vector<ParamSpec> buildTowerSpecs()
    {
        std::vector<ParamSpec> t (kTowerParamCount);

        const juce::StringArray keys { "C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B" };

        t[0] = choice ("key", "KEY", keys, 9);
        t[1] = choice ("scale", "SCALE", { "MAJOR", "MINOR", "DORIAN", "PHRYGIAN", "LYDIAN",
                                               "MIXOLYDIAN", "HARMONIC MINOR", "MELODIC MINOR" }, 1);
        t[2] = choice ("input", "INPUT", { "FOLLOW", "CHORD", "BELL" }, 0);
        t[3] = floating ("colour", "COLOUR", 0.0f, 1.0f, 0.25f);
        t[4] = integer ("bells", "BELLS", 3, 8, 6);
        t[5] = floating ("spread", "SPREAD", 0.0f, 1.0f, 0.3f);
        t[6] = integer ("low", "LOW", 24, 72, 45);
        t[7] = boolean ("latch", "LATCH", false);
        t[8] = boolean ("townOn", "TOWN", true);
        t[9] = floating ("tempo", "TEMPO", 40.0f, 240.0f, 112.0f, 112.0f, "BPM");
        t[10] = floating ("swing", "SWING", 0.0f, 0.75f, 0.0f);
        t[11] = boolean ("gap", "GAP", false);
        t[12] = floating ("human", "HUMAN", 0.0f, 1.0f, 0.1f);
        t[13] = floating ("weight", "WEIGHT", 0.0f, 1.0f, 0.35f);
        t[14] = boolean ("thru", "THRU", false);
        t[15] = boolean ("callKeys", "CALL KEYS", true);

        const juce::StringArray methods { "ROUNDS", "HUNT", "BOB", "GRANDSIRE", "ADD", "SHED", "MIRROR", "FIRE", "CLIP" };
        const juce::StringArray cards { "PLAIN", "TWILL", "BROKEN TWILL", "BASKET", "SATIN", "HOUNDSTOOTH", "DIAMOND",
                                        "HERRINGBONE", "BIRDSEYE", "MONKSBELT", "LACE", "EUCLID", "CLIP", "MINE" };
        const juce::StringArray rates { "1/1", "1/2", "1/4", "1/4T", "1/8", "1/8T", "1/16", "1/16T", "1/32" };

        for (int r = 0; r < 4; ++r)
        {
            const auto& d = ringerDefaults[r];
            ParamSpec block[13] = {
                boolean ("on", "RINGER", d.on),
                choice ("method", "METHOD", methods, d.method),
                choice ("card", "CARD", cards, d.card),
                choice ("rate", "RATE", rates, d.rate),
                integer ("octave", "OCTAVE", -3, 3, d.octave),
                floating ("gate", "GATE", 0.05f, 2.0f, d.gate, 0.6f),
                integer ("velocity", "VELOCITY", 1, 127, d.velocity),
                integer ("channel", "CHANNEL", 1, 16, 1),
                integer ("shift", "SHIFT", 0, 7, d.shift),
                integer ("pulses", "PULSES", 1, 32, 5),
                integer ("steps", "STEPS", 1, 32, 8),
                integer ("rotate", "ROTATE", 0, 31, 0),
                floating ("strum", "STRUM", 0.0f, 1.0f, 0.0f),
            };
            for (int k = 0; k < 13; ++k)
            {
                forRinger (block[k], r);
                t[(size_t) TowerIndex::ringer (r, k)] = std::move (block[k]);
            }
        }

        t[68] = choice ("touch", "TOUCH", { "OFF", "BOB EVERY LEAD", "BOB AND REST", "TWO PLAIN, A BOB",
                                                "BOB, SINGLE", "SINGLES", "BOB BOB SINGLE", "THE LONG WALK", "MINE" }, 0);
        t[69] = boolean ("dayOn", "DAY", false);
        t[70] = choice ("dayBars", "DAY LENGTH", { "16 BARS", "32 BARS", "64 BARS", "128 BARS" }, 1);
        t[71] = floating ("dayDepth", "DAY DEPTH", 0.0f, 1.0f, 0.7f);
        t[72] = choice ("tuning", "TUNING", { "EQUAL", "JUST" }, 0);
        t[73] = boolean ("mpe", "MPE OUT", false);

        for (int r = 0; r < 4; ++r)
        {
            auto rev = boolean ("reverse", "REVERSE", false);
            auto rekey = boolean ("rekey", "RE-KEY", true);
            forRinger (rev, r);
            forRinger (rekey, r);
            t[(size_t) TowerIndex::reverse (r)] = std::move (rev);
            t[(size_t) TowerIndex::rekey (r)] = std::move (rekey);
        }

        t[82] = choice ("instrument", "INSTRUMENT", { "THE TOWER", "THE HARP", "TOWER INTO HARP" }, 0);
        return t;
    }

    // v x 100 rounded half away from zero, computed in float.
    int percent (float v)
    {
        const float n = v * 100.0f;
        return (int) std::round (n);
    }
}

const std::vector<ParamSpec>& towerSpecs()
{
    static const std::vector<ParamSpec> specs = buildTowerSpecs();
    return specs;
}

void towerDefaults (float* values)
{
    const auto& specs = towerSpecs();
    for (int i = 0; i < kTowerParamCount; ++i)
        values[i] = specs[(size_t) i].defaultValue;
}

juce::String towerValueText (const ParamSpec& s, float v)
{
    if (s.unit == "BPM")
        return juce::String (v, 1) + " BPM";
    if (s.max <= 2.0f)
        return juce::String (percent (v)) + "%";
    return juce::String (v, 2);
}

juce::String harpValueText (const ParamSpec& s, float v)
{
    if (s.unit == "BPM")
        return juce::String (v, 1) + " BPM";
    if (s.kind == ParamKind::momentary)
        return v >= 0.5f ? "ON" : "OFF";
    if (s.min < 0.0f)
        return juce::String (v > 0.0f ? "+" : "") + juce::String (percent (v)) + "%";
    if (s.max <= 2.0f)
        return juce::String (percent (v)) + "%";
    return juce::String (v, 2);
}
