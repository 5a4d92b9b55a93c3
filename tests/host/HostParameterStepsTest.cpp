// What a host learns of each parameter's steps through VST3 (JUCE's hosting reads a parameter's
// step count from its VST3 parameter information): whole numbers, switches and choices move in
// steps, so a host offers and stores only values the parameter can hold, and every step's text
// reads back to that step.

#include "LoadedPlugin.h"

#include <map>

namespace
{
    using HostSteps = LoadedPlugin;

    constexpr int continuous = -1;

    bool isOurs (juce::AudioProcessorParameter& p)
    {
        const auto name = p.getName (100);
        return ! (name.startsWith ("MIDI CC") || name == "Bypass" || name == "Program" || name.isEmpty());
    }

    bool isBareWholeNumber (const juce::String& text)
    {
        const auto digits = text.trimCharactersAtStart ("-");
        return digits.isNotEmpty() && digits.containsOnly ("0123456789");
    }
}

TEST_F (HostSteps, WholeNumbersSwitchesAndChoicesReportTheirSteps)
{
    auto instance = createInstance();
    ASSERT_NE (instance, nullptr);

    // Two parameters may share a name (HARP GATE is a level and a lane switch).
    std::multimap<juce::String, juce::AudioProcessorParameter*> byName;
    for (auto* p : instance->getParameters())
        if (isOurs (*p))
            byName.emplace (p->getName (100), p);
    ASSERT_EQ (byName.size(), 152u);

    // Steps as the host sees them: whole numbers of each range, switches, choices, and the
    // parameters that stay continuous (level-like values and the momentary keys).
    struct Case { const char* name; int steps; };
    const Case cases[] = {
        { "BELLS", 6 },             { "LOW", 49 },                { "OCTAVE A", 7 },        { "SHIFT D", 8 },
        { "VELOCITY B", 127 },      { "ROTATE C", 32 },           { "PULSES A", 32 },       { "HARP OCTAVES", 4 },
        { "HARP LEFT OCTAVE", 5 },  { "HARP FREEZE LENGTH", 8 },  { "HARP CHANNEL IN", 17 }, { "HARP HIGHEST KEY", 128 },
        { "INSTRUMENT", 3 },        { "HARP MODE", 13 },          { "RE-KEY D", 2 },        { "HARP CLOCK OUT", 2 },
        { "TEMPO", continuous },    { "COLOUR", continuous },     { "HARP SWING", continuous }, { "HARP FREEZE", continuous },
    };
    for (const auto& c : cases)
    {
        ASSERT_EQ (byName.count (c.name), 1u) << c.name;
        auto it = byName.find (c.name);
        auto& p = *it->second;
        if (c.steps == continuous)
        {
            EXPECT_FALSE (p.isDiscrete()) << c.name;
            EXPECT_EQ (p.getNumSteps(), juce::AudioProcessor::getDefaultNumParameterSteps()) << c.name;
        }
        else
        {
            EXPECT_TRUE (p.isDiscrete()) << c.name;
            EXPECT_EQ (p.getNumSteps(), c.steps) << c.name;
        }
    }

    for (const auto& [name, param] : byName)
    {
        auto& p = *param;
        if (! p.isDiscrete())
        {
            // A parameter that shows bare whole numbers holds only those: it must not be
            // reported continuous.
            for (const float v : { 0.0f, 0.37f, 1.0f })
                EXPECT_FALSE (isBareWholeNumber (p.getText (v, 100))) << name << " at " << v << " shows " << p.getText (v, 100);
            continue;
        }

        // Every step: its own text, read back to the same step.
        const int n = p.getNumSteps();
        ASSERT_GE (n, 2) << name;
        ASSERT_LE (n, 128) << name;
        juce::StringArray texts;
        for (int k = 0; k < n; ++k)
        {
            const float v = (float) k / (float) (n - 1);
            const auto text = p.getText (v, 100);
            EXPECT_FALSE (texts.contains (text)) << name << " shows " << text << " twice";
            texts.add (text);
            EXPECT_NEAR (p.getValueForText (text), v, 1.0e-6) << name << " reads " << text;
        }
    }
}
