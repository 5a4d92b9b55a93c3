// Inputs that the fuzz targets found crashing or breaking an invariant, each kept as a case here
// once the fault was mended.

#include "content/HarpPresets.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
    juce::String bytes (std::initializer_list<unsigned char> b)
    {
        std::string s (b.begin(), b.end());
        return juce::String::fromUTF8 (s.data(), (int) s.size());
    }
}

// A truncated UTF-8 sequence at the end of a spec (or of a ":"-separated value) made the token
// scanner step past the terminator. Such text now reads as failed tokens, nothing more.
TEST (FuzzRegression, HarpSpecWithTruncatedUtf8)
{
    const juce::String cases[] = {
        bytes ({ 0xdb }),
        bytes ({ 'o', '=', '2', ' ', 0xf0 }),
        bytes ({ 'a', 'r', 'c', '=', '2', ':', 0xe2 }),
        bytes ({ 'h', 'a', 'n', 'd', 's', '=', 0xc3 }),
        bytes ({ 'N', '=', 'm', 'b', 0xdf }),
    };
    for (const auto& spec : cases)
    {
        HarpPreset preset ("T", "");
        juce::StringArray failed;
        const int count = applyHarpSpec (preset, spec, &failed);
        EXPECT_EQ (count, failed.size());
        EXPECT_GE (count, 1);
        const auto& hs = harpSpecs();
        for (int i = 0; i < kHarpParamCount; ++i)
            EXPECT_TRUE (std::isfinite (preset.values[i]) && preset.values[i] >= hs[(size_t) i].min
                         && preset.values[i] <= hs[(size_t) i].max) << i;
    }

    // A valid token before the damaged end still applies.
    HarpPreset preset ("T", "");
    EXPECT_EQ (applyHarpSpec (preset, bytes ({ 'o', '=', '3', ' ', 0xf0 })), 1);
    EXPECT_EQ (preset.values[HarpIndex::octaves], 3.0f);
}

// Damaged UTF-8 inside a token went on into JUCE's substring, which also steps by lead bytes.
TEST (FuzzRegression, HarpSpecWithDamagedUtf8InsideTokens)
{
    const juce::String cases[] = {
        bytes ({ 0x0a, '-', 0xfe, '=' }),
        bytes ({ 'o', 0xfe, '=', '2' }),
        bytes ({ 'm', '=', 0xc3, 0x28, ' ', 'g', '=', '0', '.', '5' }),
        bytes ({ 0xed, 0xa0, 0x80, '=', 'x' }),
    };
    for (const auto& spec : cases)
    {
        HarpPreset preset ("T", "");
        juce::StringArray failed;
        EXPECT_EQ (applyHarpSpec (preset, spec, &failed), failed.size());
        EXPECT_GE (failed.size(), 1);
    }

    // The good token after a damaged one still applies.
    HarpPreset preset ("T", "");
    EXPECT_EQ (applyHarpSpec (preset, bytes ({ 'm', '=', 0xc3, 0x28, ' ', 'o', '=', '4' })), 1);
    EXPECT_EQ (preset.values[HarpIndex::octaves], 4.0f);
}
