#include "editor/look/Drawing.h"
#include "editor/look/Skin.h"
#include "processor/TalvOskaProcessor.h"
#include "support/TempHome.h"
#include "views/TowerPanel.h"
#include "views/TowerPanelGeometry.h"

#include <gtest/gtest.h>

// The tower panel drawn from a block written by hand into the processor, at its design size
// 572 x 300: what each ringer tab shows, the hint, the flash after a call, and a block whose
// counts run past its arrays.

using namespace talv::oska::ui;

namespace
{
    struct TowerPanelPaint : ::testing::Test
    {
        TempHome home;
        TalvOskaProcessor processor;
        TowerPanel panel { processor };

        TowerPanelPaint()
        {
            processor.stopTimer();
            panel.stopTimer();
            panel.setSize (572, 300);
            talv::oska::setCurrentSkin (0);
        }

        ~TowerPanelPaint() override { talv::oska::setCurrentSkin (1); }

        TowerDisplay& block() { return processor.tower.towerDisplay; }

        juce::Image paint() { return panel.createComponentSnapshot (panel.getLocalBounds(), true, 1.0f); }

        void click (juce::Point<int> at)
        {
            const auto now = juce::Time::getCurrentTime();
            panel.mouseDown (juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), at.toFloat(), {}, 0.0f, 0.0f,
                                               0.0f, 0.0f, 0.0f, &panel, &panel, now, at.toFloat(), now, 1, false));
        }

        static int distance (juce::Colour a, juce::Colour b)
        {
            return std::abs (a.getRed() - b.getRed()) + std::abs (a.getGreen() - b.getGreen()) + std::abs (a.getBlue() - b.getBlue());
        }

        // Pixels near a colour inside a box.
        static int pixelsNear (const juce::Image& image, juce::Rectangle<float> box, juce::Colour colour)
        {
            int n = 0;
            for (int y = (int) box.getY(); y < (int) box.getBottom(); ++y)
                for (int x = (int) box.getX(); x < (int) box.getRight(); ++x)
                    n += distance (image.getPixelAt (x, y), colour) < 30 ? 1 : 0;
            return n;
        }

        static juce::Colour accent() { return talv::oska::currentPalette()[talv::oska::Colours::accent]; }

        // Four bells; ringer r rings `rows` rows of rounds with the treble at place `treblePlace`.
        void ring (int r, int rows, int treblePlace)
        {
            auto& d = block();
            d.written = 1;
            d.bellCount = 4;
            for (int i = 0; i < 4; ++i)
                d.bell[i] = 60 + 4 * i;
            d.bellSource = 1;
            auto& ringer = d.ringers[r];
            ringer.on = 1;
            ringer.awake = 1;
            ringer.rowLength = 4;
            for (int row = 0; row < rows; ++row)
            {
                int bell = 1;
                for (int p = 0; p < 4; ++p)
                    ringer.rows[row][p] = (uint8_t) (p == treblePlace ? 0 : bell++);
                ringer.rowLengths[row] = 4;
            }
            ringer.rowCount = rows;
        }

        // The treble's line halfway down the rows of a ringer whose treble stays at a place.
        juce::Point<float> trebleAt (int place, int rows) const
        {
            const auto layout = towerRowsLayout (300, rows);
            return { 16.0f + ((float) place + 0.5f) * bellSpacing (572, 4), layout.rowCentre (layout.visible / 2) };
        }
    };
}

TEST_F (TowerPanelPaint, TabsShowEachRingersOwnRows)
{
    ring (0, 10, 0);
    ring (1, 10, 3);

    auto image = paint();
    EXPECT_LT (distance (image.getPixelAt ((int) trebleAt (0, 10).x, (int) trebleAt (0, 10).y), accent()), 30);
    EXPECT_GT (distance (image.getPixelAt ((int) trebleAt (3, 10).x, (int) trebleAt (3, 10).y), accent()), 60);

    // Tab B; a press just below the tabs or right of tab A's box selects nothing.
    click ({ 572 - 88, 10 });
    click ({ 572 - 100, 28 });
    image = paint();
    EXPECT_LT (distance (image.getPixelAt ((int) trebleAt (0, 10).x, (int) trebleAt (0, 10).y), accent()), 30);

    click (ringerTabBox (572, 1).getCentre());
    image = paint();
    EXPECT_LT (distance (image.getPixelAt ((int) trebleAt (3, 10).x, (int) trebleAt (3, 10).y), accent()), 30);
    EXPECT_GT (distance (image.getPixelAt ((int) trebleAt (0, 10).x, (int) trebleAt (0, 10).y), accent()), 60);
}

TEST_F (TowerPanelPaint, NoBellsShowTheHintAndNoRows)
{
    ring (0, 10, 0);
    block().bellCount = 0;
    const auto image = paint();
    const auto label = talv::oska::contrastColour (talv::oska::currentPalette()[talv::oska::Colours::dimText],
                                                   talv::oska::currentPalette()[talv::oska::Colours::panel], 5.0f);
    EXPECT_GT (pixelsNear (image, towerHintBox (572, 300), label), 50);
    // Neither the treble's line nor the place marker.
    EXPECT_EQ (pixelsNear (image, { 16.0f, 76.0f, 540.0f, 140.0f }, accent()), 0);
}

TEST_F (TowerPanelPaint, SecondLineFlashesAfterACallAndWhileOneWaits)
{
    ring (0, 10, 0);
    const auto second = towerSecondLineBox (572, 300);

    // The first paint sees no change of the count: the label colour.
    EXPECT_EQ (pixelsNear (paint(), second, accent()), 0);

    block().callsTaken = 1;
    EXPECT_GT (pixelsNear (paint(), second, accent()), 20);

    block().ringers[0].pendingCall = 2;
    EXPECT_GT (pixelsNear (paint(), second, accent()), 20);
}

TEST_F (TowerPanelPaint, ABlockPastItsArraysDrawsEightBellsAndNoMore)
{
    ring (0, 64, 0);
    auto& d = block();
    d.bellCount = 1000;
    d.bellSource = 77;
    auto& a = d.ringers[0];
    for (auto& length : a.rowLengths)
        length = 255;
    a.rows[5][7] = 200;
    a.place = 1000;
    a.rowLength = 1000;
    a.currentBell = 50;
    a.method = 99;
    a.touchLength = 3;
    a.touchIndex = -7;
    d.dayPosition = 2.0f;

    const auto image = paint();
    // Eight bell circles, the eighth inked at its top.
    const auto eighth = bellSpot (572, 8, 7).circle;
    EXPECT_GT (distance (image.getPixelAt ((int) eighth.getCentreX(), (int) eighth.getY() + 1),
                         talv::oska::currentPalette()[talv::oska::Colours::panel]), 20);
}

// Before any audio block has run (a host that has not played, the standalone program without a
// sound card) the block holds its initial values, which say ringer A is off and nothing rings.
// The panel shows neither text line then and lights its tabs from the ON parameters; the first
// block brings the lines.
TEST_F (TowerPanelPaint, BeforeTheFirstBlockNoLineIsShownAndTheTabsFollowTheParameters)
{
    auto setOn = [this] (int r, bool on)
    {
        auto* p = processor.towerParams[TowerIndex::ringer (r, TowerIndex::rOn)];
        p->setValueNotifyingHost (on ? 1.0f : 0.0f);
    };
    setOn (0, true);
    setOn (1, true);
    setOn (2, false);
    ASSERT_EQ (block().written, 0);

    const auto& p = talv::oska::currentPalette();
    const auto label = talv::oska::contrastColour (p[talv::oska::Colours::dimText], p[talv::oska::Colours::panel], 5.0f);
    auto image = paint();
    EXPECT_EQ (pixelsNear (image, towerStatusBox (572, 300), p[talv::oska::Colours::text]), 0) << "a first line";
    EXPECT_EQ (pixelsNear (image, towerSecondLineBox (572, 300), label), 0) << "a second line";
    // B is on: its letter in the plain text colour; C is off: none of it.
    EXPECT_GT (pixelsNear (image, ringerTabBox (572, 1).toFloat(), p[talv::oska::Colours::text]), 5);
    EXPECT_EQ (pixelsNear (image, ringerTabBox (572, 2).toFloat(), p[talv::oska::Colours::text]), 0);

    // One audio block.
    processor.prepareToPlay (48000.0, 512);
    juce::AudioBuffer<float> audio (2, 512);
    juce::MidiBuffer midi;
    processor.processBlock (audio, midi);
    ASSERT_EQ (block().written, 1);

    image = paint();
    EXPECT_GT (pixelsNear (image, towerStatusBox (572, 300), p[talv::oska::Colours::text]), 20);
    EXPECT_GT (pixelsNear (image, towerSecondLineBox (572, 300), label), 8);   // "SILENT"
    processor.releaseResources();
}
