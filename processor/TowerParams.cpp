/*
 * Builds the tower's parameter table on the first call to towerSpecs and serves it by reference
 * from then on. Each spec sits in the slot given by its TowerIndex name, and the processor looks
 * its parameters up by that same position, so table and index must change together. towerDefaults
 * copies the starting values out in slot order. The two text functions turn a plain value into
 * display text for the tower and harp float parameters, choosing the format from the spec's unit,
 * kind and range.
 */
#include "ParameterMakers.h"

#include <cmath>
#include <iterator>

namespace
{
    using namespace paramspec;

    struct RingerDefault { bool on; int method, card, rate, octave; float gate; int velocity, shift; };

    using M = MethodChoice;
    using C = CardChoice;
    using R = TowerRateChoice;

    // One row per ringer, A to D; just the first starts switched on.
    const RingerDefault ringerDefaults[4] = {
        { true,  M::bob,       C::plain,  R::r16,  0, 0.6f, 96, 0 },
        { false, M::hunt,      C::twill,  R::r8,  -1, 0.9f, 84, 1 },
        { false, M::grandsire, C::satin,  R::r16,  1, 0.4f, 72, 2 },
        { false, M::fire,      C::basket, R::r2,  -1, 1.0f, 70, 0 },
    };

    // Makes a shared spec unique to one ringer: for r = 1, "rate" becomes the id "rB_rate" and
    // "RATE" becomes "RATE B". Parameters are looked up and stored by id, so changing this pattern
    // cuts saved states off from their values.
    void forRinger (ParamSpec& s, int r)
    {
        const juce::String letter = juce::String::charToString ((juce::juce_wchar) ('A' + r));
        s.id = "r" + letter + "_" + s.id;
        s.name = s.name + " " + letter;
    }

    // Fills every slot by its index name; the test of the tables checks that none is left out.
    std::vector<ParamSpec> buildTowerSpecs()
    {
        namespace T = TowerIndex;
        std::vector<ParamSpec> t (kTowerParamCount);
        // Writes by slot, so the order of the calls below has no effect on the parameter order; a
        // second call for the same slot replaces the first.
        auto set = [&t] (int index, ParamSpec s) { t[(size_t) index] = std::move (s); };
        auto list = [] (const auto& names) { return juce::StringArray (names, (int) std::size (names)); };

        set (T::key, choice ("key", "KEY", list (PitchName::names), PitchName::a));
        set (T::scale, choice ("scale", "SCALE", list (TowerScaleChoice::names), TowerScaleChoice::minor));
        set (T::input, choice ("input", "INPUT", { "FOLLOW", "CHORD", "BELL" }, 0));
        set (T::colour, floating ("colour", "COLOUR", 0.0f, 1.0f, 0.25f));
        set (T::bells, integer ("bells", "BELLS", 3, 8, 6));
        set (T::spread, floating ("spread", "SPREAD", 0.0f, 1.0f, 0.3f));
        set (T::low, integer ("low", "LOW", 24, 72, 45));
        set (T::latch, boolean ("latch", "LATCH", false));
        set (T::townOn, boolean ("townOn", "TOWN", true));
        // The second 112 is the centre, which floatRange turns into a skew: (112 - 40) / 200 =
        // 0.36, so the middle of the control's travel gives 112 and not 140.
        set (T::tempo, floating ("tempo", "TEMPO", 40.0f, 240.0f, 112.0f, 112.0f, "BPM"));
        set (T::swing, floating ("swing", "SWING", 0.0f, 0.75f, 0.0f));
        set (T::gap, boolean ("gap", "GAP", false));
        set (T::human, floating ("human", "HUMAN", 0.0f, 1.0f, 0.1f));
        set (T::weight, floating ("weight", "WEIGHT", 0.0f, 1.0f, 0.35f));
        set (T::thru, boolean ("thru", "THRU", false));
        set (T::callKeys, boolean ("callKeys", "CALL KEYS", true));

        for (int r = 0; r < 4; ++r)
        {
            const auto& d = ringerDefaults[r];
            auto of = [r] (ParamSpec s) { forRinger (s, r); return s; };
            auto ringer = [&set, &of, r] (int k, ParamSpec s) { set (T::ringer (r, k), of (std::move (s))); };
            ringer (T::rOn, boolean ("on", "RINGER", d.on));
            ringer (T::rMethod, choice ("method", "METHOD", list (MethodChoice::names), d.method));
            ringer (T::rCard, choice ("card", "CARD", list (CardChoice::names), d.card));
            ringer (T::rRate, choice ("rate", "RATE", list (TowerRateChoice::names), d.rate));
            ringer (T::rOctave, integer ("octave", "OCTAVE", -3, 3, d.octave));
            // The centre stays 0.6 for all four ringers, though their default gates differ.
            ringer (T::rGate, floating ("gate", "GATE", 0.05f, 2.0f, d.gate, 0.6f));
            ringer (T::rVelocity, integer ("velocity", "VELOCITY", 1, 127, d.velocity));
            ringer (T::rChannel, integer ("channel", "CHANNEL", 1, 16, 1));
            ringer (T::rShift, integer ("shift", "SHIFT", 0, 7, d.shift));
            ringer (T::rPulses, integer ("pulses", "PULSES", 1, 32, 5));
            ringer (T::rSteps, integer ("steps", "STEPS", 1, 32, 8));
            ringer (T::rRotate, integer ("rotate", "ROTATE", 0, 31, 0));
            ringer (T::rStrum, floating ("strum", "STRUM", 0.0f, 1.0f, 0.0f));
            // These two have slot functions of their own, so they bypass the ringer helper but
            // still need the letter from `of`.
            set (T::reverse (r), of (boolean ("reverse", "REVERSE", false)));
            set (T::rekey (r), of (boolean ("rekey", "RE-KEY", true)));
        }

        set (T::touch, choice ("touch", "TOUCH", list (TouchChoice::names), TouchChoice::off));
        set (T::dayOn, boolean ("dayOn", "DAY", false));
        set (T::dayBars, choice ("dayBars", "DAY LENGTH", list (DayLengthChoice::names), DayLengthChoice::bars32));
        set (T::dayDepth, floating ("dayDepth", "DAY DEPTH", 0.0f, 1.0f, 0.7f));
        set (T::tuning, choice ("tuning", "TUNING", { "EQUAL", "JUST" }, 0));
        set (T::mpe, boolean ("mpe", "MPE OUT", false));
        set (T::instrument, choice ("instrument", "INSTRUMENT", list (InstrumentChoice::names),
                                    InstrumentChoice::tower));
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
    // Parameter text callbacks keep pointers to these elements, so the vector must not be resized
    // or rebuilt once handed out.
    static const std::vector<ParamSpec> specs = buildTowerSpecs();
    return specs;
}

// The caller's array must hold at least kTowerParamCount floats.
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
    // A maximum of up to 2 marks a fraction, so a gate of 0.6 reads "60%" and its top of 2.0 reads
    // "200%".
    if (s.max <= 2.0f)
        return juce::String (percent (v)) + "%";
    return juce::String (v, 2);
}

juce::String harpValueText (const ParamSpec& s, float v)
{
    if (s.unit == "BPM")
        return juce::String (v, 1) + " BPM";
    // makeParameter builds a momentary spec as a float parameter, so its on/off wording has to
    // come from here, ahead of the range tests.
    if (s.kind == ParamKind::momentary)
        return v >= 0.5f ? "ON" : "OFF";
    // Must precede the maximum test, or a range such as -1 to 1 would lose its plus sign. 0.25
    // gives "+25%", -0.25 gives "-25%" and zero stays unsigned; the sign is taken before rounding,
    // so 0.004 reads "+0%".
    if (s.min < 0.0f)
        return juce::String (v > 0.0f ? "+" : "") + juce::String (percent (v)) + "%";
    if (s.max <= 2.0f)
        return juce::String (percent (v)) + "%";
    return juce::String (v, 2);
}
