#include "ui/EditorRig.h"
#include "ui/Pictures.h"
#include "content/FactoryList.h"
#include "editor/look/Drawing.h"
#include "editor/look/Skin.h"
#include "views/HarpStrings.h"

// The harp page with the harp played through the real processor: a held chord, then a factory
// preset with ARC and CANON, on each of the four sub-pages at 100 % and 175 % in both skins.
// The pictures land in the build folder for a person to look at; a few pixels are probed: the
// string the hand just struck glows in the accent, a held pad is lit and the others are not.

using namespace pictures;

namespace
{
    struct HarpPictures : ::testing::Test, EditorRig
    {
        juce::AudioBuffer<float> audio { 2, 512 };
        juce::MidiBuffer midi;
        double clockMs = 1.0e6;   // the panel's clock, held still while a picture is taken

        void block (const std::vector<juce::MidiMessage>& input = {})
        {
            midi.clear();
            for (const auto& m : input)
                midi.addEvent (m, 0);
            processor.processBlock (audio, midi);
        }

        HarpDisplay copyDisplay()
        {
            const juce::SpinLock::ScopedLockType lock (processor.harp.harpDisplayLock);
            return processor.harp.harpDisplay;
        }

        // Plays on until the voice strikes a string and lets the panel see that strike msBefore
        // the moment the next picture is taken (clockMs). Every block before it is seen long
        // ago: the audio runs far faster than a clock here, and otherwise every string struck in
        // the last few hundred blocks would glow as if struck at once. Returns the struck
        // string, -1 none.
        int strike (int voice, double msBefore = 0.0)
        {
            auto& panel = editor->harpPage->harpPanel;
            panel.clock = [this] { return clockMs; };
            const double longAgo = clockMs - 30000.0;
            panel.poll (longAgo);
            auto before = copyDisplay();

            for (int b = 0; b < 2000; ++b)
            {
                block();
                const auto now = copyDisplay();
                for (int i = 0; i < now.stringCount; ++i)
                {
                    if (now.hits[voice][i] != before.hits[voice][i] && now.stringCount == before.stringCount)
                    {
                        panel.poll (clockMs - msBefore);
                        return voice == 0 && now.current >= 0 ? (int) now.current : i;
                    }
                }
                panel.poll (longAgo);
                before = now;
            }
            return -1;
        }

        // The pixel closest to the colour on a short row across a string a quarter down its
        // length (the sway moves it a few pixels either way).
        int nearestOnString (const juce::Image& image, float scale, int string, juce::Colour colour)
        {
            const auto& panel = editor->harpPage->harpPanel;
            const auto geo = talv::morvatek::ui::harpStringGeometry (panel.getWidth(), panel.getHeight(), panel.display.stringCount);
            const float x = (float) panel.getX() + geo.x[string];
            const float y = (float) panel.getY() + geo.top[string] + 0.25f * (geo.bottom - geo.top[string]);
            int best = 1000;
            for (float dx = -6.0f; dx <= 6.0f; dx += 0.25f)
                best = std::min (best, distance (image.getPixelAt (juce::roundToInt ((x + dx) * scale), juce::roundToInt (y * scale)), colour));
            return best;
        }

        int padDistance (const juce::Image& image, float scale, int pad, juce::Colour colour)
        {
            const auto b = editor->harpPage->pads[(size_t) pad].getBounds().toFloat();
            return distance (image.getPixelAt (juce::roundToInt ((b.getX() + 9.0f) * scale), juce::roundToInt (b.getCentreY() * scale)), colour);
        }

        int factoryIndex (const juce::String& name)
        {
            const auto& list = factoryList();
            for (size_t i = 0; i < list.size(); ++i)
                if (list[i].name == name)
                    return (int) i;
            return -1;
        }

        void playAndPicture (int skin);

        // Renders the page shown at both sizes, with the probes; with a canon, its last strike
        // glows a moment before the hand's.
        void picture (const juce::String& name, int heldPad, bool canon = false)
        {
            const auto& p = talv::oska::currentPalette();
            const auto accent = p[talv::oska::Colours::accent];

            for (const float scale : { 1.0f, 1.75f })
            {
                SCOPED_TRACE (name + " " + juce::String (scale));
                clockMs += 60000.0;
                if (canon)
                {
                    EXPECT_GE (strike (2, 120.0), 0) << "the canon struck no string";
                }
                const int struck = strike (0);
                ASSERT_GE (struck, 0) << "the hand struck no string";
                // A string no voice has struck lately, away from the struck one.
                const auto& panel = editor->harpPage->harpPanel;
                int unstruck = -1;
                double oldest = 1.0e300;
                for (int i = 0; i < panel.display.stringCount; ++i)
                {
                    const auto& m = panel.remembered();
                    const double last = std::max ({ m.glowStart[0][i], m.glowStart[1][i], m.glowStart[2][i] });
                    if (std::abs (i - struck) > 1 && last < oldest)
                    {
                        oldest = last;
                        unstruck = i;
                    }
                }

                const auto image = render (*editor, scale);
                save (image, name + "-" + juce::String (juce::roundToInt (scale * 100)));

                // At 175 % a string covers whole pixels (at 100 % its 1.6 px share two of them).
                if (scale > 1.5f)
                {
                    const int glowing = nearestOnString (image, scale, struck, accent);
                    EXPECT_LT (glowing, 90) << "the struck string glows in the accent";
                    if (unstruck >= 0)
                    {
                        EXPECT_GT (nearestOnString (image, scale, unstruck, accent), glowing + 60);
                    }
                }

                for (int k = 0; k < 8; ++k)
                {
                    if (k != heldPad)
                    {
                        EXPECT_GT (padDistance (image, scale, k, accent), padDistance (image, scale, heldPad, accent) + 40)
                            << "pad " << k << " is lit like the held one";
                    }
                }
            }
        }
    };
}

void HarpPictures::playAndPicture (int skin)
{
    const int preset = factoryIndex ("Tide Table");
    ASSERT_GE (preset, 0);
    const juce::String skinName = skin == 0 ? "talv" : "space";
    writeSettings ({ { "skin", juce::String (skin) } });
    auto& e = open();
    processor.prepareToPlay (48000.0, 512);
    setTower (TowerIndex::instrument, 1);
    e.timerCallback();
    ASSERT_TRUE (e.harpPage->isVisible());
    const auto& p = talv::oska::currentPalette();

    // Nothing held: the panel asks for a chord in the muted text colour.
    e.harpPage->setPage (0);
    e.harpPage->harpPanel.poll (clockMs);
    {
        const auto image = render (*editor, 1.0f);
        save (image, "harp-empty-" + skinName + "-100");
        const auto muted = talv::oska::contrastColour (p[talv::oska::Colours::dimText], p[talv::oska::Colours::panel], 5.0f);
        int textPixels = 0;
        const auto panel = e.harpPage->harpPanel.getBounds();
        for (int y = panel.getY() + 40; y < panel.getBottom() - 110; ++y)
            for (int x = panel.getX() + 22; x < panel.getRight() - 22; ++x)
                textPixels += distance (image.getPixelAt (x, y), muted) < 40 ? 1 : 0;
        EXPECT_GT (textPixels, 30);
    }

    // A held chord on the first sub-page, OCT + held by the mouse.
    auto pressOn = [] (juce::Component& pad)
    {
        const auto t = juce::Time::getCurrentTime();
        return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), { 5, 5 },
                                 juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier),
                                 0, 0, 0, 0, 0, &pad, &pad, t, { 5, 5 }, t, 1, false);
    };
    auto& octUp = e.harpPage->pads[1];
    octUp.mouseDown (pressOn (octUp));
    block ({ juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), juce::MidiMessage::noteOn (1, 64, (juce::uint8) 100),
             juce::MidiMessage::noteOn (1, 67, (juce::uint8) 100) });
    for (int b = 0; b < 60; ++b)
        block();
    e.timerCallback();
    EXPECT_TRUE (octUp.getToggleState());
    picture ("harp-chord-" + skinName, 1);
    EXPECT_GT (e.harpPage->harpPanel.display.stringCount, 2);
    octUp.mouseUp (pressOn (octUp));
    e.timerCallback();
    EXPECT_FALSE (octUp.getToggleState());

    // The factory preset with ARC and CANON, the chord still held, REVERSE held.
    processor.loadFactoryPreset (preset);
    processor.flushParameterState();
    EXPECT_GT (processor.harpRaw[HarpIndex::arcOn]->load(), 0.5f);
    EXPECT_GT (processor.harpRaw[HarpIndex::canonOn]->load(), 0.5f);
    auto& reverse = e.harpPage->pads[5];
    reverse.mouseDown (pressOn (reverse));
    for (int b = 0; b < 400; ++b)
        block();

    for (int page = 0; page < 4; ++page)
    {
        e.harpPage->setPage (page);
        e.timerCallback();
        picture ("harp-preset-" + skinName + "-page" + juce::String (page), 5, true);
    }
    EXPECT_GE (e.harpPage->harpPanel.display.arcPhase, 0.0f);
    reverse.mouseUp (pressOn (reverse));
    editor.reset();
}

TEST_F (HarpPictures, SpaceSkin) { playAndPicture (1); }
TEST_F (HarpPictures, TalvSkin) { playAndPicture (0); }
