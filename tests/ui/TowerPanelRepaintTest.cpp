#include "ui/Pictures.h"
#include "editor/look/Skin.h"
#include "processor/TalvOskaProcessor.h"
#include "support/EngineHarness.h"
#include "support/TempHome.h"
#include "views/TowerPanel.h"
#include "views/TowerPanelChanges.h"
#include "views/TowerPanelText.h"

#include <gtest/gtest.h>

// The tower panel repaints only the parts whose drawing changed and keeps the bells' lines as a
// picture. Both are checked against a real tower ringing: after each tick's worth of audio, every
// pixel that differs from the panel's last paint lies inside the areas the change repaints (a
// part left alone would otherwise go stale on screen), and the panel that kept its picture (and
// moved it up with the rows) draws what a new panel draws from the same block.

using namespace talv::oska::ui;

namespace
{
    struct RingingTower : ::testing::Test
    {
        TempHome home;
        EngineHarness h { 48000.0, 512 };

        RingingTower()
        {
            h.processor.stopTimer();
            h.setTower (TowerIndex::instrument, 0);
            h.playHead.bpm = 400.0;
            h.playHead.playing = true;
            talv::oska::setCurrentSkin (0);
        }

        ~RingingTower() override { talv::oska::setCurrentSkin (1); }

        TowerDisplay block() const
        {
            const juce::SpinLock::ScopedLockType lock (h.processor.tower.towerDisplayLock);
            return h.processor.tower.towerDisplay;
        }

        // A panel off screen draws the latest block.
        static juce::Image paint (TowerPanel& panel)
        {
            return panel.createComponentSnapshot (panel.getLocalBounds(), true, 1.0f);
        }
    };
}

TEST_F (RingingTower, ChangedPixelsLieInTheRepaintedAreasAndTheKeptLinesAreNeverStale)
{
    TowerPanel kept (h.processor);
    kept.stopTimer();
    kept.setSize (572, 300);

    h.run (20 * 48000);   // twenty seconds of ringing: the rows fill the panel
    auto before = block();
    auto shown = paint (kept);
    ASSERT_GT (shownBellCount (before), 0);

    int rowChanges = 0, smallChanges = 0;
    for (int tick = 0; tick < 60; ++tick)
    {
        h.run (1600);   // 33 ms
        const auto after = block();
        const auto areas = towerPanelChanges ({ before, 0, false }, { after, 0, false }, 572, 300);
        if (after.callsTaken != before.callsTaken)
            continue;   // the call flash is timed by the clock, not by the block

        const auto now = paint (kept);
        TowerPanel fresh (h.processor);
        fresh.stopTimer();
        fresh.setSize (572, 300);
        const auto drawnAnew = paint (fresh);

        int stale = 0;
        for (int y = 0; y < 300; ++y)
            for (int x = 0; x < 572; ++x)
                if (now.getPixelAt (x, y) != shown.getPixelAt (x, y) && ! areas.containsPoint ({ x, y }))
                    ++stale;
        EXPECT_EQ (stale, 0) << "tick " << tick;
        // A picture moved up by whole pixels may round a blend one level apart from the same lines
        // stroked where they are now.
        EXPECT_EQ (pictures::differingPixels (now, drawnAnew, 2), 0) << "tick " << tick;

        if (rowLinesKey (before.ringers[0], towerRowsLayout (300, before.ringers[0].rowCount))
            != rowLinesKey (after.ringers[0], towerRowsLayout (300, after.ringers[0].rowCount)))
            ++rowChanges;
        else if (! areas.isEmpty() && areas.getBounds().getHeight() < 300)
            ++smallChanges;

        before = after;
        shown = now;
    }
    // Both kinds of tick were seen: a new row, and a strike that moved only bells and the marker.
    EXPECT_GT (rowChanges, 3);
    EXPECT_GT (smallChanges, 3);
}
