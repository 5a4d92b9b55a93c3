/*
 * Checks the built-in presets in four stages: the tower table, the harp table with its spec texts,
 * the parser that turns a spec into values and lanes, and the list that joins both tables. Most
 * comparisons start from an instrument's defaults, write the expected changes over them and
 * compare the whole result, so a value that moved unasked fails just like one that did not move.
 * Harp presets carry lane steps beside their values, and both are compared. The tables are shared
 * objects that the tests only read; a test that writes builds a preset of its own.
 */
#include "content/FactoryList.h"
#include "content/HarpPresets.h"
#include "content/TowerPresets.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace
{
    namespace T = TowerIndex;
    namespace H = HarpIndex;
    using talv::morvatek::Material;

    std::vector<float> towerDefaultValues()
    {
        // Sized before the call, because towerDefaults() gets a bare pointer and writes through
        // it.
        std::vector<float> v (kTowerParamCount);
        towerDefaults (v.data());
        return v;
    }

    // Returns a reference into the shared table, so it stays valid after the call. The first
    // preset with the name wins.
    const TowerPreset& towerByName (const char* name)
    {
        for (const auto& p : towerPresets())
            if (p.name == name)
                return p;
        // ADD_FAILURE marks the test as failed but lets it run on, which a function that returns a
        // value needs; FAIL() works only where the return type is void. The first preset stands in
        // so that the caller still has a valid reference.
        ADD_FAILURE() << "no tower preset " << name;
        return towerPresets().front();
    }

    // Compares every value of a preset with the defaults plus the expected changes.
    void expectTowerValues (const TowerPreset& p, const std::map<int, float>& changes)
    {
        // Values that are not in changes keep their default here, so the loop below also proves
        // that the preset left them alone.
        auto expected = towerDefaultValues();
        for (const auto& [index, value] : changes)
            expected[(size_t) index] = value;
        // The comparison is exact, without tolerance. Expected fractions have to be float literals
        // such as 0.1f; a double 0.1 compared with the stored float would differ.
        for (int i = 0; i < kTowerParamCount; ++i)
            EXPECT_EQ (p.values[i], expected[(size_t) i]) << p.name << " value " << i << " (" << towerSpecs()[(size_t) i].id << ")";
    }

    // Builds the changes for ringer r. The first vector is read by position in the order its name
    // gives and must hold at least eight numbers, which is not checked. For { 1, 2, 5, 6, 0, 0.3f,
    // 104, 1 } that means on 1, method 2, card 5, rate 6, octave 0, gate 0.3, velocity 104 and
    // shift 1. Settings outside those eight, such as steps or strum, go into extra.
    std::map<int, float> ringerChanges (int r, std::vector<float> onMethodCardRateOctaveGateVelocityShift,
                                        std::map<int, float> extra = {})
    {
        std::map<int, float> m;
        const int keys[] = { T::rOn, T::rMethod, T::rCard, T::rRate, T::rOctave, T::rGate, T::rVelocity, T::rShift };
        for (size_t i = 0; i < 8; ++i)
            m[T::ringer (r, keys[i])] = onMethodCardRateOctaveGateVelocityShift[i];
        // Written last and by assignment, so an extra with the key of one of the eight replaces
        // it.
        for (const auto& [k, v] : extra)
            m[T::ringer (r, k)] = v;
        return m;
    }

    // Joins the tower-wide changes with those of the ringers into one map for expectTowerValues().
    std::map<int, float> merge (std::initializer_list<std::map<int, float>> parts)
    {
        std::map<int, float> all;
        // insert() keeps the value already there, so when two parts name the same index the
        // earlier part wins, unlike in ringerChanges(), where the later one does.
        for (const auto& p : parts)
            all.insert (p.begin(), p.end());
        return all;
    }
}

//==============================================================================
TEST (FactoryTowerPresets, InitIsTheDefaultsAndTableIsBuiltOnce)
{
    const auto& presets = towerPresets();
    ASSERT_EQ (presets.size(), 40u);
    // The same address on a second call shows that the table is not rebuilt. The references handed
    // out by towerByName() depend on that.
    EXPECT_EQ (&presets, &towerPresets());

    EXPECT_EQ (presets[0].name, "INIT");
    expectTowerValues (presets[0], {});
    // The material needs its own check, because expectTowerValues() looks at the values only.
    EXPECT_TRUE (presets[0].material == TowerMaterial());
    EXPECT_EQ (presets[39].name, "Night Autobahn");
}

TEST (FactoryTowerPresets, SpotChecksOfRows)
{
    // A second ringer with steps, a non-default town and float values.
    expectTowerValues (towerByName ("Houndstooth Engine"),
                       merge ({ { { T::scale, 3.0f }, { T::colour, 0.1f }, { T::bells, 5.0f }, { T::weight, 0.1f } },
                                ringerChanges (0, { 1, 2, 5, 6, 0, 0.3f, 104, 1 }),
                                ringerChanges (1, { 1, 0, 11, 6, -1, 0.25f, 90, 0 }, { { T::rSteps, 13.0f } }) }));
    // The chords are part of the material, which the comparison above does not cover. Each inner
    // list is one chord as note numbers.
    EXPECT_EQ (towerByName ("Houndstooth Engine").material.town,
               (std::vector<std::vector<int>> { { 57, 60, 64 }, { 58, 62, 65 }, { 57, 60, 64 }, { 55, 58, 62 } }));

    // Strum on ringer A, no own town.
    expectTowerValues (towerByName ("Fired Chords"),
                       merge ({ { { T::input, 1.0f }, { T::colour, 0.66f }, { T::bells, 5.0f }, { T::spread, 0.6f } },
                                ringerChanges (0, { 1, 7, 2, 4, 0, 0.9f, 92, 0 }, { { T::rStrum, 0.35f } }) }));

    // Three ringers, pulses/steps/rotate on C, four-note chords.
    const auto& counting = towerByName ("Counting Machine");
    // Ringers that are not listed are checked too: the fourth one has no entry here and so must
    // equal its defaults. Listing a value that happens to equal its default does no harm, since it
    // overwrites the expectation with the same number.
    expectTowerValues (counting,
                       merge ({ { { T::key, 0.0f }, { T::colour, 0.5f }, { T::bells, 4.0f }, { T::human, 0.0f }, { T::weight, 0.0f } },
                                ringerChanges (0, { 1, 0, 11, 6, 0, 0.2f, 104, 0 }, { { T::rSteps, 13.0f } }),
                                ringerChanges (1, { 1, 0, 11, 6, -1, 0.25f, 116, 0 }, { { T::rPulses, 3.0f } }),
                                ringerChanges (2, { 1, 6, 11, 6, 2, 0.15f, 72, 0 },
                                               { { T::rPulses, 4.0f }, { T::rSteps, 11.0f }, { T::rRotate, 3.0f } }) }));
    EXPECT_EQ (counting.material.town[2], (std::vector<int> { 53, 56, 60, 63 }));

    // The day settings and a third ringer.
    expectTowerValues (towerByName ("One Day in Fog"),
                       merge ({ { { T::key, 10.0f }, { T::bells, 8.0f }, { T::swing, 0.12f }, { T::weight, 0.9f },
                                  { T::dayOn, 1.0f }, { T::dayBars, 2.0f }, { T::dayDepth, 1.0f } },
                                ringerChanges (0, { 1, 6, 4, 6, 0, 1.2f, 80, 2 }),
                                ringerChanges (1, { 1, 2, 10, 4, -1, 1.6f, 64, 1 }),
                                ringerChanges (2, { 1, 7, 8, 2, -1, 2.0f, 56, 0 }) }));

    // Neither ringer has extras, so their pulses, steps, rotate and strum must still stand at the
    // defaults.
    expectTowerValues (towerByName ("Just Bells"),
                       merge ({ { { T::input, 2.0f }, { T::bells, 7.0f }, { T::weight, 0.8f }, { T::tuning, 1.0f }, { T::mpe, 1.0f } },
                                ringerChanges (0, { 1, 3, 0, 6, 0, 0.9f, 88, 0 }),
                                ringerChanges (1, { 1, 7, 4, 1, -1, 2.0f, 60, 0 }) }));
}

// Holds each row to the rules that all rows share, where the spot checks above look at a few rows
// in full. A new preset has to satisfy these too, and may change the count of own towns at the
// end.
TEST (FactoryTowerPresets, EveryRowKeepsTheFixedSettingsAndStaysInRange)
{
    const auto defaults = towerDefaultValues();
    const auto& specs = towerSpecs();
    int ownTowns = 0;

    for (const auto& p : towerPresets())
    {
        SCOPED_TRACE (p.name.toStdString());
        EXPECT_TRUE (p.name.isNotEmpty());

        for (int i = 0; i < kTowerParamCount; ++i)
        {
            const auto& s = specs[(size_t) i];
            EXPECT_GE (p.values[i], s.min) << s.id;
            EXPECT_LE (p.values[i], s.max) << s.id;
            // Switches, choices and whole numbers are stored as floats as well. Rounding exposes a
            // fraction: 3.0 equals its rounded self, while 3.5 rounds to 4 and fails.
            if (s.kind != ParamKind::floating)
            {
                EXPECT_EQ (p.values[i], std::round (p.values[i])) << s.id;
            }
        }

        // A row may not move these five settings away from their defaults.
        for (int index : { (int) T::latch, (int) T::townOn, (int) T::thru, (int) T::callKeys, (int) T::instrument })
            EXPECT_EQ (p.values[index], defaults[(size_t) index]) << specs[(size_t) index].id;
        // Since the first ringer is on in each row, the check for switched-off ringers below can
        // only concern the other three.
        EXPECT_EQ (p.values[T::ringer (0, T::rOn)], 1.0f);

        for (int r = 0; r < 4; ++r)
        {
            // Channel, reverse and rekey are fixed for the ringers that are on as well as for
            // those that are off.
            EXPECT_EQ (p.values[T::ringer (r, T::rChannel)], 1.0f);
            EXPECT_EQ (p.values[T::reverse (r)], 0.0f);
            EXPECT_EQ (p.values[T::rekey (r)], 1.0f);
            // The switch is a float, so it is compared with the midpoint. A ringer that is off
            // must not carry leftover settings: a row that sets its gate, say, without turning it
            // on fails here.
            if (p.values[T::ringer (r, T::rOn)] < 0.5f)
            {
                for (int k = 0; k < 13; ++k)
                    EXPECT_EQ (p.values[T::ringer (r, k)], defaults[(size_t) T::ringer (r, k)]) << "ringer " << r << " k " << k;
            }
        }

        // Only the town ever differs from the default material.
        TowerMaterial withDefaultTown = p.material;
        // Putting the default town into a copy and comparing the whole material covers the other
        // fields without naming them.
        withDefaultTown.town = TowerMaterial().town;
        EXPECT_TRUE (withDefaultTown == TowerMaterial());

        // The town has exactly four chords, and the next loop allows three or four notes in each.
        ASSERT_EQ (p.material.town.size(), 4u);
        for (const auto& chord : p.material.town)
        {
            EXPECT_GE (chord.size(), 3u);
            EXPECT_LE (chord.size(), 4u);
        }
        // Judged by content: a row that spelled out the default chords would not count as having a
        // town of its own.
        if (p.material.town != TowerMaterial().town)
            ++ownTowns;
    }
    // Of the 40 rows, the remaining 15 use the default town.
    EXPECT_EQ (ownTowns, 25);
}

TEST (FactoryTowerPresets, SetTownMovesTheChordsIn)
{
    TowerPreset p ("X");
    std::vector<std::vector<int>> chords { { 60, 64, 67 } };
    p.setTown (std::move (chords));
    EXPECT_EQ (p.material.town, (std::vector<std::vector<int>> { { 60, 64, 67 } }));
    // Shows that the storage was handed over. Had the chords been copied on the way, the local
    // vector would still hold its one chord.
    EXPECT_TRUE (chords.empty());
}

//==============================================================================
namespace
{
    // The two halves of a harp preset as a test expects them: the numbered values and the steps of
    // the lanes.
    struct Expected
    {
        std::vector<float> values;
        Material lanes;
    };

    Expected harpDefaultsExpected()
    {
        // The lanes start as a default-constructed Material, and the values get their size before
        // harpDefaults() fills them through a bare pointer.
        Expected e { std::vector<float> (kHarpParamCount), Material() };
        harpDefaults (e.values.data());
        return e;
    }

    void expectHarpEquals (const HarpPreset& p, const Expected& e)
    {
        for (int i = 0; i < kHarpParamCount; ++i)
            EXPECT_EQ (p.values[i], e.values[(size_t) i]) << p.name << " value " << i << " (" << harpSpecs()[(size_t) i].id << ")";
        // Compares every step a lane can hold, also those beyond its length, so stray steps behind
        // the end of a short lane are found as well.
        for (int l = 0; l < talv::morvatek::kLaneCount; ++l)
            for (int s = 0; s < talv::morvatek::kLaneSteps; ++s)
                EXPECT_EQ (p.lanes.lane[l][s], e.lanes.lane[l][s]) << p.name << " lane " << l << " step " << s;
    }

    // Mirrors what a lane token does to a preset: it writes the steps from the front, makes their
    // number the length, and turns on both the lane and the common lanes switch. Five steps give
    // length 5 and leave the later steps at their defaults. The caller must not pass more than
    // kLaneSteps, as nothing here checks it.
    void setLane (Expected& e, int lane, std::vector<float> steps)
    {
        for (size_t i = 0; i < steps.size(); ++i)
            e.lanes.lane[lane][i] = steps[i];
        // Lengths and switches lie in blocks with one entry per lane, so lane 2 has its length at
        // laneLengthBase + 2.
        e.values[(size_t) (H::laneLengthBase + lane)] = (float) steps.size();
        e.values[(size_t) (H::laneOnBase + lane)] = 1.0f;
        e.values[H::lanesOn] = 1.0f;
    }

    const HarpPreset& harpByName (const char* name)
    {
        for (const auto& p : harpPresets())
            if (p.name == name)
                return p;
        // As in towerByName(), the failure is recorded and INIT returned so that the caller can go
        // on.
        ADD_FAILURE() << "no harp preset " << name;
        return harpPresets().front();
    }

    // Tells whether a spec has a token with exactly this key. The part before the first "=" is
    // compared as a whole and with case, so "r" does not match "rub=..." and "N" is not "n". A
    // token without "=" counts as a key by itself.
    bool specHasKey (const juce::String& spec, const juce::String& key)
    {
        for (const auto& token : juce::StringArray::fromTokens (spec, " ", ""))
            if (token.upToFirstOccurrenceOf ("=", false, false) == key)
                return true;
        return false;
    }

    // Returns the value of the first token with this key. An absent key and a token without a
    // value both give an empty string, so a caller that must tell them apart has to use
    // specHasKey() too.
    juce::String specValue (const juce::String& spec, const juce::String& key)
    {
        for (const auto& token : juce::StringArray::fromTokens (spec, " ", ""))
            if (token.upToFirstOccurrenceOf ("=", false, false) == key)
                return token.fromFirstOccurrenceOf ("=", false, false);
        return {};
    }
}

TEST (FactoryHarpPresets, TableShapeAndInit)
{
    const auto& presets = harpPresets();
    // INIT and the 109 presets that come from harpPresetSources.
    ASSERT_EQ (presets.size(), 110u);
    EXPECT_EQ (&presets, &harpPresets());

    EXPECT_EQ (presets[0].name, "INIT");
    EXPECT_TRUE (presets[0].category.isEmpty());
    expectHarpEquals (presets[0], harpDefaultsExpected());

    EXPECT_EQ (presets[1].name, "Snow on Wire");
    EXPECT_EQ (presets[109].name, "Sodium Light");

    // The nine groups in order, with their sizes.
    const std::vector<std::pair<const char*, int>> groups { { "CUERDAS", 13 }, { "DEDOS", 12 }, { "SURCOS", 12 },
        { "ADORNOS", 12 }, { "TIEMPO", 12 }, { "ARCO", 12 }, { "DOS MANOS", 12 }, { "CANON", 12 }, { "PULSO", 12 } };
    // Starts behind INIT, which has no category. The sources do not contain INIT, so preset i
    // comes from source i - 1. The group sizes add up to 13 + 8 * 12 = 109 and use up the table
    // exactly.
    size_t i = 1;
    for (const auto& [category, count] : groups)
        for (int k = 0; k < count; ++k, ++i)
        {
            ASSERT_LT (i, presets.size());
            EXPECT_EQ (presets[i].category, category) << presets[i].name;
            EXPECT_EQ (presets[i].name, harpPresetSources[i - 1].name);
        }
}

// Checks one preset in full, lanes included, and of the others just the settings that make them
// worth looking at.
TEST (FactoryHarpPresets, WorkedExamples)
{
    auto dry = harpDefaultsExpected();
    dry.values[H::mode] = 1;
    dry.values[H::rate] = 8;
    dry.values[H::octaves] = 1;
    dry.values[H::gate] = 0.6f;
    dry.values[H::swing] = 0.4f;
    // Lane 2 is written in eighths, so 0.875, 0.5, 0.75 and 0.5 are the digits 7, 4, 6 and 4 of
    // its alphabet.
    setLane (dry, 2, { 0.875f, 0.5f, 0.75f, 0.5f });
    setLane (dry, 3, { 0.5f, 0.5f, 0.25f, 0.0f });
    // Five steps here against four in lanes 2 and 3: each lane keeps a length of its own.
    setLane (dry, 1, { 0, -1, 0, 2, 2 });
    setLane (dry, 5, { 1, 1, 1, 0.875f, 1 });
    expectHarpEquals (harpByName ("Dry Creek"), dry);

    const auto& stairs = harpByName ("Escalera de Caracol");
    EXPECT_EQ (stairs.lanes.lane[0][0], 0.0f);
    // The value 12 belongs to the last character of lane 0's alphabet, "=". The text of that lane
    // thus contains the sign that also separates key and value, and the parser has to split a
    // token at the first one only.
    EXPECT_EQ (stairs.lanes.lane[0][1], 12.0f);
    EXPECT_EQ (stairs.values[H::laneLengthBase + 0], 2.0f);

    const auto& mirror = harpByName ("Espejo de Agua");
    EXPECT_EQ (mirror.values[H::canonOn], 1.0f);
    EXPECT_EQ (mirror.values[H::canonDelay], 1.0f);
    // A position in the list of intervals, not a distance in notes: the parser cases below store
    // "+3" as 9 and "-2o" as 0.
    EXPECT_EQ (mirror.values[H::canonInterval], 7.0f);
    EXPECT_EQ (mirror.values[H::canonInvert], 1.0f);

    const auto& neblina = harpByName ("Neblina");
    EXPECT_EQ (neblina.values[H::arcOn], 1.0f);
    EXPECT_EQ (neblina.values[H::arcBars], 2.0f);
    EXPECT_EQ (neblina.values[H::arcShape], 0.0f);
    EXPECT_EQ (neblina.values[H::arcDepth], 0.7f);
    EXPECT_EQ (neblina.values[H::arcOctaves], 0.0f);

    const auto& left = harpByName ("Mano Izquierda");
    EXPECT_EQ (left.values[H::handsOn], 1.0f);
    EXPECT_EQ (left.values[H::handsSplit], 0.0f);
    EXPECT_EQ (left.values[H::leftChannel], 2.0f);
    // Stored as the signed octave itself, unlike the canon interval above.
    EXPECT_EQ (left.values[H::leftOctave], -1.0f);

    const auto& ice = harpByName ("Under the Ice");
    EXPECT_EQ (ice.values[H::openSource], 1.0f);
    EXPECT_EQ (ice.values[H::openDepth], 0.8f);
    EXPECT_EQ (ice.values[H::octDir], 1.0f);
}

// Replays each source text on a fresh preset and compares the result with the table. The failure
// count has to be zero because a token that fails does not stop the parser; the preset would come
// out with that setting silently missing.
TEST (FactoryHarpPresets, EverySpecParsesCleanlyIntoItsEntry)
{
    for (int i = 0; i < kHarpFactoryCount; ++i)
    {
        const auto& source = harpPresetSources[i];
        HarpPreset fresh (source.name, source.category);
        // Collects the tokens that failed, so the message can show which part of the spec is
        // wrong.
        juce::StringArray failed;
        EXPECT_EQ (applyHarpSpec (fresh, source.spec, &failed), 0) << source.name << ": " << failed.joinIntoString (" ");

        // One further than the source, because INIT takes entry 0 of the table.
        const auto& entry = harpPresets()[(size_t) i + 1];
        for (int v = 0; v < kHarpParamCount; ++v)
            EXPECT_EQ (entry.values[v], fresh.values[v]) << source.name;
        EXPECT_TRUE (entry.lanes == fresh.lanes) << source.name;
    }
}

// Works on the spec texts, not on the parsed values. A key that is written out but sets the
// default still counts as present, which a look at the values could not show.
TEST (FactoryHarpPresets, CategoryRules)
{
    // The rows that leave the mode at its default by having no "m" token.
    const juce::StringArray noMode { "Porche de Madera", "Rueda de Carreta", "Puerta Entreabierta" };

    struct Rule
    {
        const char* category;
        std::function<bool (const juce::String&)> holds;
        int rowsThatMust;   // -1: every row of the group
    };
    // The number is exact and not a minimum: DEDOS has 12 rows, and the test fails if the twelfth
    // gains an "N" lane just as if one of the eleven loses it.
    const std::vector<Rule> rules {
        { "DEDOS", [] (const juce::String& s) { return specHasKey (s, "N"); }, 11 },
        { "ADORNOS", [] (const juce::String& s) { return specHasKey (s, "A"); }, -1 },
        { "TIEMPO", [] (const juce::String& s)
          {
              // One of three ways is enough: swing alone, or one of two pairs. A row with "rub"
              // but no "rc" does not pass on that account.
              return specHasKey (s, "sw") || (specHasKey (s, "rub") && specHasKey (s, "rc"))
                     || (specHasKey (s, "rs") && specHasKey (s, "rf"));
          }, -1 },
        { "ARCO", [] (const juce::String& s) { return specHasKey (s, "arc"); }, -1 },
        { "DOS MANOS", [] (const juce::String& s) { return specHasKey (s, "hands"); }, -1 },
        { "CANON", [] (const juce::String& s) { return specHasKey (s, "canon"); }, -1 },
        { "PULSO", [] (const juce::String& s) { return specHasKey (s, "open"); }, -1 },
    };

    std::set<juce::String> cuerdasModes;
    int cuerdas = 0;
    std::set<juce::String> names;

    for (const auto& source : harpPresetSources)
    {
        const juce::String spec (source.spec), name (source.name);
        EXPECT_TRUE (name.isNotEmpty());
        // insert() reports false in second when the name is already there. Names have to be unique
        // across the groups, since harpByName() returns the first match.
        EXPECT_TRUE (names.insert (name).second) << "duplicate name " << source.name;

        for (const char* key : { "r", "o", "g" })
            EXPECT_TRUE (specHasKey (spec, key)) << source.name << " lacks " << key;
        // Works in both directions: the rows in noMode must lack the key and the others must have
        // it.
        EXPECT_EQ (specHasKey (spec, "m"), ! noMode.contains (name)) << source.name;

        if (juce::String (source.category) == "CUERDAS")
        {
            ++cuerdas;
            cuerdasModes.insert (specValue (spec, "m"));
        }
    }
    EXPECT_EQ (cuerdas, 13);
    // Thirteen different texts in thirteen rows, so no two rows of the group name the same mode.
    EXPECT_EQ (cuerdasModes.size(), 13u);

    for (const auto& rule : rules)
    {
        int rows = 0, holding = 0;
        for (const auto& source : harpPresetSources)
            if (juce::String (source.category) == rule.category)
            {
                ++rows;
                if (rule.holds (source.spec))
                    ++holding;
            }
        EXPECT_EQ (holding, rule.rowsThatMust < 0 ? rows : rule.rowsThatMust) << rule.category;
    }
}

// Gathers the values that the presets take and counts the distinct ones, so replacing the only
// preset that uses some choice fails here. The second half compares the presets with each other.
TEST (FactoryHarpPresets, TheSetCoversEverySettingAndNoTwoAreAlike)
{
    std::map<int, std::set<int>> seen;   // parameter index -> values taken
    std::set<int> ornaments;
    std::set<int> lanesWritten;
    std::set<int> leftOctaves, splits, delays, intervals, inverts, openSources;

    const auto& presets = harpPresets();
    // Leaves INIT out, so that a default counts as covered only if one of the real presets has it.
    for (size_t i = 1; i < presets.size(); ++i)
    {
        const auto& p = presets[i];
        for (int index : { (int) H::mode, (int) H::rate, (int) H::octDir, (int) H::change, (int) H::rubberCycle,
                           (int) H::scale, (int) H::arcBars, (int) H::arcShape, (int) H::octaves })
            seen[index].insert ((int) p.values[index]);

        for (int lane = 0; lane < talv::morvatek::kLaneCount; ++lane)
            for (int s = 0; s < talv::morvatek::kLaneSteps; ++s)
                if (p.lanes.lane[lane][s] != Material().lane[lane][s])
                    lanesWritten.insert (lane);

        // Only the steps within the length of lane 6 are looked at; what lies behind them is no
        // ornament the preset asks for.
        for (int s = 0; s < (int) p.values[H::laneLengthBase + 6]; ++s)
            ornaments.insert ((int) p.lanes.lane[6][s]);

        // The values of the hands, and of the canon below, count only where that part is on.
        // Otherwise the defaults in presets that do not use it would pass for coverage.
        if (p.values[H::handsOn] > 0.5f)
        {
            splits.insert ((int) p.values[H::handsSplit]);
            leftOctaves.insert ((int) p.values[H::leftOctave]);
        }
        if (p.values[H::canonOn] > 0.5f)
        {
            delays.insert ((int) p.values[H::canonDelay]);
            intervals.insert ((int) p.values[H::canonInterval]);
            inverts.insert ((int) p.values[H::canonInvert]);
        }
        // Taken from each preset without a condition, so the source of a preset that has no "open"
        // token counts towards the four.
        openSources.insert ((int) p.values[H::openSource]);
    }

    EXPECT_EQ (seen[H::mode].size(), 13u);
    EXPECT_EQ (seen[H::rate].size(), 17u);
    EXPECT_EQ (seen[H::octDir].size(), 3u);
    EXPECT_EQ (seen[H::change].size(), 4u);
    EXPECT_EQ (seen[H::rubberCycle].size(), 4u);
    EXPECT_EQ (seen[H::scale].size(), 14u);
    EXPECT_EQ (seen[H::arcBars].size(), 4u);
    EXPECT_EQ (seen[H::arcShape].size(), 4u);
    EXPECT_EQ (seen[H::octaves].size(), 4u);
    EXPECT_EQ (lanesWritten.size(), 7u);
    // The whole alphabet of lane 6, ".gmtup", with the "." for no ornament among the six.
    EXPECT_EQ (ornaments.size(), 6u);
    EXPECT_EQ (splits.size(), 2u);
    EXPECT_EQ (leftOctaves.size(), 5u);
    // Runs from "1s", stored as 0, to "bar", stored as 8.
    EXPECT_EQ (delays.size(), 9u);
    EXPECT_EQ (intervals.size(), 15u);
    EXPECT_EQ (inverts.size(), 2u);
    EXPECT_EQ (openSources.size(), 4u);

    // Every preset, INIT included, is a sound of its own.
    for (size_t a = 0; a < presets.size(); ++a)
        for (size_t b = a + 1; b < presets.size(); ++b)
        {
            // Starts with the lanes, and the loop ends at the first value that differs. Two
            // presets are alike only if lanes and values agree; different names do not help. With
            // b starting at a + 1, each pair is compared once.
            bool same = presets[a].lanes == presets[b].lanes;
            for (int v = 0; same && v < kHarpParamCount; ++v)
                same = presets[a].values[v] == presets[b].values[v];
            EXPECT_FALSE (same) << presets[a].name << " and " << presets[b].name;
        }
}

//==============================================================================
TEST (HarpSpecParser, TokensSetTheirValuesOrFailWithoutEffect)
{
    // One spec text with the number of tokens that must be refused and the values it must leave
    // behind. A change that equals the default may be listed for clarity.
    struct Case
    {
        const char* spec;
        int failures;
        std::map<int, float> changes;   // expected values that differ from the defaults
    };

    // Numbers out of range are pulled in, not refused: "o=9" gives 4 and "vf=200" gives 127.
    // Fractions have to be plain decimals, so "1e3", "nan" and "0x1" fail, while an empty "g="
    // passes and ends at the minimum 0.05. Keys match with case, as "M=up" shows. Case matters for
    // "bar" but not for modes, and "Mpent" and "mpent" are two scales. "vf=loud" counts as a
    // failure although it has already switched the velocity mode.
    const std::vector<Case> cases {
        { "r=bar", 0, { { H::rate, 16 } } },
        { "r=1/16", 0, { { H::rate, 5 } } },
        { "r=1/32.", 0, { { H::rate, 4 } } },
        { "r=bars", 1, {} },
        { "r=BAR", 1, {} },
        { "canon=1s:+3", 0, { { H::canonOn, 1 }, { H::canonDelay, 0 }, { H::canonInterval, 9 }, { H::canonInvert, 0 } } },
        { "canon=1s:+3:inv", 0, { { H::canonOn, 1 }, { H::canonDelay, 0 }, { H::canonInterval, 9 }, { H::canonInvert, 1 } } },
        { "canon=1s:+3:x", 1, {} },
        { "canon=1s:+3:INV", 1, {} },
        { "canon=1s", 1, {} },
        { "canon=1s:+3:inv:inv", 1, {} },
        { "canon=bar:-2o", 0, { { H::canonOn, 1 }, { H::canonDelay, 8 }, { H::canonInterval, 0 } } },
        { "hands=lh:0:-5", 0, { { H::handsOn, 1 }, { H::handsSplit, 0 }, { H::leftChannel, 1 }, { H::leftOctave, -2 } } },
        { "hands=il:\t07x:+1", 0, { { H::handsOn, 1 }, { H::handsSplit, 1 }, { H::leftChannel, 7 }, { H::leftOctave, 1 } } },
        { "hands=il:99999999999999999999:-99999999999999999999", 0,
          { { H::handsOn, 1 }, { H::handsSplit, 1 }, { H::leftChannel, 16 }, { H::leftOctave, -2 } } },
        { "hands=lh:2", 1, {} },
        { "hands=xx:2:1", 1, {} },
        { "aoct=0", 0, { { H::arcOctaves, 0 } } },
        { "ao=yes", 0, {} },
        { "ao=-3", 0, { { H::arcOrnaments, 1 } } },
        { "avel", 0, { { H::arcVelocity, 0 } } },
        { "vf=loud", 1, { { H::velMode, 1 } } },
        { "vf=200", 0, { { H::velMode, 1 }, { H::velocity, 127 } } },
        { "sc=Mpent", 0, { { H::scale, 12 } } },
        { "sc=mpent", 0, { { H::scale, 11 } } },
        { "sc=MPENT", 0, { { H::scale, 11 } } },
        { "m=UP", 0, {} },
        { "m=Chord", 0, { { H::mode, 12 } } },
        { "M=up", 1, {} },
        { "key=c#", 0, { { H::key, 1 } } },
        { "o=9", 0, { { H::octaves, 4 } } },
        { "g=", 0, { { H::gate, 0.05f } } },
        { "g=1e3", 1, {} },
        { "g=nan", 1, {} },
        { "g=0x1", 1, {} },
        { "rub=-3", 0, { { H::rubber, -1 } } },
        { "sw=99999999999999999999999999999999999999999999999999", 0, { { H::swing, 1 } } },
        { "arc=8:breath:0.25", 0, { { H::arcOn, 1 }, { H::arcBars, 3 }, { H::arcShape, 3 }, { H::arcDepth, 0.25f } } },
        { "arc=3:swell:0.5", 1, {} },
        { "arc=4:swell", 1, {} },
        { "arc=4:swell:nan", 1, {} },
        { "open=mw:5", 0, { { H::openSource, 3 }, { H::openDepth, 1 } } },
        { "open=at:inf", 1, {} },
        { "open=at", 1, {} },
        { "open=on:0.5", 1, {} },
        { "m", 1, {} },
        { "=up", 1, {} },
        { "nokey=1", 1, {} },
        { "   m=down    r=1/8   ", 0, { { H::mode, 1 }, { H::rate, 8 } } },
        { "m=down m=bogus m=div", 1, { { H::mode, 9 } } },   // left to right; the failed token sets nothing
        { "", 0, {} },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.spec);
        HarpPreset p ("X", "Y");
        EXPECT_EQ (applyHarpSpec (p, c.spec), c.failures);

        auto e = harpDefaultsExpected();
        for (const auto& [index, value] : c.changes)
            e.values[(size_t) index] = value;
        // Compares the lanes as well, so none of these tokens may touch a step.
        expectHarpEquals (p, e);
    }
}

TEST (HarpSpecParser, LaneStrings)
{
    const auto defaults = harpDefaultsExpected();

    {   // 32 characters: accepted, with length 32.
        HarpPreset p ("X", "Y");
        EXPECT_EQ (applyHarpSpec (p, "R=12341234123412341234123412341234"), 0);
        EXPECT_EQ (p.values[H::laneLengthBase + 4], 32.0f);
        // The last step a lane has: a text of 32 characters fills it to the end.
        EXPECT_EQ (p.lanes.lane[4][31], 4.0f);
    }
    {   // 33 characters, empty: rejected before anything is written.
        for (const char* spec : { "R=123412341234123412341234123412341", "R=", "R" })
        {
            HarpPreset p ("X", "Y");
            EXPECT_EQ (applyHarpSpec (p, spec), 1) << spec;
            expectHarpEquals (p, defaults);
        }
    }
    {   // A bad character: the steps before it are written, the length and switches stay.
        HarpPreset p ("X", "Y");
        // Both switches are forced off first, so that a parser turning them on despite the bad
        // character would be seen whatever their defaults are.
        p.values[H::laneOnBase] = 0.0f;
        p.values[H::lanesOn] = 0.0f;
        EXPECT_EQ (applyHarpSpec (p, "N=tx5"), 1);
        // "t" is the seventh character of lane 0's alphabet and gives 6. The "x" ends the parse,
        // so the "5" behind it, which would have given 5, is not written.
        EXPECT_EQ (p.lanes.lane[0][0], 6.0f);
        EXPECT_EQ (p.lanes.lane[0][1], 0.0f);
        EXPECT_EQ (p.lanes.lane[0][2], 0.0f);
        EXPECT_EQ (p.values[H::laneLengthBase], 16.0f);
        EXPECT_EQ (p.values[H::laneOnBase], 0.0f);
        EXPECT_EQ (p.values[H::lanesOn], 0.0f);
    }

    // Each lane's whole alphabet, and characters just outside it (matched with case).
    struct LaneCase { int lane; const char* accepted; std::vector<float> values; const char* rejected; };
    const std::vector<LaneCase> lanes {
        { 0, "mb2345tRHFSn=", { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12 }, "M1rhfsN6" },
        { 1, "M-0+P", { -2, -1, 0, 1, 2 }, "mp13" },
        { 2, "012345678", { 0, 0.125f, 0.25f, 0.375f, 0.5f, 0.625f, 0.75f, 0.875f, 1 }, "9-.a" },
        { 3, "80", { 1, 0 }, "9" },
        { 4, "1234", { 1, 2, 3, 4 }, "05x" },
        { 5, "48", { 0.5f, 1 }, "9" },
        { 6, ".gmtup", { 0, 1, 2, 3, 4, 5 }, "GMx0 " },
    };
    for (const auto& lc : lanes)
    {
        HarpPreset p ("X", "Y");
        // Called directly and not through a spec, because a spec is split at spaces and could not
        // deliver the space that lane 6 has to refuse.
        ASSERT_TRUE (parseLaneString (lc.lane, lc.accepted, p.lanes, p.values)) << lc.lane;
        for (size_t i = 0; i < lc.values.size(); ++i)
            EXPECT_EQ (p.lanes.lane[lc.lane][i], lc.values[i]) << lc.lane << " " << i;
        EXPECT_EQ (p.values[H::laneLengthBase + lc.lane], (float) lc.values.size());
        EXPECT_EQ (p.values[H::laneOnBase + lc.lane], 1.0f);

        // One character per call on a fresh preset, so that each is refused on its own account and
        // not because of the one before it. As nothing precedes the bad character, the preset must
        // come out untouched.
        for (const char* c = lc.rejected; *c != 0; ++c)
        {
            HarpPreset q ("X", "Y");
            EXPECT_FALSE (parseLaneString (lc.lane, juce::String::charToString ((juce::juce_wchar) *c), q.lanes, q.values))
                << "lane " << lc.lane << " char '" << *c << "'";
            expectHarpEquals (q, defaults);
        }
    }

    // Untrusted calls: bad lane numbers, no values, text that is not ASCII.
    HarpPreset p ("X", "Y");
    // Valid lanes are 0 to 6, so these two calls lie just outside either end.
    EXPECT_FALSE (parseLaneString (-1, "1", p.lanes, p.values));
    EXPECT_FALSE (parseLaneString (7, "1", p.lanes, p.values));
    EXPECT_FALSE (parseLaneString (2, "1", p.lanes, nullptr));
    EXPECT_FALSE (parseLaneString (2, juce::String::fromUTF8 ("8\xc3\xa9"), p.lanes, p.values));
    // The "8" was written as 1.0 before the character behind it was refused, the same partial
    // write as with "tx5" above.
    EXPECT_EQ (p.lanes.lane[2][0], 1.0f);
    // Puts the default of that step back by hand, so the comparison that follows shows that the
    // refused calls changed nothing else.
    p.lanes.lane[2][0] = 0.75f;
    expectHarpEquals (p, defaults);

    // Characters are counted, not bytes: 33 two-byte characters are too many.
    juce::String wide;
    for (int i = 0; i < 33; ++i)
        wide << juce::String::fromUTF8 ("\xc3\xa9");
    EXPECT_FALSE (parseLaneString (6, wide, p.lanes, p.values));
    expectHarpEquals (p, defaults);
}

TEST (HarpSpecParser, GarbageNeverLeavesTheRanges)
{
    // Random texts built from the grammar's own characters: whatever they set stays finite and
    // inside each parameter's range, and no lane step leaves its lane's range.
    const char alphabet[] = "mrodgswvfchtubkeyaNOVGRCA=:.-+ 0123456789/#Tlinp";
    // A fixed seed gives the same 3000 texts on each run, so a failure can be repeated.
    juce::Random random (12345);
    const auto& specs = harpSpecs();

    for (int round = 0; round < 3000; ++round)
    {
        juce::String spec;
        const int length = random.nextInt (60);
        // sizeof counts the terminating zero of the array, and the - 1 keeps it out of the draw.
        // Keys, digits and signs come up often enough for some tokens to be accepted.
        for (int i = 0; i < length; ++i)
            spec << juce::String::charToString ((juce::juce_wchar) alphabet[random.nextInt ((int) sizeof (alphabet) - 1)]);

        HarpPreset p ("X", "Y");
        // The number of failures does not matter here, only what the text leaves in the preset.
        applyHarpSpec (p, spec);

        bool inRange = true;
        for (int v = 0; v < kHarpParamCount; ++v)
            inRange = inRange && std::isfinite (p.values[v]) && p.values[v] >= specs[(size_t) v].min
                      && p.values[v] <= specs[(size_t) v].max;
        for (int l = 0; l < talv::morvatek::kLaneCount; ++l)
            for (int s = 0; s < talv::morvatek::kLaneSteps; ++s)
                inRange = inRange && p.lanes.lane[l][s] >= talv::morvatek::laneRange (l).min
                          && p.lanes.lane[l][s] <= talv::morvatek::laneRange (l).max;
        // Stops at the first bad text and prints it, so it can be turned into a case of its own.
        ASSERT_TRUE (inRange) << spec;
    }

    // A very long text is handled in one pass.
    const auto longSpec = juce::String::repeatedString ("g=0.5 x ", 20000);
    HarpPreset p ("X", "Y");
    // Each repetition holds one good token and one unknown, "x", so exactly half of the 40000
    // tokens fail. The count has no upper limit, and good tokens after a failure still take
    // effect.
    EXPECT_EQ (applyHarpSpec (p, longSpec), 20000);
    EXPECT_EQ (p.values[H::gate], 0.5f);
}

//==============================================================================
TEST (FactoryList, SizeOrderAndNames)
{
    const auto& list = factoryList();
    // 40 tower presets and 109 harp presets: the INIT of the harp is left out.
    ASSERT_EQ (list.size(), 149u);
    EXPECT_EQ (&list, &factoryList());

    // An entry points into one of the two preset tables, and the index for the other is -1.
    auto expectEntry = [&] (size_t i, const char* name, const char* category, int tower, int harp)
    {
        EXPECT_EQ (list[i].name, name) << i;
        EXPECT_EQ (list[i].category, category) << i;
        EXPECT_EQ (list[i].towerIndex, tower) << i;
        EXPECT_EQ (list[i].harpIndex, harp) << i;
    };
    expectEntry (0, "INIT", "THE TOWER", 0, -1);
    expectEntry (39, "Night Autobahn", "THE TOWER", 39, -1);
    expectEntry (40, "Snow on Wire", "CUERDAS", -1, 1);
    expectEntry (148, "Sodium Light", "PULSO", -1, 109);

    const juce::StringArray harpGroups { "CUERDAS", "DEDOS", "SURCOS", "ADORNOS", "TIEMPO", "ARCO", "DOS MANOS", "CANON", "PULSO" };
    int inits = 0;
    int lastGroup = 0;
    for (size_t i = 0; i < list.size(); ++i)
    {
        const auto& e = list[i];
        EXPECT_TRUE (e.name.isNotEmpty()) << i;
        // Comparing the two conditions with != demands that exactly one index is negative; both
        // set or both missing fails.
        EXPECT_TRUE ((e.towerIndex < 0) != (e.harpIndex < 0)) << i;
        if (e.name == "INIT")
            ++inits;

        if (i < 40)
        {
            EXPECT_EQ (e.towerIndex, (int) i);
            EXPECT_EQ (e.name, towerPresets()[i].name);
        }
        else
        {
            // The harp part begins at entry 40 with preset 1, hence the offset of 39: entry 148 is
            // preset 109.
            EXPECT_EQ (e.harpIndex, (int) i - 39);
            EXPECT_EQ (e.name, harpPresets()[i - 39].name);
            // indexOf() gives -1 for a category that is not in the list, which is below lastGroup
            // and so fails the order check too.
            const int group = harpGroups.indexOf (e.category);
            EXPECT_GE (group, lastGroup) << "groups stand together, in order: " << e.name;
            lastGroup = group;
        }
    }
    // Two entries called INIT could not be told apart by name; the one in the list is the tower's.
    EXPECT_EQ (inits, 1);
    EXPECT_EQ (lastGroup, harpGroups.size() - 1);
}
