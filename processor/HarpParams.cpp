#include "ParameterMakers.h"

const double harpRateBeats[17] = { 1.0 / 16.0, 1.0 / 12.0, 1.0 / 8.0, 1.0 / 6.0, 3.0 / 16.0, 1.0 / 4.0,
                                   1.0 / 3.0, 3.0 / 8.0, 1.0 / 2.0, 2.0 / 3.0, 3.0 / 4.0, 1.0,
                                   4.0 / 3.0, 3.0 / 2.0, 2.0, 3.0, -1.0 };

const double canonDelaySteps[6] = { 1.0, 2.0, 3.0, 4.0, 6.0, 8.0 };

const int canonIntervalSteps[15] = { -200, -100, -5, -4, -3, -2, -1, 0, 1, 2, 3, 4, 5, 100, 200 };

const char* const laneNames[7] = { "NOTE", "OCTAVE", "VELOCITY", "GATE", "RATCHET", "CHANCE", "ORNAMENT" };

namespace
{
    using namespace paramspec;

    std::vector<ParamSpec> buildHarpSpecs()
    {
        std::vector<ParamSpec> t (kHarpParamCount);

        t[0] = choice ("mode", "MODE", { "UP", "DOWN", "UP-DOWN", "UP & DOWN", "DOWN-UP", "ORDER", "RANDOM",
                                             "WALK", "CONVERGE", "DIVERGE", "THUMB", "PINKY", "CHORD" }, 0);
        t[1] = choice ("rate", "RATE", { "1/64", "1/32T", "1/32", "1/16T", "1/32.", "1/16", "1/8T", "1/16.",
                                             "1/8", "1/4T", "1/8.", "1/4", "1/2T", "1/4.", "1/2", "1/2.", "1 BAR" }, 5);
        t[2] = integer ("octaves", "OCTAVES", 1, 4, 2);
        t[3] = choice ("octDir", "OCTAVE DIRECTION", { "UP", "DOWN", "BOTH" }, 0);
        t[4] = floating ("gate", "GATE", 0.05f, 2.0f, 0.45f, 0.6f);
        t[5] = floating ("swing", "SWING", 0.0f, 1.0f, 0.0f);
        t[6] = boolean ("hold", "HOLD", false);
        t[7] = choice ("velMode", "VELOCITY FROM", { "AS PLAYED", "FIXED" }, 0);
        t[8] = integer ("velocity", "VELOCITY", 1, 127, 100);
        t[9] = choice ("change", "CHANGE", { "KEEP PLACE", "RESTART", "NEXT BEAT", "NEXT BAR" }, 0);
        t[10] = floating ("strum", "STRUM", 0.0f, 1.0f, 0.3f);
        t[11] = floating ("tempo", "TEMPO", 40.0f, 240.0f, 120.0f, 120.0f, "BPM");
        t[12] = boolean ("run", "RUN", false);
        t[13] = boolean ("lanesOn", "LANES", true);

        for (int k = 0; k < 7; ++k)
        {
            const juce::String d (k);
            auto on = boolean ("", laneNames[k], true);
            on.id = "lane" + d + "On";
            auto length = integer ("", "", 1, 32, 16);
            length.id = "lane" + d + "Length";
            length.name = juce::String (laneNames[k]) + " LENGTH";
            t[(size_t) (HarpIndex::laneOnBase + k)] = std::move (on);
            t[(size_t) (HarpIndex::laneLengthBase + k)] = std::move (length);
        }

        t[28] = floating ("rubber", "RUBBER", -1.0f, 1.0f, 0.0f);
        t[29] = choice ("rubberCycle", "RUBBER OVER", { "1 BEAT", "2 BEATS", "1 BAR", "2 BARS" }, 2);
        t[30] = floating ("ratchetShape", "RATCHET SHAPE", -1.0f, 1.0f, 0.0f);
        t[31] = floating ("ratchetFade", "RATCHET FADE", 0.0f, 1.0f, 0.25f);
        t[32] = choice ("key", "KEY", { "C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B", "ROOT" }, 12);
        t[33] = choice ("scale", "SCALE", { "THE CHORD", "CHROMATIC", "MINOR", "DORIAN", "PHRYGIAN", "LYDIAN",
                                                "MIXOLYDIAN", "LOCRIAN", "MAJOR", "HARMONIC MINOR", "MELODIC MINOR",
                                                "MINOR PENTATONIC", "MAJOR PENTATONIC", "WHOLE TONE" }, 0);
        t[34] = boolean ("arcOn", "ARC", false);
        t[35] = choice ("arcBars", "ARC LENGTH", { "1 BAR", "2 BARS", "4 BARS", "8 BARS" }, 2);
        t[36] = choice ("arcShape", "ARC SHAPE", { "SWELL", "RISE", "FALL", "BREATH" }, 0);
        t[37] = floating ("arcDepth", "ARC DEPTH", 0.0f, 1.0f, 0.7f);
        t[38] = boolean ("arcOctaves", "ARC OCTAVES", true);
        t[39] = boolean ("arcVelocity", "ARC VELOCITY", true);
        t[40] = boolean ("arcGate", "ARC GATE", true);
        t[41] = boolean ("arcOrnaments", "ARC ORNAMENTS", false);
        t[42] = boolean ("handsOn", "TWO HANDS", false);
        t[43] = choice ("handsSplit", "SPLIT", { "LOW / HIGH", "INTERLOCK" }, 0);
        t[44] = integer ("leftChannel", "LEFT CHANNEL", 1, 16, 2);
        t[45] = integer ("leftOctave", "LEFT OCTAVE", -2, 2, -1);
        t[46] = boolean ("canonOn", "CANON", false);
        t[47] = choice ("canonDelay", "CANON DELAY", { "1 STEP", "2 STEPS", "3 STEPS", "4 STEPS", "6 STEPS",
                                                          "8 STEPS", "1 BEAT", "2 BEATS", "1 BAR" }, 6);
        t[48] = choice ("canonInterval", "CANON INTERVAL", { "2 OCTAVES DOWN", "OCTAVE DOWN", "SIXTH DOWN",
                                                                 "FIFTH DOWN", "FOURTH DOWN", "THIRD DOWN", "SECOND DOWN",
                                                                 "UNISON", "SECOND UP", "THIRD UP", "FOURTH UP",
                                                                 "FIFTH UP", "SIXTH UP", "OCTAVE UP", "2 OCTAVES UP" }, 9);
        t[49] = boolean ("canonInvert", "CANON INVERT", false);
        t[50] = integer ("canonChannel", "CANON CHANNEL", 1, 16, 1);
        t[51] = floating ("canonVelocity", "CANON VELOCITY", 0.0f, 1.0f, 0.7f);
        t[52] = momentary ("freeze", "FREEZE");
        t[53] = momentary ("octUp", "OCT +");
        t[54] = momentary ("octDown", "OCT -");
        t[55] = momentary ("half", "HALF");
        t[56] = momentary ("double", "DOUBLE");
        t[57] = momentary ("reverse", "REVERSE");
        t[58] = momentary ("fill", "FILL");
        t[59] = momentary ("rest", "REST");
        t[60] = integer ("freezeLength", "FREEZE LENGTH", 1, 8, 4);
        t[61] = choice ("openSource", "OPEN BY", { "OFF", "VELOCITY", "AFTERTOUCH", "MOD WHEEL" }, 0);
        t[62] = floating ("openDepth", "OPEN DEPTH", 0.0f, 1.0f, 0.6f);
        t[63] = integer ("channelIn", "CHANNEL IN", 0, 16, 0);
        t[64] = integer ("channelOut", "CHANNEL OUT", 1, 16, 1);
        t[65] = integer ("lowKey", "LOWEST KEY", 0, 127, 0);
        t[66] = integer ("highKey", "HIGHEST KEY", 0, 127, 127);
        t[67] = boolean ("thru", "THRU", false);
        t[68] = boolean ("clockOut", "CLOCK OUT", false);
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
