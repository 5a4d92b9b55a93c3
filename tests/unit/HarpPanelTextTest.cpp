/*
 * Checks the text helpers of the harp panel by table: each row fills a HarpDisplay and the
 * settings beside it, calls one helper and compares the whole string. The hint table pins which
 * rule wins when several hold at once, and the words table pins which parts of the settings line
 * appear and in what order. The plain-hint and empty-panel texts are checked directly. The rows
 * share no state, so the order of rows matters only for reading.
 */
#include "views/HarpPanelText.h"

#include <gtest/gtest.h>

#include <limits>

using namespace talv::morvatek::ui;

namespace
{
    // One state of the panel and the hint it must give. An empty hint means that nothing needs
    // saying.
    struct HintCase
    {
        const char* what;
        int instrument;
        int strings;
        bool rest;
        // A passedChannel of 0 stands for no key let through on another channel. The channel and
        // range hints show only without strings: the row with 3 strings, channel 2 and one key
        // outside expects no hint.
        int passedChannel, passedOutside, keyCount;
        float channelIn;
        bool lanesOn, gateOn, chanceOn;
        // Steps are zeroed from the first one on, so a lane counts as silent once this number
        // reaches its length: 4 zeros silence a length of 4, but with a length of 5 the fifth step
        // still sounds.
        int gateZeros, chanceZeros;    // leading steps of the lane set to 0
        int gateLength, chanceLength;
        const char* hint;
    };

    // Short names keep each table row on one line.
    constexpr int T = instrumentTower, H = instrumentHarp, I = instrumentTowerIntoHarp;

    const char* const towerRests = "THE HARP RESTS: INSTRUMENT IS THE TOWER (PICK THE HARP OR TOWER INTO HARP)";
    const char* const restHeld = "REST HELD: THE HAND IS LIFTED (LET GO OF REST)";
    const char* const gateRests = "ALL STEPS RESTING: THE GATE LANE IS 0 ON EVERY STEP";
    const char* const chanceZero = "CHANCE 0 ON EVERY STEP";
    const char* const bells = "THE TOWER'S BELLS ARE ITS STRINGS: HOLD A CHORD, OR LET THE TOWN RING";
    const char* const outside = "HOLD A CHORD  (KEYS OUTSIDE LOWEST / HIGHEST KEY GO PAST, AS THEY ARE)";

    // Several rows make more than one rule true, to fix the order. The tower alone beats REST,
    // REST beats both the lanes and the bells, and GATE beats CHANCE. Without strings, the bells
    // beat the channel, and the channel beats the key range. A new rule needs a row against each
    // neighbour in that order.
    const HintCase hintCases[] = {
        { "the tower alone, even with strings", T, 3, false, 0, 0, 1, 0, true, true, true, 32, 32, 16, 16, towerRests },
        { "the tower alone beats REST", T, 0, true, 0, 0, 0, 0, true, true, true, 0, 0, 16, 16, towerRests },
        { "REST held with strings", H, 3, true, 0, 0, 1, 0, true, true, true, 32, 0, 16, 16, restHeld },
        { "REST held beats the bells", I, 0, true, 0, 0, 0, 0, true, true, true, 0, 0, 16, 16, restHeld },
        { "GATE at 0 over its length", H, 3, false, 0, 0, 1, 0, true, true, true, 16, 0, 16, 16, gateRests },
        { "GATE at 0 only on its 4 steps", H, 3, false, 0, 0, 1, 0, true, true, true, 4, 0, 4, 16, gateRests },
        { "GATE sounds on step 5 of 5", H, 3, false, 0, 0, 1, 0, true, true, true, 4, 0, 5, 16, "" },
        { "GATE before CHANCE", H, 3, false, 0, 0, 1, 0, true, true, true, 32, 32, 16, 16, gateRests },
        { "LANES off: no lane hint", H, 3, false, 0, 0, 1, 0, false, true, true, 32, 32, 16, 16, "" },
        { "GATE lane off, CHANCE at 0", H, 3, false, 0, 0, 1, 0, true, false, true, 32, 32, 16, 16, chanceZero },
        { "GATE not all 0, CHANCE at 0", H, 3, false, 0, 0, 1, 0, true, true, true, 15, 16, 16, 16, chanceZero },
        { "CHANCE lane off", H, 3, false, 0, 0, 1, 0, true, true, false, 0, 32, 16, 16, "" },
        { "strings and nothing wrong", H, 3, false, 2, 1, 1, 1, true, true, true, 0, 0, 16, 16, "" },
        { "tower into harp: the bells", I, 0, false, 2, 1, 0, 1, true, true, true, 0, 0, 16, 16, bells },
        { "a key on channel 2", H, 0, false, 2, 0, 0, 1, true, true, true, 0, 0, 16, 16,
          "CHANNEL 2 LET THROUGH: CHANNEL IN IS 1" },
        { "the channel beats the key range", H, 0, false, 16, 4, 0, 3, true, true, true, 0, 0, 16, 16,
          "CHANNEL 16 LET THROUGH: CHANNEL IN IS 3" },
        { "keys outside the range only", H, 0, false, 0, 1, 0, 0, true, true, true, 0, 0, 16, 16, outside },
        { "a key outside and one inside", H, 0, false, 0, 1, 1, 0, true, true, true, 0, 0, 16, 16, "HOLD A CHORD" },
        { "nothing held", H, 0, false, 0, 0, 0, 0, true, true, true, 0, 0, 16, 16, "HOLD A CHORD" },
    };
}

TEST (HarpPanelText, TheFirstRuleThatHoldsGivesTheHint)
{
    for (const auto& c : hintCases)
    {
        // Names the row in a failure, since the hint alone appears in several rows.
        SCOPED_TRACE (c.what);

        HarpDisplay d;
        d.stringCount = c.strings;
        d.resting = c.rest ? 1 : 0;
        d.passedChannel = c.passedChannel;
        d.passedOutside = c.passedOutside;
        d.keyCount = c.keyCount;

        // Starting from the defaults keeps the settings a row does not name at ordinary values;
        // only the switches, the two lane lengths and CHANNEL IN are then replaced.
        std::array<float, kHarpParamCount> harp {};
        harpDefaults (harp.data());
        harp[HarpIndex::lanesOn] = c.lanesOn ? 1.0f : 0.0f;
        // Lane 3 is GATE and lane 5 is CHANCE, the same numbers that index the lane values below.
        harp[HarpIndex::laneOnBase + 3] = c.gateOn ? 1.0f : 0.0f;
        harp[HarpIndex::laneOnBase + 5] = c.chanceOn ? 1.0f : 0.0f;
        harp[HarpIndex::laneLengthBase + 3] = (float) c.gateLength;
        harp[HarpIndex::laneLengthBase + 5] = (float) c.chanceLength;
        harp[HarpIndex::channelIn] = c.channelIn;

        // Steps past the zeroed ones keep the Material's own values, and the rows rely on those
        // being above 0: with 15 GATE zeros over 16 steps, the last step must still sound for
        // CHANCE to be the hint.
        talv::morvatek::Material lanes;
        for (int i = 0; i < c.gateZeros; ++i)
            lanes.lane[3][i] = 0.0f;
        for (int i = 0; i < c.chanceZeros; ++i)
            lanes.lane[5][i] = 0.0f;

        const auto hint = harpHint (d, c.instrument, harp, lanes);
        EXPECT_EQ (hint, juce::String (c.hint));
    }
}

TEST (HarpPanelText, OnlyTheAskForAChordHintsAreMutedAndTheEmptyLineNamesTheSource)
{
    // The plain hints only ask for notes. The one about keys outside the range also begins with
    // HOLD A CHORD but is not plain, so a test on the first words alone would fail here.
    EXPECT_TRUE (harpHintIsPlain ("HOLD A CHORD"));
    EXPECT_TRUE (harpHintIsPlain (bells));
    EXPECT_FALSE (harpHintIsPlain (outside));
    EXPECT_FALSE (harpHintIsPlain ("CHANNEL 2 LET THROUGH: CHANNEL IN IS 1"));

    EXPECT_EQ (harpEmptyText (H),
               "THE KEYS YOU HOLD BECOME ITS STRINGS.  DROP A MIDI CLIP: ITS RIFF CAN GO ON THE LANES");
    EXPECT_EQ (harpEmptyText (I), "WHAT THE TOWER RINGS BECOMES ITS STRINGS; THE HAND PLAYS THEM.  "
                                  "DROP A MIDI CLIP: ITS RIFF CAN GO ON THE LANES");
}

namespace
{
    struct WordsCase
    {
        const char* what;
        int mode;
        // An index into the list of rates held as a float: 0 reads 1/64, 5 reads 1/16 and 16 reads
        // 1 BAR. It can therefore be out of range or not a number.
        float rate;
        int strings;
        bool running, holding, frozen;
        // These are 64-bit because a cycle can outgrow 32 bits: one row counts 2^39 steps of 2^40.
        int64_t cycle, home, steps;
        // A negative arcPhase means the arc is off, whatever arcAmount says; phase 0 is already
        // on.
        float arcPhase, arcAmount, open;
        const char* words;
    };

    // The way home or the step count needs both running and strings, and a cycle of 1 gives the
    // step count instead of the way home. HOLDING and FROZEN show even when stopped. Amounts are
    // rounded to whole percent, so 0.426 reads 43%, while an open amount of 0.01 is left out. A
    // mode or rate outside its list becomes an empty name, which leaves just the two spaces
    // between them.
    const WordsCase wordsCases[] = {
        { "stopped, no strings", 0, 5, 0, false, false, false, 16, 3, 40, -1, 0, 0, "UP  1/16" },
        { "running home", 0, 5, 3, true, false, false, 16, 3, 40, -1, 0, 0, "UP  1/16   |   HOME IN 3 OF 16 STEPS" },
        { "no cycle: the step count", 12, 16, 3, true, false, false, 1, 1, 40, -1, 0, 0, "CHORD  1 BAR   |   STEP 40" },
        { "strings but not running", 0, 5, 3, false, false, false, 16, 3, 40, -1, 0, 0, "UP  1/16" },
        { "running without strings", 0, 5, 0, true, false, false, 16, 3, 40, -1, 0, 0, "UP  1/16" },
        { "a long way home", 1, 0, 4, true, false, false, int64_t (1) << 40, int64_t (1) << 39, 0, -1, 0, 0,
          "DOWN  1/64   |   HOME IN 549755813888 OF 1099511627776 STEPS" },
        { "holding and frozen", 0, 5, 2, false, true, true, 16, 3, 40, -1, 0, 0,
          "UP  1/16   |   HOLDING (HOLD OR THE PEDAL; PRESS HOLD TO LET GO)   |   FROZEN (LET GO OF FREEZE)" },
        { "arc and open", 0, 5, 2, false, false, false, 16, 3, 40, 0.0f, 0.426f, 0.5f, "UP  1/16   |   ARC 43%   |   OPEN 50%" },
        { "arc off, open too small", 0, 5, 2, false, false, false, 16, 3, 40, -1, 0.5f, 0.01f, "UP  1/16" },
        { "mode and rate outside their lists", 13, 17, 0, false, false, false, 16, 3, 40, -1, 0, 0, "  " },
        { "a rate of nothing", -1, std::numeric_limits<float>::quiet_NaN(), 0, false, false, false, 1, 1, 0, -1, 0, 0, "  " },
    };
}

// Comparing the full line catches a wrong separator or order as well as a missing part.
TEST (HarpPanelText, SettingsWordsInOrderEachOnlyWhenItHolds)
{
    for (const auto& c : wordsCases)
    {
        SCOPED_TRACE (c.what);

        HarpDisplay d;
        d.mode = c.mode;
        d.stringCount = c.strings;
        d.running = c.running ? 1 : 0;
        d.holding = c.holding ? 1 : 0;
        d.frozen = c.frozen ? 1 : 0;
        d.cycle = c.cycle;
        d.stepsToCycle = c.home;
        d.stepsPlayed = c.steps;
        d.arcPhase = c.arcPhase;
        d.arcAmount = c.arcAmount;
        d.openAmount = c.open;

        EXPECT_EQ (harpSettingsWords (d, c.rate), juce::String (c.words));
    }
}
