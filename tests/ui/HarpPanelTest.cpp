#include "views/HarpPanel.h"
#include "views/HarpPanelText.h"
#include "support/HarpRig.h"
#include "ui/Pictures.h"

#include <functional>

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

// Each tick repaints only what it changed; what the panel then shows is what a whole paint of it
// shows, at 100 % and 175 %: strikes that glow and fade, a marker gliding to another string, new
// notes and keys, new words, more strings, the hand stopping, the glows ending and a hint. The
// frame is left to the page behind, as on the harp page. The renderer cuts a shape that runs past
// a repaint's edge a step short there (the neck through a repainted string differs by a level or
// two in the repaint's last column), so two levels per channel pass; anything left behind differs
// by far more.
TEST (HarpPanel, RepaintingOnlyWhatATickChangedShowsWhatAWholePaintShows)
{
    HarpRig rig;
    auto& processor = rig.h().processor;
    HarpPanel panel (processor);
    panel.frameDrawnBehind = true;
    panel.setSize (572, 244);
    double now = 1.0e6;
    panel.clock = [&now] { return now; };

    auto chord = [] (HarpDisplay& d, int count)
    {
        d.stringCount = count;
        for (int i = 0; i < count; ++i)
        {
            d.note[i] = 55 + 3 * i;
            d.inPlayedOctave[i] = (uint8_t) (i % 3 == 0 ? 1 : 0);
        }
    };

    struct Step
    {
        const char* what;
        double ms;
        std::function<void (HarpDisplay&)> change;
    };

    const Step steps[] = {
        { "six strings, the hand on the third", 0.0, [&] (HarpDisplay& d) { chord (d, 6); d.running = 1; d.current = 2; d.stepsPlayed = 3; } },
        { "the hand strikes the fourth", 25.0, [] (HarpDisplay& d) { ++d.hits[0][3]; d.current = 3; ++d.stepsPlayed; } },
        { "the glow fades, the marker glides", 25.0, [] (HarpDisplay&) {} },
        { "the canon and the left hand strike", 25.0, [] (HarpDisplay& d) { ++d.hits[2][0]; ++d.hits[1][5]; } },
        { "a new note on the fifth string", 25.0, [] (HarpDisplay& d) { d.note[4] = 71; d.stepsPlayed = 9; } },
        { "the counter passes 9", 25.0, [] (HarpDisplay& d) { d.stepsPlayed = 10; } },
        { "the chord is held", 25.0, [] (HarpDisplay& d) { d.holding = 1; ++d.stepsPlayed; } },
        { "the second string becomes a key", 25.0, [] (HarpDisplay& d) { d.inPlayedOctave[1] = 1; } },
        { "nine strings, the hand on the last", 25.0, [&] (HarpDisplay& d) { chord (d, 9); d.current = 8; ++d.hits[0][8]; } },
        { "the marker glides on", 25.0, [] (HarpDisplay&) {} },
        { "two strings, the marker gliding to the first", 25.0, [&] (HarpDisplay& d) { chord (d, 2); d.current = 0; } },
        { "three strings", 25.0, [&] (HarpDisplay& d) { chord (d, 3); } },
        { "the hand stops", 25.0, [] (HarpDisplay& d) { d.running = 0; } },
        { "the glows end", 1500.0, [] (HarpDisplay&) {} },
        { "the hand runs again on the first", 25.0, [] (HarpDisplay& d) { d.running = 1; d.current = 0; ++d.hits[0][0]; } },
        { "REST held", 25.0, [] (HarpDisplay& d) { d.resting = 1; } },
    };

    const float scales[] { 1.0f, 1.75f };
    juce::Image shown[2];
    for (const auto& step : steps)
    {
        SCOPED_TRACE (step.what);
        {
            const juce::SpinLock::ScopedLockType lock (processor.harp.harpDisplayLock);
            step.change (processor.harp.harpDisplay);
        }
        now += step.ms;
        const auto areas = panel.tick (now);

        for (int k = 0; k < 2; ++k)
        {
            SCOPED_TRACE (scales[k]);
            EXPECT_EQ (pictures::stalePixels (shown[k], panel, scales[k], areas, 2), 0);
        }
    }
}
