#include "ui/EditorRig.h"
#include "ui/Pictures.h"
#include "editor/look/Skin.h"
#include "editor/EditorLayout.h"
#include "editor/look/Drawing.h"
#include "processor/MidiMap.h"
#include "support/ProcessorProbe.h"
#include "views/TowerPageGeometry.h"

// Renders the whole editor in both skins at 100 % and 175 % into PNG files in the build folder
// (for a person to look at) and probes a few design points in each picture.

using namespace pictures;

namespace
{
    struct EditorPictures : ::testing::Test, EditorRig
    {
        static int distance (juce::Colour a, juce::Colour b)
        {
            return std::abs (a.getRed() - b.getRed()) + std::abs (a.getGreen() - b.getGreen()) + std::abs (a.getBlue() - b.getBlue());
        }
    };
}

TEST_F (EditorPictures, BothSkinsAtTwoSizes)
{
    for (const int skin : { 1, 0 })
    {
        writeSettings ({ { "skin", juce::String (skin) } });
        auto& e = open();
        setTower (TowerIndex::instrument, 0);
        setTower (TowerIndex::ringer (1, TowerIndex::rCard), 11);   // ringer B shows its EUCLID knobs
        e.timerCallback();
        e.showStatus ("MIDI  |  PROGRAM 12");
        const auto& p = talv::oska::currentPalette();

        for (const float scale : { 1.0f, 1.75f })
        {
            SCOPED_TRACE (juce::String (skin == 0 ? "TALV " : "SPACE ") + juce::String (scale));
            const auto image = render (*editor, scale);
            ASSERT_EQ (image.getWidth(), juce::roundToInt (1000 * scale));
            save (image, juce::String ("editor-") + (skin == 0 ? "talv-" : "space-") + juce::String (juce::roundToInt (scale * 100)));

            // The lit INSTRUMENT key (TOWER) against the unlit HARP beside it, just inside their left ends.
            const auto lit = e.instrumentKeys[0].getBounds().toFloat();
            const auto unlit = e.instrumentKeys[1].getBounds().toFloat();
            const auto litPixel = at (image, scale, lit.getX() + 7, lit.getCentreY());
            const auto unlitPixel = at (image, scale, unlit.getX() + 7, unlit.getCentreY());
            if (skin == 0)
            {
                EXPECT_LT (distance (litPixel, p[talv::oska::Colours::accent]), 12) << litPixel.toDisplayString (false);
                EXPECT_LT (distance (unlitPixel, p[talv::oska::Colours::raised]), 12) << unlitPixel.toDisplayString (false);
            }
            else
            {
                // SPACE: a translucent accent wash over the backdrop.
                EXPECT_GT (litPixel.getGreen() - unlitPixel.getGreen(), 20);
                EXPECT_LT (distance (litPixel, p[talv::oska::Colours::accent]), distance (unlitPixel, p[talv::oska::Colours::accent]));
            }

            // Scan lines on the backdrop's left margin: SPACE only.
            const auto line = image.getPixelAt (5, juce::roundToInt (300 * scale));
            const auto gap = image.getPixelAt (5, juce::roundToInt (301.7f * scale));
            if (skin == 1)
                EXPECT_GT (line.getBrightness(), gap.getBrightness() + 0.004f);
            else
                EXPECT_EQ (line.getARGB(), gap.getARGB());

            // The status text is drawn in the accent.
            int accentPixels = 0;
            const auto area = EditorLayout::statusText.toFloat();
            for (float y = area.getY(); y < area.getBottom(); y += 0.5f)
                for (float x = area.getX(); x < area.getRight(); x += 0.5f)
                    accentPixels += distance (at (image, scale, x, y), p[talv::oska::Colours::accent]) < 40 ? 1 : 0;
            EXPECT_GT (accentPixels, 20);

            // Nothing of the content is drawn outside the window: the corners are the backdrop.
            EXPECT_EQ (image.getPixelAt (1, 1).getAlpha(), 255);
        }
        editor.reset();
    }
}

// In TOWER INTO HARP the view key sits in the status row. Every status text stays clear of it,
// on both pages: nothing of the text is drawn in the key's columns of the row, the text is drawn
// only in its own rectangle, and a text that the usual line shows whole is shown whole there
// too (not cut short). In TOWER the line keeps its usual place.
TEST_F (EditorPictures, TheStatusLineKeepsClearOfTheViewKey)
{
    // Real texts: INSTRUMENT's for TOWER INTO HARP, a saved TAKE, every MIDI learn prompt; and the
    // head of the harp's clip import text, as long as the usual line holds whole (the whole text
    // is cut there too).
    juce::StringArray texts { "INSTRUMENT  |  TOWER INTO HARP  |  THE TOWER RINGS, THE HARP'S HAND PLAYS ITS BELLS  |  UNDO TAKES IT BACK",
                              "TAKE  |  INIT 120BPM 4 BARS (2)  |  SAVED IN TAKES  |  DRAG IT OUT" };
    for (int target = 0; target < kParamCount; ++target)
        texts.add ("MIDI LEARN  |  " + midiTargetName (target) + "  |  MOVE A KNOB OR FADER ON YOUR CONTROLLER");
    // Whether the text is drawn whole in a box, as the status line draws it.
    auto wholeIn = [] (const juce::String& text, juce::Rectangle<int> box, float minimumScale)
    {
        juce::GlyphArrangement glyphs;
        glyphs.addFittedText (talv::oska::plainFont (14.0f), text, (float) box.getX(), (float) box.getY(), (float) box.getWidth(),
                              (float) box.getHeight(), juce::Justification::centred, 1, minimumScale);
        const int n = glyphs.getNumGlyphs();
        return n > 0 && glyphs.getGlyph (n - 1).getCharacter() == text.getLastCharacter();
    };
    juce::String longest ("CLIP  |  ARP RIFF 03  |  12 NOTES IN 16 STEPS OF 1/16  |  ITS SHAPE, ACCENTS AND LENGTHS ON THE HARP'S LANES; HOLD ANY CHORD");
    while (! wholeIn (longest, EditorLayout::statusText, 0.7f))
        longest = longest.dropLastCharacters (1).trimEnd();
    texts.add (longest);
    for (const auto& text : texts)
        ASSERT_TRUE (wholeIn (text, EditorLayout::statusText, 0.7f)) << text;

    for (const int skin : { 1, 0 })
    {
        writeSettings ({ { "skin", juce::String (skin) } });
        auto& e = open();
        setTower (TowerIndex::instrument, 0);
        e.timerCallback();
        EXPECT_EQ (e.statusTextArea(), EditorLayout::statusText);

        setTower (TowerIndex::instrument, 2);
        e.timerCallback();
        for (const bool harp : { false, true })
        {
            if (e.harpPage->isVisible() != harp)
                e.viewToggle.onClick();
            ASSERT_EQ (e.harpPage->isVisible(), harp);
            ASSERT_TRUE (e.viewToggle.isVisible());

            const auto key = e.viewToggle.getBounds();
            const auto box = e.statusTextArea();
            EXPECT_FALSE (box.intersects (key.expanded (4, 0)));
            for (const auto& text : texts)
                EXPECT_TRUE (wholeIn (text, box, EditorLayout::statusMinimumScale (box))) << text;

            for (const float scale : { 1.0f, 1.75f })
            {
                const auto name = juce::String ("status-tower-into-harp-") + (harp ? "harp-" : "tower-")
                                + (skin == 0 ? "talv-" : "space-") + juce::String (juce::roundToInt (scale * 100));
                SCOPED_TRACE (name);
                e.showStatus ({});
                const auto without = render (*editor, scale);
                e.showStatus (longest);
                const auto with = render (*editor, scale);
                save (with, name);

                const auto keyColumns = juce::Rectangle<float>::leftTopRightBottom ((float) key.getX() - 2.0f, 44.0f,
                                                                                     (float) key.getRight() + 2.0f, 64.0f);
                const auto inBox = box.toFloat().expanded (1.0f);
                int drawn = 0, underKey = 0, outside = 0;
                for (int y = 0; y < with.getHeight(); ++y)
                    for (int x = 0; x < with.getWidth(); ++x)
                    {
                        if (distance (with.getPixelAt (x, y), without.getPixelAt (x, y)) <= 6)
                            continue;
                        const juce::Point<float> design ((float) x / scale, (float) y / scale);
                        ++drawn;
                        underKey += keyColumns.contains (design) ? 1 : 0;
                        outside += inBox.contains (design) ? 0 : 1;
                    }
                EXPECT_GT (drawn, 200);
                EXPECT_EQ (underKey, 0);
                EXPECT_EQ (outside, 0);
            }
        }
        editor.reset();
    }
}

// While a take records, the TAKE key of the page shown is lit and the dot inside its left end
// stands out from the key around it, in both skins (TALV's lit key is filled with the accent).
TEST_F (EditorPictures, TheRecordingDotShowsOnTheLitTakeKeyOfEitherPage)
{
    for (const int skin : { 1, 0 })
    {
        writeSettings ({ { "skin", juce::String (skin) } });
        auto& e = open();
        ProcessorProbe::recording (processor) = true;
        for (const int instrument : { 0, 1 })
        {
            setTower (TowerIndex::instrument, (float) instrument);
            e.timerCallback();
            juce::Button& key = instrument == 0 ? (juce::Button&) e.takeKey : (juce::Button&) e.harpPage->takeKey;
            ASSERT_TRUE (key.isVisible() && (instrument == 0 || e.harpPage->isVisible()));
            ASSERT_TRUE (key.getToggleState()) << "the key is not lit while recording";

            const auto keyBox = e.content.getLocalArea (key.getParentComponent(), key.getBounds());
            const auto dot = talv::oska::ui::recordingLightBox (keyBox).toFloat().getCentre();
            for (const float scale : { 1.0f, 1.75f })
            {
                const auto name = juce::String ("take-recording-") + (instrument == 0 ? "tower-" : "harp-")
                                + (skin == 0 ? "talv-" : "space-") + juce::String (juce::roundToInt (scale * 100));
                SCOPED_TRACE (name);
                const auto image = render (*editor, scale);
                save (image, name);
                // Beside the dot, inside the key's fill and left of its text.
                const auto fill = at (image, scale, dot.x + 7.0f, (float) keyBox.getY() + 4.0f);
                EXPECT_GT (distance (at (image, scale, dot.x, dot.y), fill), 80)
                    << at (image, scale, dot.x, dot.y).toDisplayString (false) << " on " << fill.toDisplayString (false);
            }
        }
        ProcessorProbe::recording (processor) = false;
        editor.reset();
    }
}
