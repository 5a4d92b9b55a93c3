#include "ui/EditorRig.h"
#include "ui/Pictures.h"
#include "editor/look/Skin.h"
#include "processor/StepNames.h"

// Each panel open over its page, in both skins at 100 % and 175 %, rendered into PNG files in
// the build folder for a person to look at, with a few probes at design points.

using namespace pictures;

namespace
{
    struct PanelPictures : ::testing::Test, EditorRig
    {
        static juce::Colour at (const juce::Image& image, float scale, juce::Point<int> p)
        {
            return pictures::at (image, scale, (float) p.x, (float) p.y);
        }

        // How many pixels of a design rectangle differ clearly from a colour.
        static int pixelsAwayFrom (const juce::Image& image, float scale, juce::Rectangle<int> area, juce::Colour c)
        {
            int n = 0;
            for (int y = area.getY(); y < area.getBottom(); ++y)
                for (int x = area.getX(); x < area.getRight(); ++x)
                    n += distance (at (image, scale, { x, y }), c) > 60 ? 1 : 0;
            return n;
        }

        void steps (int count)
        {
            for (int i = 1; i <= count; ++i)
            {
                processor.undoManager.beginNewTransaction (stepName ("BELLS  " + juce::String (i)));
                setTower (TowerIndex::bells, (float) (2 + i));
                processor.flushParameterState();
            }
        }
    };

    juce::String skinName (int skin) { return skin == 0 ? "talv" : "space"; }
}

TEST_F (PanelPictures, EachPanelOverItsPage)
{
    for (const int skin : { 1, 0 })
    {
        writeSettings ({ { "skin", juce::String (skin) } });

        struct Scene { const char* name; int instrument; };
        const Scene scenes[] { { "random-tower", 0 }, { "random-tower-into-harp", 2 }, { "reset-harp", 1 },
                               { "history", 0 }, { "thanks", 0 } };

        for (const auto& scene : scenes)
        {
            const juce::String name (scene.name);
            setTower (TowerIndex::instrument, (float) scene.instrument);
            processor.random.setSeed (3);
            auto& e = open();
            e.timerCallback();
            const auto& p = talv::oska::currentPalette();

            juce::Component* panel = nullptr;
            if (name.startsWith ("random"))
            {
                e.randomKey.onClick();
                e.randomDock->rollKey.onClick();   // a note and the ORIGINAL key
                e.timerCallback();
                panel = e.randomDock.get();
            }
            else if (name.startsWith ("reset"))
            {
                e.resetKey.onClick();
                panel = e.resetPanel.get();
            }
            else if (name == "history")
            {
                processor.undoManager.clearUndoHistory();
                steps (6);
                processor.undoStep();
                processor.undoStep();
                e.historyKey.onClick();
                panel = e.historyPanel.get();
            }
            else
            {
                e.thanksSpot.onClick();
                e.thanksPage.stopTimer();
                e.thanksPage.setAnimationClock (12.0f);   // everything faded in
                panel = &e.thanksPage;
            }
            ASSERT_NE (panel, nullptr) << name;

            for (const float scale : { 1.0f, 1.75f })
            {
                SCOPED_TRACE (name + " " + skinName (skin) + " " + juce::String (scale));
                const auto image = render (*editor, scale);
                save (image, "panel-" + name + "-" + skinName (skin) + "-" + juce::String (juce::roundToInt (scale * 100)));

                const auto bounds = panel->getBounds();
                if (name == "thanks")
                {
                    // Its own dark colours over the whole content, whatever the skin, with text on it.
                    const auto corner = at (image, scale, { 3, 636 });
                    EXPECT_LT (corner.getBrightness(), 0.1f);
                    EXPECT_GT (pixelsAwayFrom (image, scale, { 100, 40, 800, 520 }, corner), 500);
                    continue;
                }

                // The panel's frame covers the page beneath: its panel colours show between the title
                // and the first row.
                const auto fill = at (image, scale, bounds.getTopLeft() + juce::Point<int> (bounds.getWidth() / 2, 34));
                EXPECT_LT (std::min (distance (fill, p[talv::oska::Colours::panel]), distance (fill, p[talv::oska::Colours::well])), 60)
                    << fill.toDisplayString (false);

                if (auto* dock = dynamic_cast<talv::oska::ui::RandomDock*> (panel))
                {
                    // The chips are drawn (text on them), and an AMOUNT shows when the dock has one.
                    EXPECT_GT (pixelsAwayFrom (image, scale, dock->chipKey (0).getBounds() + bounds.getPosition(), fill), 20);
                    if (dock->amount.isVisible())
                    {
                        const auto slider = dock->amount.getBounds() + bounds.getPosition();
                        EXPECT_GE (slider.getWidth(), 100);
                        EXPECT_TRUE (bounds.contains (slider));
                        EXPECT_GT (pixelsAwayFrom (image, scale, slider, fill), 20);
                    }
                }
                else
                {
                    // The now row is washed in the accent.
                    auto* history = static_cast<talv::oska::ui::HistoryPanel*> (panel);
                    const auto row = history->list.getRowPosition (2, true) + history->list.getPosition() + bounds.getPosition();
                    const auto wash = at (image, scale, { row.getX() + 8, row.getCentreY() });
                    EXPECT_LT (distance (wash, p[talv::oska::Colours::accent]), distance (fill, p[talv::oska::Colours::accent]));
                }
            }
            editor.reset();
        }
    }
}
