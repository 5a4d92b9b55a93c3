/*
 * Labels undo steps by comparing parameter values before and after, and joins a label with a time
 * into a step name that can be cut back to the label. Separate helpers give a tower parameter's
 * group word and filter name lists.
 */
#include "StepNames.h"

#include <chrono>
#include <cmath>

namespace
{
    constexpr juce::juce_wchar unitSeparator = 0x1f;
}

juce::String stepName (const juce::String& label)
{
    // Wall-clock time: equal labels made within the same millisecond give equal names.
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    const auto ms = (juce::int64) std::chrono::duration_cast<std::chrono::milliseconds> (now).count();
    return label + juce::String::charToString (unitSeparator) + juce::String (ms);
}

juce::String stepLabel (const juce::String& name)
{
    // Cuts at the first separator, so a label must not contain one; a name without any is all
    // label.
    const int sep = name.indexOfChar (unitSeparator);
    const auto label = sep >= 0 ? name.substring (0, sep) : name;
    return label.isEmpty() ? juce::String ("CHANGE") : label;
}

juce::String towerGroup (int i)
{
    // Four runs of 13 parameters share one layout: index 31 gives 15 % 13 = 2, so "CARDS". Offset
    // 7 has no group.
    if (i >= 16 && i <= 67)
    {
        switch ((i - 16) % 13)
        {
            case 0: case 3: case 4: case 5: case 6: return "RINGERS";
            case 2: case 8: case 9: case 10: case 11: return "CARDS";
            case 1: case 12: return "METHODS";
            default: return {};
        }
    }
    if (i >= 74 && i <= 81)
        return (i % 2 == 0) ? "METHODS" : juce::String();
    if (i >= 3 && i <= 6)
        return "BELLS";
    if (i >= 10 && i <= 13)
        return "ROPE";
    if (i == 68)
        return "METHODS";
    return {};
}

juce::StringArray keepListed (const juce::StringArray& items, const juce::StringArray& known)
{
    juce::StringArray kept;
    for (const auto& item : items)
        for (const auto& name : known)
            if (item == name)   // juce::String == compares code points exactly
            {
                // The break adds an item once even if the known names repeat it; duplicates within
                // the items stay.
                kept.add (item);
                break;
            }
    return kept;
}

std::vector<int> changedIndices (const float* before, const float* now, int count)
{
    std::vector<int> changed;
    // Negated because comparisons with NaN are false; two equal infinities also subtract to NaN
    // and count as changed.
    for (int i = 0; i < count; ++i)
        if (! (std::abs (now[i] - before[i]) <= 1.0e-6f))
            changed.push_back (i);
    return changed;
}

namespace
{
    // "NAME  old > new", "NAME + n MORE", or empty when nothing changed.
    juce::String labelOver (const float* before, const float* now, int count,
                            const std::vector<ParamSpec>& specs, const ValueText& text)
    {
        const auto changed = changedIndices (before, now, count);
        if (changed.empty())
            return {};

        const int first = changed.front();
        const auto& name = specs[(size_t) first].name;
        if (changed.size() == 1)
            return name + "  " + text (first, before[first]) + " > " + text (first, now[first]);
        // The lowest index gives the name: three changes read "+ 2 MORE".
        return name + " + " + juce::String ((int) changed.size() - 1) + " MORE";
    }
}

juce::String valuesStepLabel (const float* towerBefore, const float* towerNow,
                              const float* harpBefore, const float* harpNow,
                              const ValueText& towerText, const ValueText& harpText)
{
    // Any change yields non-empty text, so empty means the tower is unchanged. Harp changes made
    // along with tower ones are neither named nor counted.
    const auto tower = labelOver (towerBefore, towerNow, kTowerParamCount, towerSpecs(), towerText);
    if (tower.isNotEmpty())
        return tower;

    const auto harp = labelOver (harpBefore, harpNow, kHarpParamCount, harpSpecs(), harpText);
    if (harp.isNotEmpty())
        return "HARP " + harp;

    return "CHANGE";
}
