#include "views/HarpPanel.h"
#include "views/HarpPanelText.h"
#include "support/HarpRig.h"

using talv::morvatek::ui::HarpPanel;

namespace
{
    int glowingSince (const HarpPanel& panel, int voice, double ms)
    {
        int n = 0;
        for (int i = 0; i < talv::morvatek::ui::kHarpMaxStrings; ++i)
            n += panel.remembered().glowStart[voice][i] == ms ? 1 : 0;
        return n;
    }
}

// The panel on a real processor: what the harp plays reaches its copy, a let-go chord stays on
// screen for 1500 ms, and a key let through on another channel clears it at once.
TEST (HarpPanel, FollowsThePlayedHarpKeepsALetGoChordAndDropsItForAPassedChannel)
{
    HarpRig rig;
    rig.set (HarpIndex::channelIn, 1.0f);
    HarpPanel panel (rig.h().processor);
    panel.setSize (572, 244);

    panel.poll (500.0);
    EXPECT_EQ (panel.display.stringCount, 0);

    for (int note : { 60, 64, 67 })
        rig.key (0, note);
    rig.run (24000);
    panel.poll (1000.0);
    const int strings = panel.display.stringCount;
    ASSERT_GE (strings, 3);

    // The hand strikes on: its strings glow from the poll that sees the strikes.
    rig.run (24000);
    panel.poll (2000.0);
    EXPECT_GE (glowingSince (panel, 0, 2000.0), 1);
    EXPECT_EQ (panel.display.stringCount, strings);

    // Let go: the chord stays for 1500 ms after it was last seen, then the empty panel shows.
    for (int note : { 60, 64, 67 })
        rig.release (rig.h().position, note);
    rig.run (2400);
    panel.poll (2100.0);
    EXPECT_EQ (panel.display.stringCount, strings);
    panel.poll (3400.0);
    EXPECT_EQ (panel.display.stringCount, strings);
    panel.poll (3600.0);
    EXPECT_EQ (panel.display.stringCount, 0);

    // Again, then a key on channel 2: the strings go at the next poll and the hint says why.
    for (int note : { 62, 65 })
        rig.key (rig.h().position, note);
    rig.run (12000);
    panel.poll (4000.0);
    ASSERT_GT (panel.display.stringCount, 0);
    for (int note : { 62, 65 })
        rig.release (rig.h().position, note);
    rig.key (rig.h().position, 72, 100, 2);
    rig.run (2400);
    panel.poll (4100.0);
    EXPECT_EQ (panel.display.stringCount, 0);

    std::array<float, kHarpParamCount> harp {};
    for (int i = 0; i < kHarpParamCount; ++i)
        harp[(size_t) i] = rig.h().processor.harpRaw[i]->load();
    EXPECT_EQ (talv::morvatek::ui::harpHint (panel.display, talv::morvatek::ui::instrumentHarp, harp, rig.h().processor.held.lanes),
               "CHANNEL 2 LET THROUGH: CHANNEL IN IS 1");
}
