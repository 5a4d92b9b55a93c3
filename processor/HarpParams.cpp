/*
 * Builds the table that describes the harp's parameters and answers lookups on it. buildHarpSpecs
 * places each spec in the slot of its HarpIndex, harpSpecs builds that table once and shares it,
 * and harpDefaults and harpParameterId read from it. Code elsewhere relies on a slot's position
 * matching the parameter's index: applyHarpValues pairs specs with values by position, and
 * midiTargetName finds names the same way.
 */
#include "ParameterMakers.h"

#include <iterator>

namespace
{
    using namespace paramspec;

    // Fills every slot by its index name; the test of the tables checks that none is left out.
    std::vector<ParamSpec> buildHarpSpecs()
    {
        namespace H = HarpIndex;
        // Sized in full at the start, so the set calls below may come in any order. A slot that no
        // call fills stays a default-constructed ParamSpec, with no error here.
        std::vector<ParamSpec> t (kHarpParamCount);
        // Writes without a bounds check, and a second call for the same index replaces the first.
        auto set = [&t] (int index, ParamSpec s) { t[(size_t) index] = std::move (s); };
        // Two helpers because the name tables come in two forms: list takes a container with
        // data() and size(), array takes a plain C array, whose length std::size knows at compile
        // time.
        auto list = [] (const auto& names) { return juce::StringArray (names.data(), (int) names.size()); };
        auto array = [] (const auto& names) { return juce::StringArray (names, (int) std::size (names)); };

        set (H::mode, choice ("mode", "MODE", array (HarpModeChoice::names), HarpModeChoice::up));
        set (H::rate, choice ("rate", "RATE", array (HarpRateChoice::names), HarpRateChoice::r16));
        set (H::octaves, integer ("octaves", "OCTAVES", 1, 4, 2));
        set (H::octDir, choice ("octDir", "OCTAVE DIRECTION", array (OctaveDirectionChoice::names),
                                OctaveDirectionChoice::up));
        set (H::gate, floating ("gate", "GATE", 0.05f, 2.0f, 0.45f, 0.6f));
        set (H::swing, floating ("swing", "SWING", 0.0f, 1.0f, 0.0f));
        set (H::hold, boolean ("hold", "HOLD", false));
        set (H::velMode, choice ("velMode", "VELOCITY FROM", { "AS PLAYED", "FIXED" }, 0));
        set (H::velocity, integer ("velocity", "VELOCITY", 1, 127, 100));
        set (H::change, choice ("change", "CHANGE", array (ChangeChoice::names), ChangeChoice::keepPlace));
        set (H::strum, floating ("strum", "STRUM", 0.0f, 1.0f, 0.3f));
        set (H::tempo, floating ("tempo", "TEMPO", 40.0f, 240.0f, 120.0f, 120.0f, "BPM"));
        set (H::run, boolean ("run", "RUN", false));
        set (H::lanesOn, boolean ("lanesOn", "LANES", true));

        // The ids are put together from the lane number, so the makers get an empty id that is
        // filled in afterwards: lane 2 gets lane2On and lane2Length. Both index blocks must be
        // LaneName::count slots long without gaps, since laneOnBase + k and laneLengthBase + k
        // address them here and in the code that imports clips and edits lanes.
        for (int k = 0; k < LaneName::count; ++k)
        {
            const juce::String d (k);
            auto on = boolean ("", LaneName::names[k], true);
            on.id = "lane" + d + "On";
            // The upper end of 32 is the number of steps a lane stores, so a larger limit would
            // let a length reach past the stored steps.
            auto length = integer ("", "", 1, 32, 16);
            length.id = "lane" + d + "Length";
            length.name = juce::String (LaneName::names[k]) + " LENGTH";
            set (H::laneOnBase + k, std::move (on));
            set (H::laneLengthBase + k, std::move (length));
        }

        set (H::rubber, floating ("rubber", "RUBBER", -1.0f, 1.0f, 0.0f));
        set (H::rubberCycle, choice ("rubberCycle", "RUBBER OVER", array (RubberCycleChoice::names),
                                     RubberCycleChoice::bar));
        set (H::ratchetShape, floating ("ratchetShape", "RATCHET SHAPE", -1.0f, 1.0f, 0.0f));
        set (H::ratchetFade, floating ("ratchetFade", "RATCHET FADE", 0.0f, 1.0f, 0.25f));
        set (H::key, choice ("key", "KEY", list (HarpKeyChoice::names), HarpKeyChoice::root));
        set (H::scale, choice ("scale", "SCALE", array (HarpScaleChoice::names), HarpScaleChoice::theChord));
        set (H::arcOn, boolean ("arcOn", "ARC", false));
        set (H::arcBars, choice ("arcBars", "ARC LENGTH", array (ArcBarsChoice::names), ArcBarsChoice::bars4));
        set (H::arcShape, choice ("arcShape", "ARC SHAPE", array (ArcShapeChoice::names), ArcShapeChoice::swell));
        set (H::arcDepth, floating ("arcDepth", "ARC DEPTH", 0.0f, 1.0f, 0.7f));
        set (H::arcOctaves, boolean ("arcOctaves", "ARC OCTAVES", true));
        set (H::arcVelocity, boolean ("arcVelocity", "ARC VELOCITY", true));
        set (H::arcGate, boolean ("arcGate", "ARC GATE", true));
        set (H::arcOrnaments, boolean ("arcOrnaments", "ARC ORNAMENTS", false));
        set (H::handsOn, boolean ("handsOn", "TWO HANDS", false));
        set (H::handsSplit, choice ("handsSplit", "SPLIT", array (HandsSplitChoice::names), HandsSplitChoice::lowHigh));
        // Starts on a different channel from channelOut, 2 against 1, whereas canonChannel starts
        // on the same one.
        set (H::leftChannel, integer ("leftChannel", "LEFT CHANNEL", 1, 16, 2));
        set (H::leftOctave, integer ("leftOctave", "LEFT OCTAVE", -2, 2, -1));
        set (H::canonOn, boolean ("canonOn", "CANON", false));
        set (H::canonDelay, choice ("canonDelay", "CANON DELAY", array (CanonDelayChoice::names),
                                    CanonDelayChoice::beat1));
        set (H::canonInterval, choice ("canonInterval", "CANON INTERVAL", array (CanonIntervalChoice::names),
                                       CanonIntervalChoice::thirdUp));
        set (H::canonInvert, boolean ("canonInvert", "CANON INVERT", false));
        set (H::canonChannel, integer ("canonChannel", "CANON CHANNEL", 1, 16, 1));
        set (H::canonVelocity, floating ("canonVelocity", "CANON VELOCITY", 0.0f, 1.0f, 0.7f));
        // applyValues skips momentary parameters, so applying a full table of values, as clip
        // imports and lane edits do, does not press any of these.
        set (H::freeze, momentary ("freeze", "FREEZE"));
        set (H::octUp, momentary ("octUp", "OCT +"));
        set (H::octDown, momentary ("octDown", "OCT -"));
        set (H::half, momentary ("half", "HALF"));
        // The index is called doubleRate because double is a C++ keyword; the id has no such
        // limit.
        set (H::doubleRate, momentary ("double", "DOUBLE"));
        set (H::reverse, momentary ("reverse", "REVERSE"));
        set (H::fill, momentary ("fill", "FILL"));
        set (H::rest, momentary ("rest", "REST"));
        set (H::freezeLength, integer ("freezeLength", "FREEZE LENGTH", 1, 8, 4));
        set (H::openSource, choice ("openSource", "OPEN BY", array (OpenSourceChoice::names), OpenSourceChoice::off));
        set (H::openDepth, floating ("openDepth", "OPEN DEPTH", 0.0f, 1.0f, 0.6f));
        // The range begins at 0, unlike the other channel parameters, so a value read from here is
        // not necessarily a MIDI channel number.
        set (H::channelIn, integer ("channelIn", "CHANNEL IN", 0, 16, 0));
        set (H::channelOut, integer ("channelOut", "CHANNEL OUT", 1, 16, 1));
        // The defaults of this and highKey are the two ends of the MIDI note range, 0 and 127.
        set (H::lowKey, integer ("lowKey", "LOWEST KEY", 0, 127, 0));
        set (H::highKey, integer ("highKey", "HIGHEST KEY", 0, 127, 127));
        set (H::thru, boolean ("thru", "THRU", false));
        set (H::clockOut, boolean ("clockOut", "CLOCK OUT", false));
        return t;
    }
}

const std::vector<ParamSpec>& harpSpecs()
{
    // Built on the first call, which C++ makes thread-safe for a local static, and constant from
    // then on, so callers may hold on to the reference.
    static const std::vector<ParamSpec> specs = buildHarpSpecs();
    return specs;
}

// Fills values, which must have room for kHarpParamCount floats, with plain values rather than 0
// to 1 positions: tempo comes out as 120. This is the scale applyHarpValues expects.
void harpDefaults (float* values)
{
    const auto& specs = harpSpecs();
    for (int i = 0; i < kHarpParamCount; ++i)
        values[i] = specs[(size_t) i].defaultValue;
}

juce::String harpParameterId (int index)
{
    // An index outside the table is clamped, so -1 yields the id of slot 0 instead of reading out
    // of bounds or returning an empty text.
    return kHarpIdPrefix + harpSpecs()[(size_t) juce::jlimit (0, kHarpParamCount - 1, index)].id;
}
