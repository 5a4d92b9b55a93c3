// Harp preset spec text (key=value tokens and lane strings) applied to the defaults: every harp
// value stays finite and in its range, lanes stay in theirs, and the failed-token count agrees
// with the list of failed tokens.

#include "FuzzSupport.h"
#include "content/HarpPresets.h"

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    fuzz::setUp();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    if (size > 4096)
        return 0;

    const auto text = juce::String::fromUTF8 (reinterpret_cast<const char*> (data), (int) size);

    HarpPreset preset ("FUZZ", "");
    juce::StringArray failed;
    const int count = applyHarpSpec (preset, text, &failed);
    FUZZ_CHECK (count >= 0 && count == failed.size());

    const auto& hs = harpSpecs();
    for (int i = 0; i < kHarpParamCount; ++i)
    {
        const auto& s = hs[(size_t) i];
        FUZZ_CHECK (fuzz::finiteIn (preset.values[i], s.min, s.max));
    }
    fuzz::checkLanes (preset.lanes);

    // The same text as one lane string, for each lane.
    for (int lane = 0; lane < talv::morvatek::kLaneCount; ++lane)
    {
        HarpPreset one ("FUZZ", "");
        const bool ok = parseLaneString (lane, text, one.lanes, one.values);
        fuzz::checkLanes (one.lanes);
        if (ok)
        {
            FUZZ_CHECK (one.values[HarpIndex::laneLengthBase + lane] == (float) text.length());
            FUZZ_CHECK (text.length() >= 1 && text.length() <= talv::morvatek::kLaneSteps);
        }
    }
    return 0;
}
