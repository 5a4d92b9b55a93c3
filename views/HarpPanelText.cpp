/*
 * Turns a copy of the harp's display block and raw parameter values into the texts the panel
 * draws. Nothing is kept between calls, so equal input gives equal text, and the panel compares
 * the results of two ticks to decide what to repaint. harpHintIsPlain recognises a hint by its
 * wording, so the texts in harpHint and the tests there have to change together. Raw floats are
 * checked for being finite before they become whole numbers.
 */
#include "HarpPanelText.h"

#include <cmath>

namespace talv::morvatek::ui
{
    namespace
    {
        bool isOn (float raw) { return raw > 0.5f; }

        // True when every step of the lane up to its length (1..32) lies within 0.0001 of 0.
        bool silentOverLength (const talv::morvatek::Material& lanes, int lane, float lengthRaw)
        {
            // The fraction is dropped and at least one step is read: 4.9 reads 4 steps, 0 reads 1.
            // A length that is not finite reads the whole lane.
            const int length = std::isfinite (lengthRaw) ? juce::jlimit (1, kLaneSteps, (int) lengthRaw) : kLaneSteps;

            for (int i = 0; i < length; ++i)
                if (std::abs (lanes.lane[lane][i]) > 0.0001f)
                    return false;

            return true;
        }

        // The choice at an index of a harp parameter's list; empty outside it.
        juce::String choiceName (int harpIndex, int index)
        {
            const auto& choices = harpSpecs()[(size_t) harpIndex].choices;
            return juce::isPositiveAndBelow (index, choices.size()) ? choices[index] : juce::String();
        }

        juce::String percent (float amount)
        {
            // 0.456 gives "46%". Amounts above 1 are not capped, so 1.5 gives "150%".
            const double v = std::isfinite (amount) ? std::round (100.0 * (double) amount) : 0.0;
            return juce::String ((juce::int64) v) + "%";
        }
    }

    juce::String harpHint (const HarpDisplay& d, int instrument, const std::array<float, kHarpParamCount>& harp,
                           const talv::morvatek::Material& lanes)
    {
        using namespace HarpIndex;
        // Lane numbers, used both as the index into the lanes and as the offset from the switch
        // and length bases.
        constexpr int gateLane = 3, chanceLane = 5;

        if (instrument == instrumentTower)
            return "THE HARP RESTS: INSTRUMENT IS THE TOWER (PICK THE HARP OR TOWER INTO HARP)";

        if (d.resting != 0)
            return "REST HELD: THE HAND IS LIFTED (LET GO OF REST)";

        if (d.stringCount > 0)
        {
            const bool allLanes = isOn (harp[lanesOn]);

            // A silent lane matters while the lanes as a whole and this lane are both switched on;
            // otherwise its zeros are ignored.
            if (allLanes && isOn (harp[laneOnBase + gateLane])
                && silentOverLength (lanes, gateLane, harp[laneLengthBase + gateLane]))
                return "ALL STEPS RESTING: THE GATE LANE IS 0 ON EVERY STEP";

            if (allLanes && isOn (harp[laneOnBase + chanceLane])
                && silentOverLength (lanes, chanceLane, harp[laneLengthBase + chanceLane]))
                return "CHANCE 0 ON EVERY STEP";

            // With strings present the search ends here, so the requests for a chord below are not
            // reached.
            return {};
        }

        if (instrument == instrumentTowerIntoHarp)
            return "THE TOWER'S BELLS ARE ITS STRINGS: HOLD A CHORD, OR LET THE TOWN RING";

        if (d.passedChannel != 0)
        {
            const float in = harp[channelIn];
            const int channel = std::isfinite (in) ? (int) in : 0;
            return "CHANNEL " + juce::String (d.passedChannel) + " LET THROUGH: CHANNEL IN IS " + juce::String (channel);
        }

        // A key count above 0 skips this and falls through to the plain request.
        if (d.passedOutside > 0 && d.keyCount == 0)
            return "HOLD A CHORD  (KEYS OUTSIDE LOWEST / HIGHEST KEY GO PAST, AS THEY ARE)";

        return "HOLD A CHORD";
    }

    bool harpHintIsPlain (const juce::String& hint)
    {
        // The first test is for the exact text: the longer hint about keys outside the range
        // starts the same way but must not count as plain.
        return hint == "HOLD A CHORD" || hint.startsWith ("THE TOWER'S BELLS");
    }

    juce::String harpEmptyText (int instrument)
    {
        if (instrument == instrumentTowerIntoHarp)
            return "WHAT THE TOWER RINGS BECOMES ITS STRINGS; THE HAND PLAYS THEM.  DROP A MIDI CLIP: ITS RIFF CAN GO ON THE LANES";

        return "THE KEYS YOU HOLD BECOME ITS STRINGS.  DROP A MIDI CLIP: ITS RIFF CAN GO ON THE LANES";
    }

    juce::String harpSettingsWords (const HarpDisplay& d, float rateRaw)
    {
        // -1 lies outside the list, so a rate that is not finite leaves its name empty.
        const int rate = std::isfinite (rateRaw) ? (int) std::lround (rateRaw) : -1;

        juce::StringArray words;
        words.add (choiceName (HarpIndex::mode, d.mode) + "  " + choiceName (HarpIndex::rate, rate));

        const bool playing = d.stringCount > 0 && d.running != 0;

        // A cycle below 2 has no way home to count down, so the steps played are shown instead.
        // With 3 steps left of 12 the words are "HOME IN 3 OF 12 STEPS".
        if (playing && d.cycle >= 2)
            words.add ("HOME IN " + juce::String (d.stepsToCycle) + " OF " + juce::String (d.cycle) + " STEPS");
        else if (playing)
            words.add ("STEP " + juce::String (d.stepsPlayed));

        if (d.holding != 0)
            words.add ("HOLDING (HOLD OR THE PEDAL; PRESS HOLD TO LET GO)");

        if (d.frozen != 0)
            words.add ("FROZEN (LET GO OF FREEZE)");

        // A negative phase leaves the arc out, whatever its amount.
        if (d.arcPhase >= 0.0f)
            words.add ("ARC " + percent (d.arcAmount));

        if (d.openAmount > 0.01f)
            words.add ("OPEN " + percent (d.openAmount));

        // The line is drawn from the left, so a part that gets longer moves those after it, and
        // they are repainted too.
        return words.joinIntoString ("   |   ");
    }
}
