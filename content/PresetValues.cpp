/*
 * Copies parameter values from the children of a state tree into plain float arrays. Maps built
 * once from the parameter tables turn an entry's id into an array index, and a value is checked
 * and clamped before it is written. Slots that no entry names keep their contents, so defaults
 * must be in place beforehand.
 */
#include "content/PresetValues.h"

#include <cmath>
#include <optional>
#include <unordered_map>

namespace
{
    std::optional<float> entryValue (const juce::ValueTree& entry, const ParamSpec& spec)
    {
        const auto v = entry.getProperty ("value");
        // Text without a leading number parses as 0 and is then clamped: "abc" in a range of 1 to
        // 10 gives 1.
        const double d = v.isString() ? v.toString().getDoubleValue() : (double) v;
        if (! std::isfinite (d))
            return std::nullopt;
        // Clamping as a double comes first, so that 1e300 ends at max instead of overflowing the
        // float.
        return (float) juce::jlimit ((double) spec.min, (double) spec.max, d);
    }

    // The index of each id in its table, with the prefix the file gives it, looked up once per
    // entry.
    using IdIndex = std::unordered_map<juce::String, int>;

    IdIndex indexOf (const std::vector<ParamSpec>& specs, const juce::String& prefix)
    {
        IdIndex index;
        for (size_t i = 0; i < specs.size(); ++i)
            index.emplace (prefix + specs[i].id, (int) i);
        return index;
    }

    // Calls use (index, value) for the table entry whose id the entry names; returns whether one
    // did.
    template <typename Use>
    bool matchEntry (const juce::ValueTree& entry, const juce::String& id, const IdIndex& index,
                     const std::vector<ParamSpec>& specs, Use&& use)
    {
        const auto found = index.find (id);
        if (found == index.end())
            return false;
        if (const auto value = entryValue (entry, specs[(size_t) found->second]))
            use (found->second, *value);
        // A known id counts as a match even when its value was not finite and the slot stayed
        // unchanged.
        return true;
    }

    bool isEntry (const juce::ValueTree& child)
    {
        return child.hasProperty ("id") && child.hasProperty ("value");
    }
}

void keepHarpValues (float* values, const float* current)
{
    for (const int i : keptHarpIndices)
        values[i] = current[i];
}

bool readStateEntries (const juce::ValueTree& root, float* tower, float* harp)
{
    static const auto towerIndex = indexOf (towerSpecs(), {});
    static const auto harpIndex = indexOf (harpSpecs(), kHarpIdPrefix);

    bool anyHarp = false;
    for (const auto& child : root)
    {
        if (! isEntry (child))
            continue;
        const auto id = child.getProperty ("id").toString();
        matchEntry (child, id, towerIndex, towerSpecs(), [tower] (int i, float v) { tower[i] = v; });
        // The call stands left of the || because short-circuiting would otherwise skip every harp
        // entry after the first match. With duplicate ids, the last finite value wins.
        anyHarp = matchEntry (child, id, harpIndex, harpSpecs(), [harp] (int i, float v) { harp[i] = v; }) || anyHarp;
    }
    return anyHarp;
}

void readPlainHarpEntries (const juce::ValueTree& root, float* harp)
{
    static const auto plainIndex = indexOf (harpSpecs(), {});

    for (const auto& child : root)
        if (isEntry (child))
            matchEntry (child, child.getProperty ("id").toString(), plainIndex, harpSpecs(),
                        [harp] (int i, float v) { harp[i] = v; });
}
