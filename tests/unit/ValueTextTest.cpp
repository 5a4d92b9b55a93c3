// Every parameter reads back the texts it shows to the value it showed, the way a host turns a
// typed value into a parameter value: getText, then getValueForText. A plain number in the
// parameter's display unit reads the same ("45" on a percent parameter is 45 %).

#include "processor/TalvOskaProcessor.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
    struct Shown
    {
        float value;          // a value the text shows exactly
        juce::String plain;   // the same value as a bare number in the display unit ("" for none)
    };

    bool isPercent (const ParamSpec& s)
    {
        return s.kind == ParamKind::floating && s.unit != "BPM" && (s.min < 0.0f || s.max <= 2.0f);
    }

    // Values each parameter's text can show exactly: every step of a discrete parameter, and the
    // ends, the default and a few points between of a float, rounded to what its text shows.
    std::vector<Shown> shownValues (const ParamSpec& s)
    {
        std::vector<Shown> out;
        switch (s.kind)
        {
            case ParamKind::boolean:
            case ParamKind::momentary:
                return { { 0.0f, "0" }, { 1.0f, "1" } };
            case ParamKind::choice:
                for (int i = 0; i < s.choices.size(); ++i)
                    out.push_back ({ (float) i, {} });
                return out;
            case ParamKind::integer:
                for (int i = (int) s.min; i <= (int) s.max; ++i)
                    out.push_back ({ (float) i, juce::String (i) });
                return out;
            default:
                break;
        }

        for (const float f : { 0.0f, 1.0f, 0.13f, 0.5f, 0.77f, -1.0f })
        {
            float v = f < 0.0f ? s.defaultValue : s.min + f * (s.max - s.min);
            if (s.unit == "BPM")
            {
                v = std::round (v * 10.0f) / 10.0f;
                out.push_back ({ v, juce::String (v, 1) });
            }
            else if (isPercent (s))
            {
                const int pct = (int) std::round (v * 100.0f);
                out.push_back ({ (float) pct / 100.0f, juce::String (pct) });
            }
            else
            {
                v = std::round (v * 100.0f) / 100.0f;
                out.push_back ({ v, juce::String (v, 2) });
            }
        }
        return out;
    }
}

TEST (ValueText, EveryParameterReadsBackItsOwnTexts)
{
    TempHome home;
    TalvOskaProcessor p;
    p.stopTimer();

    for (int i = 0; i < kParamCount; ++i)
    {
        const bool tower = i < kTowerParamCount;
        auto* param = tower ? p.towerParams[i] : p.harpParams[i - kTowerParamCount];
        const auto& spec = tower ? towerSpecs()[(size_t) i] : harpSpecs()[(size_t) (i - kTowerParamCount)];
        const float step = spec.kind == ParamKind::floating ? 1.0e-4f : 0.0f;

        for (const auto& shown : shownValues (spec))
        {
            const auto text = param->getText (param->convertTo0to1 (shown.value), 1024);
            const float back = param->convertFrom0to1 (param->getValueForText (text));
            EXPECT_NEAR (back, shown.value, step) << spec.name << ": \"" << text << "\"";

            if (shown.plain.isNotEmpty())
            {
                const float bare = param->convertFrom0to1 (param->getValueForText (shown.plain));
                EXPECT_NEAR (bare, shown.value, step) << spec.name << ": \"" << shown.plain << "\"";
            }
        }
    }
}

// The faults a host showed: a typed "45%" read as 45 and clamped to the top, "ON" read as 0.
TEST (ValueText, TypedTextsThatWentWrong)
{
    TempHome home;
    TalvOskaProcessor p;
    p.stopTimer();
    auto read = [] (juce::RangedAudioParameter* param, const char* text)
    {
        return param->convertFrom0to1 (param->getValueForText (text));
    };

    EXPECT_NEAR (read (p.harpParams[HarpIndex::gate], "45%"), 0.45f, 1e-4f);
    EXPECT_NEAR (read (p.harpParams[HarpIndex::gate], " 45 % "), 0.45f, 1e-4f);
    EXPECT_EQ (read (p.harpParams[HarpIndex::doubleRate], "ON"), 1.0f);
    EXPECT_EQ (read (p.harpParams[HarpIndex::doubleRate], "off"), 0.0f);
    EXPECT_NEAR (read (p.towerParams[TowerIndex::tempo], "112.0 BPM"), 112.0f, 1e-3f);
    EXPECT_NEAR (read (p.harpParams[HarpIndex::rubber], "-35%"), -0.35f, 1e-4f);
    EXPECT_NEAR (read (p.harpParams[HarpIndex::rubber], "+35%"), 0.35f, 1e-4f);

    // Out of range is held at the ends; text without a number (or "nan") gives the default.
    EXPECT_NEAR (read (p.harpParams[HarpIndex::gate], "900%"), 2.0f, 1e-4f);
    EXPECT_NEAR (read (p.towerParams[TowerIndex::colour], "nan"), towerSpecs()[TowerIndex::colour].defaultValue, 1e-4f);
    EXPECT_NEAR (read (p.towerParams[TowerIndex::tempo], "fast"), 112.0f, 1e-3f);
}
