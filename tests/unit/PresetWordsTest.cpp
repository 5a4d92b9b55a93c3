#include "content/HarpPresets.h"
#include "processor/ChoiceLists.h"

#include <gtest/gtest.h>

#include <iterator>
#include <vector>

namespace
{
    namespace H = HarpIndex;

    // One keyword list of a harp preset line: the token around the word ("%" stands for it), the
    // parameter the word sets, and the words in choice order.
    struct WordList
    {
        const char* token;
        int index;
        std::vector<const char*> words;
    };

    template <typename Words>
    std::vector<const char*> wordsOf (const Words& words)
    {
        return { std::begin (words), std::end (words) };
    }
}

// Every word of every list reads back as its own entry: a word that another word of its list
// shadows (the same text, or the same but for case where the earlier one wins) or a reader that
// looks in the wrong list sets another entry.
TEST (HarpPresetWords, EveryWordReadsBackAsItsOwnEntry)
{
    // A RATE is written as its name, but for one bar (a name with a space) as "bar".
    auto rateWords = wordsOf (HarpRateChoice::names);
    rateWords[HarpRateChoice::bar] = "bar";

    const std::vector<WordList> lists {
        { "m=%", H::mode, wordsOf (HarpModeChoice::words) },
        { "r=%", H::rate, rateWords },
        { "d=%", H::octDir, wordsOf (OctaveDirectionChoice::words) },
        { "ch=%", H::change, wordsOf (ChangeChoice::words) },
        { "rc=%", H::rubberCycle, wordsOf (RubberCycleChoice::words) },
        { "key=%", H::key, wordsOf (HarpKeyChoice::names) },
        { "sc=%", H::scale, wordsOf (HarpScaleChoice::words) },
        { "arc=%:swell:0.5", H::arcBars, wordsOf (ArcBarsChoice::words) },
        { "arc=4:%:0.5", H::arcShape, wordsOf (ArcShapeChoice::words) },
        { "hands=%:2:-1", H::handsSplit, wordsOf (HandsSplitChoice::words) },
        { "canon=%:0", H::canonDelay, wordsOf (CanonDelayChoice::words) },
        { "canon=1s:%", H::canonInterval, wordsOf (CanonIntervalChoice::words) },
        { "open=%:0.5", H::openSource, wordsOf (OpenSourceChoice::words) },
    };

    for (const auto& list : lists)
    {
        // The list has a word for every choice of its parameter.
        EXPECT_EQ ((int) list.words.size(), harpSpecs()[(size_t) list.index].choices.size()) << list.token;

        for (size_t i = 0; i < list.words.size(); ++i)
        {
            const auto spec = juce::String (list.token).replace ("%", list.words[i]);
            HarpPreset preset ("WORDS", "");
            EXPECT_EQ (applyHarpSpec (preset, spec), 0) << spec;
            EXPECT_EQ (preset.values[list.index], (float) i) << spec;
        }
    }
}

// A lane's letter keys that lane's steps and no other.
TEST (HarpPresetWords, EveryLaneLetterWritesItsOwnLane)
{
    // A step character each lane accepts, away from the lane's default.
    const char* const steps[LaneName::count] = { "b", "+", "4", "2", "3", "4", "t" };

    for (int lane = 0; lane < LaneName::count; ++lane)
    {
        const auto spec = juce::String::charToString ((juce::juce_wchar) LaneName::letters[lane]) + "=" + steps[lane];
        HarpPreset preset ("LANES", "");
        const talv::morvatek::Material before = preset.lanes;
        EXPECT_EQ (applyHarpSpec (preset, spec), 0) << spec;
        for (int other = 0; other < LaneName::count; ++other)
        {
            const bool changed = preset.lanes.lane[other][0] != before.lane[other][0];
            EXPECT_EQ (changed, other == lane) << spec << " lane " << LaneName::names[other];
        }
        EXPECT_EQ (preset.values[H::laneLengthBase + lane], 1.0f) << spec;
    }
}
