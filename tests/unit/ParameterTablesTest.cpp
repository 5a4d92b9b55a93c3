/*
 * Checks the two static parameter tables, tower and harp, and the constants kept beside them. Each
 * table is addressed by position, so the tests pin indices together with ids, names, kinds, ranges
 * and defaults: an entry inserted in the middle shows up as a mismatch in the rows behind it.
 * Separate tests cover the rules that hold for the entries in general, a sample of expected rows,
 * the default arrays and lookups, and the texts shown for values. The tests are independent of
 * each other; the one piece of global state they touch is the C locale, which the last test
 * changes and puts back.
 */
#include "processor/ParameterTables.h"

#include <gtest/gtest.h>

#include <clocale>

namespace
{
    // One expected row. The index counts within the table that harp selects, and min, max and def
    // are plain values, not 0 to 1. For a choice they are positions in its list.
    struct SpecCase
    {
        bool harp;
        int index;
        const char* id;
        const char* name;
        int kind;
        float min, max, def;
    };

    // A sample of rows, not the full tables. The rows show the layout: a ringer's block is 13
    // entries long, so METHOD is at 17 for A, 30 for B and 17 + 3 * 13 = 56 for D. REVERSE and
    // RE-KEY lie outside those blocks, in pairs from 74 on, which puts RE-KEY D at 75 + 3 * 2 =
    // 81.
    const SpecCase specCases[] = {
        { false, 0, "key", "KEY", ParamKind::choice, 0, 11, 9 },
        { false, 1, "scale", "SCALE", ParamKind::choice, 0, 7, 1 },
        { false, 4, "bells", "BELLS", ParamKind::integer, 3, 8, 6 },
        { false, 9, "tempo", "TEMPO", ParamKind::floating, 40, 240, 112 },
        { false, 10, "swing", "SWING", ParamKind::floating, 0, 0.75f, 0 },
        { false, 15, "callKeys", "CALL KEYS", ParamKind::boolean, 0, 1, 1 },
        { false, 16, "rA_on", "RINGER A", ParamKind::boolean, 0, 1, 1 },
        { false, 17, "rA_method", "METHOD A", ParamKind::choice, 0, 8, 2 },
        { false, 21, "rA_gate", "GATE A", ParamKind::floating, 0.05f, 2, 0.6f },
        { false, 29, "rB_on", "RINGER B", ParamKind::boolean, 0, 1, 0 },
        { false, 30, "rB_method", "METHOD B", ParamKind::choice, 0, 8, 1 },
        { false, 31, "rB_card", "CARD B", ParamKind::choice, 0, 13, 1 },
        { false, 32, "rB_rate", "RATE B", ParamKind::choice, 0, 8, 4 },
        { false, 33, "rB_octave", "OCTAVE B", ParamKind::integer, -3, 3, -1 },
        { false, 34, "rB_gate", "GATE B", ParamKind::floating, 0.05f, 2, 0.9f },
        { false, 35, "rB_velocity", "VELOCITY B", ParamKind::integer, 1, 127, 84 },
        { false, 36, "rB_channel", "CHANNEL B", ParamKind::integer, 1, 16, 1 },
        { false, 37, "rB_shift", "SHIFT B", ParamKind::integer, 0, 7, 1 },
        { false, 38, "rB_pulses", "PULSES B", ParamKind::integer, 1, 32, 5 },
        { false, 39, "rB_steps", "STEPS B", ParamKind::integer, 1, 32, 8 },
        { false, 40, "rB_rotate", "ROTATE B", ParamKind::integer, 0, 31, 0 },
        { false, 41, "rB_strum", "STRUM B", ParamKind::floating, 0, 1, 0 },
        { false, 56, "rD_method", "METHOD D", ParamKind::choice, 0, 8, 7 },
        { false, 67, "rD_strum", "STRUM D", ParamKind::floating, 0, 1, 0 },
        { false, 68, "touch", "TOUCH", ParamKind::choice, 0, 8, 0 },
        { false, 70, "dayBars", "DAY LENGTH", ParamKind::choice, 0, 3, 1 },
        { false, 73, "mpe", "MPE OUT", ParamKind::boolean, 0, 1, 0 },
        { false, 74, "rA_reverse", "REVERSE A", ParamKind::boolean, 0, 1, 0 },
        { false, 75, "rA_rekey", "RE-KEY A", ParamKind::boolean, 0, 1, 1 },
        { false, 81, "rD_rekey", "RE-KEY D", ParamKind::boolean, 0, 1, 1 },
        { false, 82, "instrument", "INSTRUMENT", ParamKind::choice, 0, 2, 0 },
        { true, 0, "mode", "MODE", ParamKind::choice, 0, 12, 0 },
        { true, 1, "rate", "RATE", ParamKind::choice, 0, 16, 5 },
        { true, 4, "gate", "GATE", ParamKind::floating, 0.05f, 2, 0.45f },
        { true, 11, "tempo", "TEMPO", ParamKind::floating, 40, 240, 120 },
        { true, 13, "lanesOn", "LANES", ParamKind::boolean, 0, 1, 1 },
        { true, 14, "lane0On", "NOTE", ParamKind::boolean, 0, 1, 1 },
        { true, 16, "lane2On", "VELOCITY", ParamKind::boolean, 0, 1, 1 },
        { true, 21, "lane0Length", "NOTE LENGTH", ParamKind::integer, 1, 32, 16 },
        { true, 27, "lane6Length", "ORNAMENT LENGTH", ParamKind::integer, 1, 32, 16 },
        { true, 28, "rubber", "RUBBER", ParamKind::floating, -1, 1, 0 },
        { true, 29, "rubberCycle", "RUBBER OVER", ParamKind::choice, 0, 3, 2 },
        { true, 32, "key", "KEY", ParamKind::choice, 0, 12, 12 },
        { true, 47, "canonDelay", "CANON DELAY", ParamKind::choice, 0, 8, 6 },
        { true, 48, "canonInterval", "CANON INTERVAL", ParamKind::choice, 0, 14, 9 },
        { true, 52, "freeze", "FREEZE", ParamKind::momentary, 0, 1, 0 },
        { true, 54, "octDown", "OCT -", ParamKind::momentary, 0, 1, 0 },
        { true, 63, "channelIn", "CHANNEL IN", ParamKind::integer, 0, 16, 0 },
        { true, 66, "highKey", "HIGHEST KEY", ParamKind::integer, 0, 127, 127 },
        { true, 68, "clockOut", "CLOCK OUT", ParamKind::boolean, 0, 1, 0 },
    };
}

TEST (ParameterTables, SizesAndUniqueIds)
{
    ASSERT_EQ ((int) towerSpecs().size(), kTowerParamCount);
    ASSERT_EQ ((int) harpSpecs().size(), kHarpParamCount);

    // Both tables use ids such as "tempo" and "key", so the harp's get their prefix before the two
    // sets are pooled.
    juce::StringArray ids;
    for (const auto& s : towerSpecs())
        ids.add (s.id);
    for (const auto& s : harpSpecs())
        ids.add ("harp_" + s.id);
    // The argument is JUCE's ignoreCase: ids that differ only in case count as different. A true
    // duplicate would leave the list shorter than kParamCount.
    ids.removeDuplicates (false);
    EXPECT_EQ (ids.size(), kParamCount);

    // The list holds pointers, so the tables are walked in place and not copied.
    for (const auto* table : { &towerSpecs(), &harpSpecs() })
        for (const auto& s : *table)
        {
            EXPECT_FALSE (s.id.isEmpty());
            EXPECT_FALSE (s.name.isEmpty());
            EXPECT_LE (s.min, s.defaultValue) << s.id;
            EXPECT_GE (s.max, s.defaultValue) << s.id;
            // A choice's value is a list position, so its maximum must be the last position: the
            // harp's KEY with a maximum of 12 needs 13 names. A name added without raising the
            // maximum could not be reached.
            if (s.kind == ParamKind::choice)
                EXPECT_EQ ((int) s.max, s.choices.size() - 1) << s.id;
            else
                EXPECT_TRUE (s.choices.isEmpty()) << s.id;
        }
}

TEST (ParameterTables, EntriesMatchTheTables)
{
    for (const auto& c : specCases)
    {
        // The subscript is unchecked, so a row's index must lie inside its table.
        const auto& s = (c.harp ? harpSpecs() : towerSpecs())[(size_t) c.index];
        SCOPED_TRACE (juce::String (c.harp ? "harp " : "tower ") + juce::String (c.index));
        EXPECT_EQ (s.id, juce::String (c.id));
        EXPECT_EQ (s.name, juce::String (c.name));
        EXPECT_EQ (s.kind, c.kind);
        EXPECT_FLOAT_EQ (s.min, c.min);
        EXPECT_FLOAT_EQ (s.max, c.max);
        EXPECT_FLOAT_EQ (s.defaultValue, c.def);
    }

    EXPECT_EQ (towerSpecs()[9].unit, "BPM");
    EXPECT_EQ (harpSpecs()[11].unit, "BPM");
    // Single list entries, several of them the last: position 16 of the harp's RATE and 14 of
    // CANON INTERVAL equal those parameters' maxima. A name inserted or removed earlier in the
    // list shifts them.
    EXPECT_EQ (towerSpecs()[1].choices[6], "HARMONIC MINOR");
    EXPECT_EQ (towerSpecs()[18].choices[13], "MINE");
    EXPECT_EQ (harpSpecs()[0].choices[3], "UP & DOWN");
    EXPECT_EQ (harpSpecs()[1].choices[16], "1 BAR");
    EXPECT_EQ (harpSpecs()[43].choices[0], "LOW / HIGH");
    EXPECT_EQ (harpSpecs()[48].choices[14], "2 OCTAVES UP");
}

TEST (ParameterTables, DefaultsAndSideTables)
{
    float tower[kTowerParamCount];
    float harp[kHarpParamCount];
    // The arrays receive plain values, such as 112 for a tempo in BPM, and need room for one float
    // per table entry.
    towerDefaults (tower);
    harpDefaults (harp);

    EXPECT_EQ (tower[TowerIndex::tempo], 112.0f);
    EXPECT_EQ (tower[TowerIndex::key], 9.0f);
    EXPECT_EQ (tower[TowerIndex::dayBars], 1.0f);
    for (int r = 0; r < 4; ++r)
    {
        EXPECT_EQ (tower[TowerIndex::rekey (r)], 1.0f);
        EXPECT_EQ (tower[TowerIndex::reverse (r)], 0.0f);
    }

    EXPECT_EQ (harp[HarpIndex::rate], 5.0f);
    EXPECT_EQ (harp[HarpIndex::key], 12.0f);
    EXPECT_EQ (harp[HarpIndex::rubberCycle], 2.0f);
    EXPECT_EQ (harp[HarpIndex::canonDelay], 6.0f);
    EXPECT_EQ (harp[HarpIndex::canonInterval], 9.0f);
    // The seven lane lengths must stay adjacent, as they are reached by adding the lane number to
    // a base index.
    for (int k = 0; k < 7; ++k)
        EXPECT_EQ (harp[HarpIndex::laneLengthBase + k], 16.0f);
    EXPECT_FLOAT_EQ (harp[HarpIndex::gate], 0.45f);
    EXPECT_EQ (harp[HarpIndex::tempo], 120.0f);
    EXPECT_EQ (harp[HarpIndex::highKey], 127.0f);

    // An index outside the table is clamped to the nearest end: -5 gives the first id and 500 the
    // same id as 68.
    EXPECT_EQ (harpParameterId (-5), "harp_mode");
    EXPECT_EQ (harpParameterId (68), "harp_clockOut");
    EXPECT_EQ (harpParameterId (500), "harp_clockOut");

    // Lengths are in beats and run parallel to the choice lists. Entry 16 of the harp's, which the
    // list calls "1 BAR", holds -1, so it must not be used as a length in beats.
    EXPECT_DOUBLE_EQ (towerRateBeats[3], 2.0 / 3.0);
    EXPECT_DOUBLE_EQ (harpRateBeats[4], 3.0 / 16.0);
    EXPECT_EQ (harpRateBeats[16], -1.0);
    EXPECT_STREQ (touchLetters[7], "PPBPPSPB");
    EXPECT_EQ (canonIntervalSteps[0], -200);
    EXPECT_EQ (canonIntervalSteps[13], 100);
}

// Texts are made from plain values. Percentages are rounded to whole numbers, so 0.125 is 12.5 and
// reads 13%, while 0.004 reads 0%. RUBBER shows a plus sign above zero but none at zero, and a
// switch reads ON from 0.5 upwards.
TEST (ParameterTables, ValueTextsIgnoreTheLocale)
{
    struct TextCase { bool harp; int index; float value; const char* text; };
    const TextCase cases[] = {
        { false, TowerIndex::tempo, 40.0f, "40.0 BPM" },
        { false, TowerIndex::tempo, 112.0f, "112.0 BPM" },
        { false, TowerIndex::colour, 0.125f, "13%" },
        { false, TowerIndex::colour, 0.004f, "0%" },
        { false, TowerIndex::swing, 0.75f, "75%" },
        { false, TowerIndex::ringer (0, TowerIndex::rGate), 2.0f, "200%" },
        { true, HarpIndex::rubber, -0.5f, "-50%" },
        { true, HarpIndex::rubber, 0.5f, "+50%" },
        { true, HarpIndex::rubber, 0.0f, "0%" },
        { true, HarpIndex::ratchetShape, -0.25f, "-25%" },
        { true, HarpIndex::freeze, 0.5f, "ON" },
        { true, HarpIndex::freeze, 0.49f, "OFF" },
        { true, HarpIndex::tempo, 120.0f, "120.0 BPM" },
        { true, HarpIndex::gate, 0.45f, "45%" },
    };

    // A decimal-comma locale must not change any text.
    const char* old = std::setlocale (LC_ALL, nullptr);
    // Copied at once, because a later setlocale call may overwrite the string that the pointer
    // refers to.
    const std::string saved = old != nullptr ? old : "C";
    std::setlocale (LC_ALL, "de_DE.UTF-8");

    // Checks in this loop must be EXPECTs: a failing ASSERT would return from the test before the
    // locale is put back, and later tests in the process would run with it.
    for (const auto& c : cases)
    {
        const auto& s = (c.harp ? harpSpecs() : towerSpecs())[(size_t) c.index];
        const auto text = c.harp ? harpValueText (s, c.value) : towerValueText (s, c.value);
        EXPECT_EQ (text, juce::String (c.text)) << s.id << " " << c.value;
    }

    std::setlocale (LC_ALL, saved.c_str());
}
