#include "ParamSpec.h"

const double harpRateBeats[17] = { 1.0 / 16.0, 1.0 / 12.0, 1.0 / 8.0, 1.0 / 6.0, 3.0 / 16.0, 1.0 / 4.0,
                                   1.0 / 3.0, 3.0 / 8.0, 1.0 / 2.0, 2.0 / 3.0, 3.0 / 4.0, 1.0,
                                   4.0 / 3.0, 3.0 / 2.0, 2.0, 3.0, -1.0 };

const double canonDelaySteps[6] = { 1.0, 2.0, 3.0, 4.0, 6.0, 8.0 };

const int canonIntervalSteps[15] = { -200, -100, -5, -4, -3, -2, -1, 0, 1, 2, 3, 4, 5, 100, 200 };

const char* const laneNames[7] = { "NOTE", "OCTAVE", "VELOCITY", "GATE", "RATCHET", "CHANCE", "ORNAMENT" };

namespace
{
    ParamSpec make (const char* id, const char* name, int kind, float min, float max, float def,
                    float centre = 0.0f, const char* unit = "")
    {
        ParamSpec s;
        s.id = id; s.name = name; s.unit = unit; s.kind = kind;
        s.min = min; s.max = max; s.defaultValue = def; s.centre = centre;
        return s;
    }

    ParamSpec floatSpec (const char* id, const char* name, float min, float max, float def, float centre = 0.0f)
    {
        return make (id, name, ParamKind::floating, min, max, def, centre);
    }

    ParamSpec intSpec (const char* id, const char* name, int min, int max, int def)
    {
        return make (id, name, ParamKind::integer, (float) min, (float) max, (float) def);
    }

    ParamSpec boolSpec (const char* id, const char* name, bool on)
    {
        return make (id, name, ParamKind::boolean, 0.0f, 1.0f, on ? 1.0f : 0.0f);
    }

    ParamSpec momentarySpec (const char* id, const char* name)
    {
        return make (id, name, ParamKind::momentary, 0.0f, 1.0f, 0.0f);
    }

    ParamSpec choiceSpec (const char* id, const char* name, juce::StringArray choices, int def)
    {
        auto s = make (id, name, ParamKind::choice, 0.0f, (float) (choices.size() - 1), (float) def);
        s.choices = std::move (choices);
        return s;
    }

    std::vector<ParamSpec> buildHarpSpecs()
    {
        std::vector<ParamSpec> t (kHarpParamCount);

        t[0] = choiceSpec ("mode", "MODE", { "UP", "DOWN", "UP-DOWN", "UP & DOWN", "DOWN-UP", "ORDER", "RANDOM",
                                             "WALK", "CONVERGE", "DIVERGE", "THUMB", "PINKY", "CHORD" }, 0);
        t[1] = choiceSpec ("rate", "RATE", { "1/64", "1/32T", "1/32", "1/16T", "1/32.", "1/16", "1/8T", "1/16.",
                                             "1/8", "1/4T", "1/8.", "1/4", "1/2T", "1/4.", "1/2", "1/2.", "1 BAR" }, 5);
        t[2] = intSpec ("octaves", "OCTAVES", 1, 4, 2);
        t[3] = choiceSpec ("octDir", "OCTAVE DIRECTION", { "UP", "DOWN", "BOTH" }, 0);
        t[4] = floatSpec ("gate", "GATE", 0.05f, 2.0f, 0.45f, 0.6f);
        t[5] = floatSpec ("swing", "SWING", 0.0f, 1.0f, 0.0f);
        t[6] = boolSpec ("hold", "HOLD", false);
        t[7] = choiceSpec ("velMode", "VELOCITY FROM", { "AS PLAYED", "FIXED" }, 0);
        t[8] = intSpec ("velocity", "VELOCITY", 1, 127, 100);
        t[9] = choiceSpec ("change", "CHANGE", { "KEEP PLACE", "RESTART", "NEXT BEAT", "NEXT BAR" }, 0);
        t[10] = floatSpec ("strum", "STRUM", 0.0f, 1.0f, 0.3f);
        t[11] = make ("tempo", "TEMPO", ParamKind::floating, 40.0f, 240.0f, 120.0f, 120.0f, "BPM");
        t[12] = boolSpec ("run", "RUN", false);
        t[13] = boolSpec ("lanesOn", "LANES", true);

        for (int k = 0; k < 7; ++k)
        {
            const juce::String d (k);
            auto on = boolSpec ("", laneNames[k], true);
            on.id = "lane" + d + "On";
            auto length = intSpec ("", "", 1, 32, 16);
            length.id = "lane" + d + "Length";
            length.name = juce::String (laneNames[k]) + " LENGTH";
            t[(size_t) (HarpIndex::laneOnBase + k)] = std::move (on);
            t[(size_t) (HarpIndex::laneLengthBase + k)] = std::move (length);
        }

        t[28] = floatSpec ("rubber", "RUBBER", -1.0f, 1.0f, 0.0f);
        t[29] = choiceSpec ("rubberCycle", "RUBBER OVER", { "1 BEAT", "2 BEATS", "1 BAR", "2 BARS" }, 2);
        t[30] = floatSpec ("ratchetShape", "RATCHET SHAPE", -1.0f, 1.0f, 0.0f);
        t[31] = floatSpec ("ratchetFade", "RATCHET FADE", 0.0f, 1.0f, 0.25f);
        t[32] = choiceSpec ("key", "KEY", { "C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B", "ROOT" }, 12);
        t[33] = choiceSpec ("scale", "SCALE", { "THE CHORD", "CHROMATIC", "MINOR", "DORIAN", "PHRYGIAN", "LYDIAN",
                                                "MIXOLYDIAN", "LOCRIAN", "MAJOR", "HARMONIC MINOR", "MELODIC MINOR",
                                                "MINOR PENTATONIC", "MAJOR PENTATONIC", "WHOLE TONE" }, 0);
        t[34] = boolSpec ("arcOn", "ARC", false);
        t[35] = choiceSpec ("arcBars", "ARC LENGTH", { "1 BAR", "2 BARS", "4 BARS", "8 BARS" }, 2);
        t[36] = choiceSpec ("arcShape", "ARC SHAPE", { "SWELL", "RISE", "FALL", "BREATH" }, 0);
        t[37] = floatSpec ("arcDepth", "ARC DEPTH", 0.0f, 1.0f, 0.7f);
        t[38] = boolSpec ("arcOctaves", "ARC OCTAVES", true);
        t[39] = boolSpec ("arcVelocity", "ARC VELOCITY", true);
        t[40] = boolSpec ("arcGate", "ARC GATE", true);
        t[41] = boolSpec ("arcOrnaments", "ARC ORNAMENTS", false);
        t[42] = boolSpec ("handsOn", "TWO HANDS", false);
        t[43] = choiceSpec ("handsSplit", "SPLIT", { "LOW / HIGH", "INTERLOCK" }, 0);
        t[44] = intSpec ("leftChannel", "LEFT CHANNEL", 1, 16, 2);
        t[45] = intSpec ("leftOctave", "LEFT OCTAVE", -2, 2, -1);
        t[46] = boolSpec ("canonOn", "CANON", false);
        t[47] = choiceSpec ("canonDelay", "CANON DELAY", { "1 STEP", "2 STEPS", "3 STEPS", "4 STEPS", "6 STEPS",
                                                          "8 STEPS", "1 BEAT", "2 BEATS", "1 BAR" }, 6);
        t[48] = choiceSpec ("canonInterval", "CANON INTERVAL", { "2 OCTAVES DOWN", "OCTAVE DOWN", "SIXTH DOWN",
                                                                 "FIFTH DOWN", "FOURTH DOWN", "THIRD DOWN", "SECOND DOWN",
                                                                 "UNISON", "SECOND UP", "THIRD UP", "FOURTH UP",
                                                                 "FIFTH UP", "SIXTH UP", "OCTAVE UP", "2 OCTAVES UP" }, 9);
        t[49] = boolSpec ("canonInvert", "CANON INVERT", false);
        t[50] = intSpec ("canonChannel", "CANON CHANNEL", 1, 16, 1);
        t[51] = floatSpec ("canonVelocity", "CANON VELOCITY", 0.0f, 1.0f, 0.7f);
        t[52] = momentarySpec ("freeze", "FREEZE");
        t[53] = momentarySpec ("octUp", "OCT +");
        t[54] = momentarySpec ("octDown", "OCT -");
        t[55] = momentarySpec ("half", "HALF");
        t[56] = momentarySpec ("double", "DOUBLE");
        t[57] = momentarySpec ("reverse", "REVERSE");
        t[58] = momentarySpec ("fill", "FILL");
        t[59] = momentarySpec ("rest", "REST");
        t[60] = intSpec ("freezeLength", "FREEZE LENGTH", 1, 8, 4);
        t[61] = choiceSpec ("openSource", "OPEN BY", { "OFF", "VELOCITY", "AFTERTOUCH", "MOD WHEEL" }, 0);
        t[62] = floatSpec ("openDepth", "OPEN DEPTH", 0.0f, 1.0f, 0.6f);
        t[63] = intSpec ("channelIn", "CHANNEL IN", 0, 16, 0);
        t[64] = intSpec ("channelOut", "CHANNEL OUT", 1, 16, 1);
        t[65] = intSpec ("lowKey", "LOWEST KEY", 0, 127, 0);
        t[66] = intSpec ("highKey", "HIGHEST KEY", 0, 127, 127);
        t[67] = boolSpec ("thru", "THRU", false);
        t[68] = boolSpec ("clockOut", "CLOCK OUT", false);
        return t;
    }
}

const std::vector<ParamSpec>& harpSpecs()
{
    static const std::vector<ParamSpec> specs = buildHarpSpecs();
    return specs;
}

void harpDefaults (float* values)
{
    const auto& specs = harpSpecs();
    for (int i = 0; i < kHarpParamCount; ++i)
        values[i] = specs[(size_t) i].defaultValue;
}

juce::String harpParameterId (int index)
{
    return "harp_" + harpSpecs()[(size_t) juce::jlimit (0, kHarpParamCount - 1, index)].id;
}
