#include "EditorInWindow.h"
#include "support/RoundsDisplay.h"

#include <gtest/gtest.h>

// The tower panel and the harp panel in a real window. Each runs its timer only while it shows
// (the harp page hides the tower panel, the tower page the harp panel), and a panel shown again
// draws the latest display block at once, exactly as a new panel drawing that block does. At rest
// (a second in which nothing on it changed) a panel's timer stops too, and the editor's refresh
// looks again: a new block wakes it. The blocks are written by hand; nothing plays. (The harp
// panel keeps a chord it saw for a while after it goes: each new block holds strings.)
namespace
{
    juce::Image picture (juce::Component& panel)
    {
        return panel.createComponentSnapshot (panel.getLocalBounds(), true, 1.0f);
    }

    // Pixels whose channels differ by more than two levels.
    int differing (const juce::Image& a, const juce::Image& b)
    {
        if (a.getBounds() != b.getBounds())
            return -1;
        int n = 0;
        for (int y = 0; y < a.getHeight(); ++y)
            for (int x = 0; x < a.getWidth(); ++x)
            {
                const auto p = a.getPixelAt (x, y), q = b.getPixelAt (x, y);
                n += std::abs (p.getRed() - q.getRed()) > 2 || std::abs (p.getGreen() - q.getGreen()) > 2
                     || std::abs (p.getBlue() - q.getBlue()) > 2 || std::abs (p.getAlpha() - q.getAlpha()) > 2 ? 1 : 0;
            }
        return n;
    }

    // `count` strings from `lowest` up, every third in the played octave.
    void strings (HarpDisplay& d, int count, int lowest)
    {
        d.stringCount = count;
        for (int i = 0; i < count; ++i)
        {
            d.note[i] = lowest + 3 * i;
            d.inPlayedOctave[i] = (uint8_t) (i % 3 == 0 ? 1 : 0);
        }
    }

    struct PanelsWindow : EditorInWindow
    {
        talv::oska::ui::TowerPanel& tower = ours.towerPanel;
        talv::morvatek::ui::HarpPanel& harp = ours.harpPage->harpPanel;

        PanelsWindow()
        {
            harp.clock = [] { return 1.0e6; };
            settleWindow (window);
        }

        // The page changes as the editor's refresh sees INSTRUMENT; called here at once, so
        // nothing else runs between the change and what the test looks at.
        void showHarp (bool shown)
        {
            auto* instrument = processor.towerParams[TowerIndex::instrument];
            instrument->setValueNotifyingHost (instrument->convertTo0to1 (shown ? 1.0f : 0.0f));
            ours.timerCallback();
            ASSERT_EQ (ours.harpPage->isVisible(), shown);
            ASSERT_EQ (tower.isVisible(), ! shown);
        }

        void writeTower (int rows)
        {
            const juce::SpinLock::ScopedLockType lock (processor.tower.towerDisplayLock);
            processor.tower.towerDisplay = rows > 0 ? roundsOnFourBells (rows, 4) : TowerDisplay {};
        }

        void writeHarp (int count, int lowest)
        {
            const juce::SpinLock::ScopedLockType lock (processor.harp.harpDisplayLock);
            processor.harp.harpDisplay = {};
            strings (processor.harp.harpDisplay, count, lowest);
        }

        // How many pixels of each panel differ from a new panel drawing the latest block.
        int towerDiffersFromANewOne()
        {
            talv::oska::ui::TowerPanel fresh (processor);
            fresh.frameDrawnBehind = tower.frameDrawnBehind;
            fresh.setSize (tower.getWidth(), tower.getHeight());
            return differing (picture (tower), picture (fresh));
        }

        int harpDiffersFromANewOne()
        {
            talv::morvatek::ui::HarpPanel fresh (processor);
            fresh.frameDrawnBehind = harp.frameDrawnBehind;
            fresh.clock = harp.clock;
            fresh.setSize (harp.getWidth(), harp.getHeight());
            fresh.poll (harp.clock());
            return differing (picture (harp), picture (fresh));
        }
    };
}

TEST_F (PanelsWindow, APanelTicksOnlyWhileItShowsAndShowsTheLatestBlockWhenItComesBack)
{
    EXPECT_FALSE (harp.isTimerRunning()) << "the harp panel ticks behind the tower page";

    for (int round = 0; round < 2; ++round)
    {
        SCOPED_TRACE ("round " + juce::String (round));

        // The harp page: the tower panel sleeps; a new tower block comes meanwhile.
        showHarp (true);
        EXPECT_FALSE (tower.isTimerRunning()) << "the tower panel ticks behind the harp page";
        EXPECT_TRUE (harp.isTimerRunning());
        pump (100);
        writeTower (round == 0 ? 6 : 0);

        // Back: the tower panel draws that block, as a new panel does.
        showHarp (false);
        EXPECT_TRUE (tower.isTimerRunning());
        EXPECT_FALSE (harp.isTimerRunning());
        EXPECT_EQ (towerDiffersFromANewOne(), 0) << "the tower panel came back with an old block";

        // A new harp block while the tower page shows; then the harp page again.
        pump (100);
        writeHarp (round == 0 ? 7 : 5, round == 0 ? 55 : 62);
        showHarp (true);
        EXPECT_EQ (harpDiffersFromANewOne(), 0) << "the harp panel came back with an old block";
        showHarp (false);
    }
}

TEST_F (PanelsWindow, APanelAtRestSleepsUntilTheEditorsRefreshSeesANewBlock)
{
    struct Case
    {
        const char* page;
        bool harpPage;
    };
    for (const auto& c : { Case { "tower", false }, Case { "harp", true } })
    {
        SCOPED_TRACE (c.page);
        showHarp (c.harpPage);
        auto running = [this, &c] { return c.harpPage ? harp.isTimerRunning() : tower.isTimerRunning(); };
        auto differs = [this, &c] { return c.harpPage ? harpDiffersFromANewOne() : towerDiffersFromANewOne(); };

        for (int round = 0; round < 2; ++round)
        {
            SCOPED_TRACE ("round " + juce::String (round));
            EXPECT_TRUE (pumpUntil ([&running] { return ! running(); }, 3000)) << "the panel never rests";

            // A new block, and the editor's refresh: the panel wakes and draws it.
            if (c.harpPage)
                writeHarp (round == 0 ? 6 : 4, round == 0 ? 50 : 58);
            else
                writeTower (round == 0 ? 3 : 5);
            ours.timerCallback();
            EXPECT_TRUE (running()) << "a new block did not wake the panel";
            EXPECT_EQ (differs(), 0);
        }
    }
}

// The editor's own refresh rests too: after a second with nothing moving and the mouse away its
// timer stops, and the processor's timer looks instead. A parameter moved by the host shows
// within its 100 ms and wakes the refresh; so does a new block, and so does the mouse coming.
TEST_F (PanelsWindow, TheEditorsRefreshRestsUntilSomethingMovesOrTheMouseComes)
{
    auto rests = [this] { return pumpUntil ([this] { return ! ours.isTimerRunning(); }, 3000); };
    auto wakes = [this] { return pumpUntil ([this] { return ours.isTimerRunning(); }, 400); };

    // A ringer switched off by the host: its strip dims.
    ASSERT_TRUE (rests()) << "the refresh never rests";
    auto* on = processor.towerParams[TowerIndex::ringer (1, TowerIndex::rOn)];
    const float shownBefore = ours.strips[1].methodBox.getAlpha();
    on->setValueNotifyingHost (on->getValue() > 0.5f ? 0.0f : 1.0f);
    EXPECT_TRUE (wakes()) << "a parameter did not wake the refresh";
    EXPECT_NE (ours.strips[1].methodBox.getAlpha(), shownBefore) << "the strip did not follow its ON";

    // A new display block.
    ASSERT_TRUE (rests());
    writeTower (4);
    EXPECT_TRUE (wakes()) << "a new block did not wake the refresh";

    // The mouse over the editor wakes it at once and keeps it awake.
    ASSERT_TRUE (rests());
    ASSERT_TRUE (sendMouse (window, ours.undoKey, ours.undoKey.getLocalBounds().getCentre().toFloat(), {}));
    EXPECT_TRUE (ours.isTimerRunning());
    pump (1500);
    EXPECT_TRUE (ours.isTimerRunning()) << "rested under the mouse";
    ASSERT_TRUE (sendMouse (window, *editor, { -50.0f, -50.0f }, {}));
    EXPECT_TRUE (rests());
}
