#include "editor/TalvOskaEditor.h"
#include "support/TempHome.h"
#include "../WindowPump.h"

#include <gtest/gtest.h>

// The tower panel and the harp panel in a real window: each runs its timer only while it shows
// (the harp page hides the tower panel, the tower page the harp panel), and a panel shown again
// draws the latest display block at once, exactly as a new panel drawing that block does. The
// blocks are written by hand while the panel is hidden; nothing plays. (The harp panel keeps a
// chord it saw for a while after it goes: each new block holds strings.)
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

    // Four bells, the first ringer ringing rounds.
    void ringRounds (TowerDisplay& d)
    {
        d.written = 1;
        d.bellCount = 4;
        for (int i = 0; i < 4; ++i)
            d.bell[i] = 60 + 4 * i;
        d.bellSource = 1;
        auto& ringer = d.ringers[0];
        ringer.on = 1;
        ringer.awake = 1;
        ringer.rowLength = 4;
        for (int row = 0; row < 6; ++row)
        {
            for (int p = 0; p < 4; ++p)
                ringer.rows[row][p] = (uint8_t) p;
            ringer.rowLengths[row] = 4;
        }
        ringer.rowCount = 6;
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
}

TEST (HiddenPanelsWindow, APanelTicksOnlyWhileItShowsAndShowsTheLatestBlockWhenItComesBack)
{
    TempHome home;
    TalvOskaProcessor processor;
    std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditorIfNeeded());
    auto* ours = dynamic_cast<TalvOskaEditor*> (editor.get());
    ASSERT_NE (ours, nullptr);

    ShownWindow window (*editor);
    ASSERT_TRUE (pumpUntil ([&editor] { return editor->isShowing(); }));
    settleWindow (window);

    auto& tower = ours->towerPanel;
    auto& harp = ours->harpPage->harpPanel;
    harp.clock = [] { return 1.0e6; };

    // The page changes as the editor's refresh sees INSTRUMENT; called here at once, so nothing
    // else runs between the change and the pictures.
    auto showHarp = [&] (bool shown)
    {
        auto* instrument = processor.towerParams[TowerIndex::instrument];
        instrument->setValueNotifyingHost (instrument->convertTo0to1 (shown ? 1.0f : 0.0f));
        ours->timerCallback();
        ASSERT_EQ (ours->harpPage->isVisible(), shown);
        ASSERT_EQ (tower.isVisible(), ! shown);
    };

    EXPECT_TRUE (tower.isTimerRunning());
    EXPECT_FALSE (harp.isTimerRunning()) << "the harp panel ticks behind the tower page";

    for (int round = 0; round < 2; ++round)
    {
        SCOPED_TRACE ("round " + juce::String (round));

        // The harp page: the tower panel sleeps; a new tower block comes meanwhile.
        showHarp (true);
        EXPECT_FALSE (tower.isTimerRunning()) << "the tower panel ticks behind the harp page";
        EXPECT_TRUE (harp.isTimerRunning());
        pump (100);
        {
            const juce::SpinLock::ScopedLockType lock (processor.tower.towerDisplayLock);
            processor.tower.towerDisplay = {};
            if (round == 0)
                ringRounds (processor.tower.towerDisplay);
        }

        // Back: the tower panel draws that block, as a new panel does.
        showHarp (false);
        EXPECT_TRUE (tower.isTimerRunning());
        EXPECT_FALSE (harp.isTimerRunning());
        {
            talv::oska::ui::TowerPanel fresh (processor);
            fresh.frameDrawnBehind = tower.frameDrawnBehind;
            fresh.setSize (tower.getWidth(), tower.getHeight());
            EXPECT_EQ (differing (picture (tower), picture (fresh)), 0) << "the tower panel came back with an old block";
        }

        // A new harp block while the tower page shows; then the harp page again.
        pump (100);
        {
            const juce::SpinLock::ScopedLockType lock (processor.harp.harpDisplayLock);
            processor.harp.harpDisplay = {};
            strings (processor.harp.harpDisplay, round == 0 ? 7 : 5, round == 0 ? 55 : 62);
        }
        showHarp (true);
        {
            talv::morvatek::ui::HarpPanel fresh (processor);
            fresh.frameDrawnBehind = harp.frameDrawnBehind;
            fresh.clock = harp.clock;
            fresh.setSize (harp.getWidth(), harp.getHeight());
            fresh.poll (harp.clock());
            EXPECT_EQ (differing (picture (harp), picture (fresh)), 0) << "the harp panel came back with an old block";
        }
        showHarp (false);
    }

    window.clearContentComponent();
    editor.reset();
    pump (20);
}
