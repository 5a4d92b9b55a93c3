#include "content/PresetValues.h"

#include <cmath>
#include <optional>

namespace
{
    std::optional<float> entryValue (const juce::ValueTree& entry, const ParamSpec& spec)
    {
        const auto v = entry.getProperty ("value");
        const double d = v.isString() ? v.toString().getDoubleValue() : (double) v;
        if (! std::isfinite (d))
            return std::nullopt;
        return (float) juce::jlimit ((double) spec.min, (double) spec.max, d);
    }

    // Calls use (index, value) for every table entry whose id (with the prefix) equals the
    // entry's id; returns whether any did.
    template <typename Use>
    bool matchEntry (const juce::ValueTree& entry, const juce::String& id, const std::vector<ParamSpec>& specs,
                     const juce::String& prefix, Use&& use)
    {
        bool matched = false;
        for (size_t i = 0; i < specs.size(); ++i)
        {
            if (id != prefix + specs[i].id)
                continue;
            matched = true;
            if (const auto value = entryValue (entry, specs[i]))
                use ((int) i, *value);
        }
        return matched;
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
    bool anyHarp = false;
    for (const auto& child : root)
    {
        if (! isEntry (child))
            continue;
        const auto id = child.getProperty ("id").toString();
        matchEntry (child, id, towerSpecs(), {}, [tower] (int i, float v) { tower[i] = v; });
        if (id.startsWith (kHarpIdPrefix))
            anyHarp = matchEntry (child, id, harpSpecs(), kHarpIdPrefix, [harp] (int i, float v) { harp[i] = v; })
                      || anyHarp;
    }
    return anyHarp;
}

void readPlainHarpEntries (const juce::ValueTree& root, float* harp)
{
    for (const auto& child : root)
        if (isEntry (child))
            matchEntry (child, child.getProperty ("id").toString(), harpSpecs(), {},
                        [harp] (int i, float v) { harp[i] = v; });
}
