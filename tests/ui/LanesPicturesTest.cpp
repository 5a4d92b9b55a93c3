#include "ui/LanesRig.h"
#include "ui/Pictures.h"
#include "content/FactoryList.h"
#include "content/HarpPresets.h"
#include "engine/LaneFunctions.h"

// Renders the lanes view with a factory preset's lanes and the playing steps in both skins at
// 100 % and 175 % into PNG files in the build folder (for a person to look at), and probes a few
// cells of each picture.

using namespace pictures;

namespace
{
    struct LanesPictures : ::testing::Test, LanesRig
    {
        // Pixels of a cell (in design units, scaled) within a distance of a colour.
        static int pixelsNear (const juce::Image& image, float scale, juce::Rectangle<float> cell, juce::Colour colour, int within = 60)
        {
            int n = 0;
            const auto area = (cell * scale).getSmallestIntegerContainer();
            for (int y = area.getY(); y < area.getBottom(); ++y)
                for (int x = area.getX(); x < area.getRight(); ++x)
                    n += distance (image.getPixelAt (x, y), colour) < within ? 1 : 0;
            return n;
        }

        // A factory harp preset with a NOTE, VELOCITY and GATE lane of its own.
        static int presetNamed (const juce::String& name)
        {
            const auto& list = factoryList();
            for (int i = 0; i < (int) list.size(); ++i)
                if (list[(size_t) i].harpIndex >= 0 && list[(size_t) i].name == name)
                    return i;
            return -1;
        }
    };
}

TEST_F (LanesPictures, APresetsLanesAndThePlayingStepsInBothSkinsAtTwoSizes)
{
    const int preset = presetNamed ("Porche de Madera");
    ASSERT_GE (preset, 0);
    processor.loadFactoryPreset (preset);
    ASSERT_FALSE (laneIsDefault (processor.held.lanes, 0));

    // One lane off (drawn faint, no playing outline), VELOCITY 5 steps long, each lane playing a
    // step within its length.
    setHarp (HarpIndex::laneOnBase + 5, 0.0f);
    setHarp (HarpIndex::laneLengthBase + 2, 5.0f);
    int32_t playingSteps[7] = {};
    for (int k = 0; k < 7; ++k)
        playingSteps[k] = (5 + k) % (int) processor.harpRaw[HarpIndex::laneLengthBase + k]->load();
    playingSteps[2] = 3;
    playingSteps[5] = 6;
    view->refresh (playingSteps);

    const int skinBefore = talv::oska::currentSkin();
    for (const int skin : { 1, 0 })
    {
        talv::oska::setCurrentSkin (skin);
        look->look.refreshColours();
        const auto& p = talv::oska::currentPalette();

        for (const float scale : { 1.0f, 1.75f })
        {
            SCOPED_TRACE (juce::String (skin == 0 ? "TALV " : "SPACE ") + juce::String (scale));
            const auto image = view->createComponentSnapshot (view->getLocalBounds(), true, scale);
            ASSERT_EQ (image.getWidth(), juce::roundToInt (width * scale));
            save (image, juce::String ("lanes-") + (skin == 0 ? "talv-" : "space-") + juce::String (juce::roundToInt (scale * 100)));

            // The playing step of VELOCITY (step 4, within its length 5) is drawn in the text colour
            // and outlined; its neighbour is not.
            const auto playingCell = talv::morvatek::ui::laneCell (width, 2, 3).expanded (1.0f);
            const auto quietCell = talv::morvatek::ui::laneCell (width, 2, 1).expanded (1.0f);
            const auto text = p[talv::oska::Colours::text];
            EXPECT_GT (pixelsNear (image, scale, playingCell, text), 3 * pixelsNear (image, scale, quietCell, text) + 20);

            // CHANCE is off: its playing step shows no outline.
            const auto offCell = talv::morvatek::ui::laneCell (width, 5, 6).expanded (1.0f);
            EXPECT_LT (pixelsNear (image, scale, offCell, text, 30), pixelsNear (image, scale, playingCell, text, 30) / 4);

            // The well of a VELOCITY step beyond its length is fainter than one within it: probe
            // the top of the cells, above any bar, against the panel.
            const auto panel = p[talv::oska::Colours::panel];
            const auto within = talv::morvatek::ui::laneCell (width, 2, 0);
            const auto beyond = talv::morvatek::ui::laneCell (width, 2, 20);
            const auto inside = image.getPixelAt (juce::roundToInt ((within.getCentreX()) * scale), juce::roundToInt ((within.getY() + 1.5f) * scale));
            const auto outside = image.getPixelAt (juce::roundToInt ((beyond.getCentreX()) * scale), juce::roundToInt ((beyond.getY() + 1.5f) * scale));
            if (processor.held.lanes.lane[2][0] < 0.9f && processor.held.lanes.lane[2][20] < 0.9f)
            {
                EXPECT_GT (distance (inside, panel), distance (outside, panel));
            }
        }
    }

    talv::oska::setCurrentSkin (skinBefore);
    look->look.refreshColours();
}
