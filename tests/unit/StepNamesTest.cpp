/*
 * Checks the plain functions behind undo step names: a name carries a label plus a changing
 * suffix, and the label must come back without it. The rest covers the group text for a tower
 * index and the filtering of a list of names.
 */
#include "processor/StepNames.h"

#include <gtest/gtest.h>

#include <thread>

TEST (StepNames, LabelComesBackFromTheName)
{
    // The label is what stands before the first separator, so A, B and 123 joined by it give "A";
    // an empty label reads as CHANGE.
    const juce::String sep = juce::String::charToString (0x1f);
    struct Case { juce::String name; const char* label; };
    const Case cases[] = {
        { stepName ("PRESET  INIT"), "PRESET  INIT" },
        { stepName (""), "CHANGE" },
        { "PLAIN NAME", "PLAIN NAME" },
        { "", "CHANGE" },
        { "A" + sep + "B" + sep + "123", "A" },
        { sep + "123", "CHANGE" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (stepLabel (c.name), juce::String (c.label)) << c.name;

    const auto name = stepName ("KNOB");
    EXPECT_TRUE (name.startsWith ("KNOB" + sep));
    EXPECT_TRUE (name.fromFirstOccurrenceOf (sep, false, false).containsOnly ("0123456789"));
}

TEST (StepNames, NamesInDifferentMillisecondsDiffer)
{
    const auto a = stepName ("X");
    // Without the pause both names could be made in the same millisecond and come out equal.
    std::this_thread::sleep_for (std::chrono::milliseconds (3));
    const auto b = stepName ("X");
    EXPECT_NE (a, b);
    EXPECT_EQ (stepLabel (a), stepLabel (b));
}

TEST (StepNames, TowerGroups)
{
    struct Case { int index; const char* group; };
    // Neighbouring indices can differ in group (16 to 19), and an index without one, even -1,
    // gives empty text.
    const Case cases[] = {
        { -1, "" }, { 0, "" }, { 3, "BELLS" }, { 6, "BELLS" }, { 7, "" }, { 10, "ROPE" }, { 13, "ROPE" },
        { 14, "" }, { 16, "RINGERS" }, { 17, "METHODS" }, { 18, "CARDS" }, { 19, "RINGERS" },
        { 22, "RINGERS" }, { 23, "" }, { 24, "CARDS" }, { 27, "CARDS" }, { 28, "METHODS" },
        { 55, "RINGERS" }, { 62, "" }, { 67, "METHODS" }, { 68, "METHODS" }, { 69, "" },
        { 74, "METHODS" }, { 75, "" }, { 80, "METHODS" }, { 81, "" }, { 82, "" }, { 83, "" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (towerGroup (c.index), juce::String (c.group)) << c.index;
}

TEST (StepNames, KeepListed)
{
    // Duplicates in the first list survive; matching is case-sensitive, and an empty second list
    // keeps nothing.
    EXPECT_EQ (keepListed ({ "ROPE", "TOWN", "X", "ROPE" }, { "BELLS", "ROPE" }), juce::StringArray ({ "ROPE", "ROPE" }));
    EXPECT_TRUE (keepListed ({ "ROPE", "BELLS" }, {}).isEmpty());
    EXPECT_TRUE (keepListed ({ "rope" }, { "ROPE" }).isEmpty());
}
