#include "views/HarpModules.h"

#include <gtest/gtest.h>

#include <set>

using namespace talv::morvatek::ui;

namespace
{
    struct HitCase
    {
        int subPage;
        int x, y;
        const char* module;   // "" none
    };

    const HitCase hitCases[] = {
        { 0, 700, 100, "THE HAND" },
        { 0, 100, 400, "" },           // LANES: the lanes view is no module
        { 1, 100, 400, "TIME" },
        { 1, 331, 400, "" },           // the gap between TIME and KEY
        { 1, 332, 340, "KEY" },        // top left corner is inside
        { 1, 552, 400, "" },           // KEY's right edge is outside
        { 1, 975, 553, "ARC" },
        { 1, 975, 554, "" },           // ARC's bottom edge is outside
        { 2, 100, 400, "TWO HANDS" },
        { 2, 751, 400, "CANON" },
        { 2, 760, 400, "OPEN" },
        { 3, 500, 400, "MIDI" },
        { 3, 976, 200, "" },
        { 9, 500, 400, "MIDI" },       // sub-pages clamp
        { -3, 500, 400, "" },
        { 2, 300, 100, "" },           // over the strings
    };

    juce::String nameAt (int subPage, int x, int y)
    {
        const auto modules = harpModules (subPage, harpAreas());
        const int i = harpModuleAt (modules, { x, y });
        return i >= 0 ? modules[(size_t) i].name : juce::String();
    }
}

TEST (HarpModules, ARightClickFindsTheModuleOfTheShownSubPage)
{
    for (const auto& c : hitCases)
        EXPECT_EQ (nameAt (c.subPage, c.x, c.y), juce::String (c.module))
            << "sub-page " << c.subPage << " at " << c.x << ", " << c.y;

    EXPECT_FALSE (harpPageTakesPoint (500, 57));
    EXPECT_TRUE (harpPageTakesPoint (500, 58));
}

TEST (HarpModules, SwitchAndResetChangeOnlyTheModulesOwnSettings)
{
    const auto a = harpAreas();
    const auto hand = harpModules (0, a).front();
    const auto arc = harpModules (1, a).back();
    const auto canon = harpModules (2, a)[2];
    ASSERT_EQ (arc.name, "ARC");
    ASSERT_EQ (canon.name, "CANON");

    // Menus: THE HAND, OPEN, TIME, KEY and MIDI have no switch.
    for (int page = 0; page < 4; ++page)
        for (const auto& m : harpModules (page, a))
        {
            const bool hasSwitch = m.name == "ARC" || m.name == "TWO HANDS" || m.name == "CANON";
            EXPECT_EQ (m.onIndex >= 0, hasSwitch) << m.name;
            EXPECT_EQ (harpModuleMenu (m, 0.0f).size(), hasSwitch ? 2u : 1u) << m.name;
        }

    const auto arcMenu = harpModuleMenu (arc, 1.0f);
    EXPECT_EQ (arcMenu[0].id, 1);
    EXPECT_EQ (arcMenu[0].text, "TURN OFF  (every setting stays)");
    EXPECT_EQ (harpModuleMenu (arc, 0.5f)[0].text, "TURN ON");
    EXPECT_EQ (arcMenu[1].id, 2);
    EXPECT_EQ (arcMenu[1].text, "RESET ARC  (one undo step)");

    std::array<float, kHarpParamCount> defaults {};
    harpDefaults (defaults.data());

    // Every setting away from its default.
    std::array<float, kHarpParamCount> moved {};
    for (int i = 0; i < kHarpParamCount; ++i)
        moved[(size_t) i] = defaults[(size_t) i] + 1.0f;

    // Switching ARC off touches ARC alone.
    auto off = harpModuleChange (arc, 1, 1.0f, moved);
    ASSERT_TRUE (off.acts);
    for (int i = 0; i < kHarpParamCount; ++i)
        EXPECT_EQ (off.values[(size_t) i], i == HarpIndex::arcOn ? 0.0f : moved[(size_t) i]) << i;
    EXPECT_EQ (off.stepLabel, "ARC  OFF");
    EXPECT_EQ (off.status, "ARC  OFF  |  EVERY SETTING KEPT");

    auto on = harpModuleChange (canon, 1, 0.0f, moved);
    EXPECT_EQ (on.values[HarpIndex::canonOn], 1.0f);
    EXPECT_EQ (on.stepLabel, "CANON  ON");
    EXPECT_EQ (on.status, "CANON  ON");

    // RESET of THE HAND returns its ten settings and leaves HOLD (and everything else).
    auto reset = harpModuleChange (hand, 2, 0.0f, moved);
    ASSERT_TRUE (reset.acts);
    const std::set<int> handParams { 0, 1, 2, 3, 4, 5, 7, 8, 9, 10 };
    for (int i = 0; i < kHarpParamCount; ++i)
        EXPECT_EQ (reset.values[(size_t) i], handParams.count (i) ? defaults[(size_t) i] : moved[(size_t) i]) << i;
    EXPECT_EQ (reset.stepLabel, "RESET  THE HAND");
    EXPECT_EQ (reset.status, "RESET  |  THE HAND  |  UNDO TAKES IT BACK");

    // RESET of CANON takes its switch back too.
    auto canonReset = harpModuleChange (canon, 2, 1.0f, moved);
    for (int i = 46; i <= 51; ++i)
        EXPECT_EQ (canonReset.values[(size_t) i], defaults[(size_t) i]) << i;
    EXPECT_EQ (canonReset.values[52], moved[52]);

    // A dismissed menu, or a switch item on a module without a switch, changes nothing.
    EXPECT_FALSE (harpModuleChange (arc, 0, 1.0f, moved).acts);
    EXPECT_FALSE (harpModuleChange (arc, 3, 1.0f, moved).acts);
    EXPECT_FALSE (harpModuleChange (hand, 1, 1.0f, moved).acts);
}
