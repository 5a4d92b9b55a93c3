// Inputs that the fuzz targets found crashing or breaking an invariant, each kept as a case here
// once the fault was mended.

#include "content/HarpPresets.h"
#include "processor/TalvOskaProcessor.h"
#include "support/TempHome.h"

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
        const int count = applyHarpSpec (preset, spec, &failed);   // before reading the list
        EXPECT_EQ (count, failed.size());
        EXPECT_GE (failed.size(), 1);
    }

    // The good token after a damaged one still applies.
    HarpPreset preset ("T", "");
    EXPECT_EQ (applyHarpSpec (preset, bytes ({ 'm', '=', 0xc3, 0x28, ' ', 'o', '=', '4' })), 1);
    EXPECT_EQ (preset.values[HarpIndex::octaves], 4.0f);
}

namespace
{
    juce::MemoryBlock stateBlock (const juce::String& xml)
    {
        juce::MemoryBlock block;
        const auto n = (juce::uint32) xml.getNumBytesAsUTF8();
        block.append ("VC2!", 4);
        block.append (&n, 4);
        block.append (xml.toRawUTF8(), n);
        block.append ("", 1);
        return block;
    }

    float plainValue (juce::RangedAudioParameter* p) { return p->convertFrom0to1 (p->getValue()); }
}

// A stored state whose PARAM has no value set the parameter to 0 (the framework gives the default),
// one with a parameter missing saved a PARAM without a value, and a child of another type with a
// parameter's id reached the parameter unchecked.
TEST (FuzzRegression, StateWithIncompleteOrForeignParamChildren)
{
    TempHome home;
    TalvOskaProcessor p;
    const int lane6On = HarpIndex::laneOnBase + 6;
    p.harpParams[lane6On]->setValueNotifyingHost (0.0f);
    p.towerParams[TowerIndex::bells]->setValueNotifyingHost (p.towerParams[TowerIndex::bells]->convertTo0to1 (3.0f));

    p.setStateInformation (stateBlock ("<TALV_OSKA><PARAM id=\"harp_lane6On\"/><PARAM id=\"tempo\" value=\"90\"/>"
                                       "<FOO id=\"colour\" value=\"nan\"/><BAR id=\"swing\" value=\"7\"/></TALV_OSKA>").getData(), 200);
    EXPECT_EQ (plainValue (p.harpParams[lane6On]), harpSpecs()[(size_t) lane6On].defaultValue);
    EXPECT_EQ (plainValue (p.towerParams[TowerIndex::bells]), 3.0f);   // absent: kept
    EXPECT_NEAR (plainValue (p.towerParams[TowerIndex::tempo]), 90.0f, 0.01f);
    EXPECT_EQ (plainValue (p.towerParams[TowerIndex::colour]), towerSpecs()[TowerIndex::colour].defaultValue);
    EXPECT_LE (plainValue (p.towerParams[TowerIndex::swing]), towerSpecs()[TowerIndex::swing].max);

    // Saved, every parameter has its value, and the state restores the same into a fresh instance.
    juce::MemoryBlock first, second;
    p.getStateInformation (first);
    auto xml = juce::AudioProcessor::getXmlFromBinary (first.getData(), (int) first.getSize());
    ASSERT_NE (xml, nullptr);
    for (auto* c : xml->getChildWithTagNameIterator ("PARAM"))
        EXPECT_TRUE (c->hasAttribute ("value")) << c->getStringAttribute ("id");
    TalvOskaProcessor q;
    q.setStateInformation (first.getData(), (int) first.getSize());
    q.getStateInformation (second);
    EXPECT_EQ (first, second);
}
