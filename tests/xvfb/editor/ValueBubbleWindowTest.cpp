#include "editor/TalvOskaEditor.h"
#include "editor/look/Skin.h"
#include "support/TempHome.h"
#include "ui/Pictures.h"
#include "../WindowPump.h"

#include <gtest/gtest.h>

// A knob dragged in a real window shows its value in a bubble inside the editor: no window of
// its own opens (on a display without a compositor such a window's see-through margin is black,
// a box over the knob beside it), the bubble keeps clear of the knobs beside it, and it goes
// after the release. Pictures of the drag land in the editor pictures folder.
namespace
{
    struct KnobInAWindow : ::testing::Test
    {
        TempHome home;
        TalvOskaProcessor p;
        std::unique_ptr<juce::AudioProcessorEditor> owned;
        TalvOskaEditor* editor = nullptr;
        std::unique_ptr<ShownWindow> window;

        ~KnobInAWindow() override { close(); }

        void open (int skin, float scale)
        {
            close();
            talv::oska::setCurrentSkin (skin);
            owned.reset (p.createEditorIfNeeded());
            editor = dynamic_cast<TalvOskaEditor*> (owned.get());
            ASSERT_NE (editor, nullptr);
            editor->applySkin (skin == 0 ? talv::oska::Skin::talv : talv::oska::Skin::space);
            window = std::make_unique<ShownWindow> (*owned);
            pumpUntil ([this] { return owned->isShowing(); });
            owned->setSize (juce::roundToInt (1000.0f * scale), juce::roundToInt (640.0f * scale));
            pumpUntil ([this] { return window->getPeer() != nullptr && window->getPeer()->getBounds().getWidth() >= owned->getWidth(); });
            pump (100);
            settleWindow (*window);
        }

        void close()
        {
            if (window == nullptr)
                return;
            window->clearContentComponent();
            window.reset();
            owned.reset();
            editor = nullptr;
            pump (40);
        }

        void mouse (juce::Component& c, juce::Point<float> at, juce::ModifierKeys buttons)
        {
            ASSERT_TRUE (sendMouse (*window, c, at, buttons));
        }

        static int desktopCount() { return juce::Desktop::getInstance().getNumComponents(); }

        // Drags `knob` upwards while checking the bubble at each step; the neighbours must stay
        // clear of it. Saves a picture of the editor in mid-drag.
        void dragAndCheck (juce::Slider& knob, std::vector<juce::Component*> neighbours, juce::Component& expectedParent,
                           const juce::String& pictureName)
        {
            const int windows = desktopCount();
            const auto centre = knob.getLocalBounds().getCentre().toFloat();
            const juce::ModifierKeys left (juce::ModifierKeys::leftButtonModifier);
            const double before = knob.getValue();

            readDisplayEvents (*window);
            mouse (knob, centre, {});
            mouse (knob, centre, left);
            for (int step = 1; step <= 4; ++step)
            {
                mouse (knob, centre.translated (0.0f, -6.0f * (float) step), left);
                EXPECT_EQ (desktopCount(), windows) << pictureName << ": a window of its own at step " << step;

                auto* bubble = knob.getCurrentPopupDisplay();
                ASSERT_NE (bubble, nullptr) << pictureName << ": no value shown";
                EXPECT_EQ (bubble->getParentComponent(), &expectedParent) << pictureName;
                EXPECT_TRUE (bubble->isShowing()) << pictureName;
                // The bubble's box sits 15 units inside its bounds (its drop shadow reaches 5 more).
                const auto box = bubble->getBounds().reduced (15).expanded (5);
                for (auto* n : neighbours)
                    EXPECT_FALSE (box.intersects (expectedParent.getLocalArea (n->getParentComponent(), n->getBounds())))
                        << pictureName << ": the bubble covers " << n->getName() << " " << n->getBounds().toString();
            }
            EXPECT_NE (knob.getValue(), before) << pictureName;

            const auto image = owned->createComponentSnapshot (owned->getLocalBounds(), true, 1.0f);
            pictures::save (image, pictureName);

            mouse (knob, centre.translated (0.0f, -24.0f), {});
            EXPECT_TRUE (pumpUntil ([&knob] { return knob.getCurrentPopupDisplay() == nullptr; }, 4000))
                << pictureName << ": the bubble stays after the release";
            EXPECT_EQ (desktopCount(), windows);
        }
    };
}

TEST_F (KnobInAWindow, ADraggedKnobShowsItsValueInsideTheEditor)
{
    const int skinBefore = talv::oska::currentSkin();
    const struct { int skin; float scale; const char* name; } cases[] {
        { 0, 1.0f, "value-bubble-talv-100" }, { 1, 1.75f, "value-bubble-space-175" },
    };
    for (const auto& c : cases)
    {
        open (c.skin, c.scale);
        if (editor == nullptr)
            break;

        // COLOUR, with BELLS beside it, on the tower page; a ringer's knob in the strips.
        dragAndCheck (editor->colourKnob, { &editor->bellsKnob }, editor->content, juce::String (c.name) + "-colour");
        auto& strip = editor->strips[1];
        dragAndCheck (strip.gateKnob, { &strip.octaveKnob, &strip.velocityKnob }, editor->content,
                      juce::String (c.name) + "-gate");

        // A knob of THE HAND on the harp page.
        auto* instrument = p.towerParams[TowerIndex::instrument];
        instrument->setValueNotifyingHost (instrument->convertTo0to1 (1.0f));
        editor->timerCallback();
        pump (60);
        auto* gate = dynamic_cast<juce::Slider*> (editor->harpPage->control (talv::morvatek::ui::HarpChild::gate));
        auto* swing = editor->harpPage->control (talv::morvatek::ui::HarpChild::swing);
        ASSERT_NE (gate, nullptr);
        ASSERT_TRUE (gate->isShowing());
        dragAndCheck (*gate, { swing }, *editor->harpPage, juce::String (c.name) + "-harp-gate");
        instrument->setValueNotifyingHost (instrument->convertTo0to1 (0.0f));
        close();
    }
    talv::oska::setCurrentSkin (skinBefore);
}
