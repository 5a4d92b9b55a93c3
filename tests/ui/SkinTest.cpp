/*
 * Checks the two skins from the palette upwards: their colours, how text colour and fonts are
 * derived from them, the painted backdrop and panel frames, and an open editor that changes skin.
 * The drawing tests paint into clear images in memory and read the pixels back, so they need no
 * window. The current skin is state shared by the whole process: skinFont, drawBackdrop and
 * currentPalette take no skin argument, so a test must set the skin before it calls them. Tests
 * that call setCurrentSkin end by setting 1 again, so that a later test does not start in a skin
 * left over from an earlier one.
 */
#include "ui/EditorRig.h"
#include "editor/look/Drawing.h"
#include "editor/look/Fonts.h"
#include "editor/look/LookAndFeel.h"
#include "editor/look/Skin.h"

using namespace talv::oska;

TEST (Palettes, BothSkinsCarryTheirElevenColoursAndStyle)
{
    // ARGB values in palette index order, so reordering the indices breaks this test even when no
    // colour has changed.
    const juce::uint32 talv[] { 0xff1a1917, 0xff201f1c, 0xff2c2b27, 0xff131211, 0xff242320, 0xff504f49,
                                0xff3a3934, 0xff77756b, 0xffefeee9, 0xffe55c2b, 0xffc8db45 };
    const juce::uint32 space[] { 0xff050908, 0xff0a1110, 0xff1d2d2a, 0xff020504, 0xff0e1715, 0xff2b3e3a,
                                 0xff1a2826, 0xff6f8a84, 0xffe8eee6, 0xff5fd8b4, 0xffe0a458 };
    for (int i = 0; i < Colours::count; ++i)
    {
        EXPECT_EQ (talvPalette()[i].getARGB(), talv[i]) << i;
        EXPECT_EQ (spacePalette()[i].getARGB(), space[i]) << i;
    }
    EXPECT_EQ (talvPalette().style, 0);
    EXPECT_EQ (spacePalette().style, 1);

    // Only 0 selects the talv palette here; the out-of-range 7 and -1 both fall to space.
    // Addresses are compared, so currentPalette must hand out the shared palette object itself,
    // not a copy of it.
    for (const auto& [skin, palette] : { std::pair<int, const Palette*> { 0, &talvPalette() }, { 1, &spacePalette() },
                                         { 7, &spacePalette() }, { -1, &spacePalette() } })
    {
        setCurrentSkin (skin);
        EXPECT_EQ (&currentPalette(), palette) << skin;
    }
    setCurrentSkin (1);
}

TEST (Drawing, ContrastColour)
{
    // Already readable: the same colour, made opaque.
    EXPECT_EQ (contrastColour (juce::Colour (0xffe55c2b), juce::Colour (0xff1a1917), 3.0f).getARGB(), 0xffe55c2bu);
    EXPECT_EQ (contrastColour (juce::Colour (0x00ffffff), juce::Colour (0xff000000), 3.0f).getARGB(), 0xffffffffu);
    // Out of reach: white on dark, black on light.
    EXPECT_EQ (contrastColour (juce::Colour (0xff808080), juce::Colour (0xff101010), 22.0f).getARGB(), 0xffffffffu);
    // A ratio of 22 is above the 21 that black on white reaches in the usual luminance formula, so
    // no colour can satisfy it and the search has to stop at the extreme.
    EXPECT_EQ (contrastColour (juce::Colour (0xff808080), juce::Colour (0xfff0f0f0), 22.0f).getARGB(), 0xff000000u);

    // Raised until it reaches the ratio, and no further than a small step past it.
    for (const auto* p : { &talvPalette(), &spacePalette() })
    {
        const auto dim = (*p)[Colours::dimText], panel = (*p)[Colours::panel];
        const auto c = contrastColour (dim, panel, 5.0f);
        EXPECT_GE (contrastRatio (c, panel), 5.0);
        // The upper bound catches a result that jumps straight to white, which would pass the
        // lower bound but lose the dim look.
        EXPECT_LT (contrastRatio (c, panel), 5.6);
        EXPECT_GE (relativeLuminance (c), relativeLuminance (dim));
    }

    // A grey stays grey.
    const auto grey = contrastColour (juce::Colour (0xff404040), juce::Colour (0xff202020), 4.5f);
    EXPECT_EQ (grey.getRed(), grey.getGreen());
    EXPECT_EQ (grey.getGreen(), grey.getBlue());
    EXPECT_GE (contrastRatio (grey, juce::Colour (0xff202020)), 4.5);

    // On a light background the colour darkens.
    const auto dark = contrastColour (juce::Colour (0xffc0c0ff), juce::Colour (0xffffffff), 4.5f);
    EXPECT_LT (relativeLuminance (dark), relativeLuminance (juce::Colour (0xffc0c0ff)));
    EXPECT_GE (contrastRatio (dark, juce::Colour (0xffffffff)), 4.5);
}

TEST (Drawing, SkinFontFollowsTheSkin)
{
    LookAndFeel look;   // the embedded default face
    setCurrentSkin (0);
    // Small text is lifted in this skin: a request for 10 gives 14, while 20 stays 20.
    EXPECT_FLOAT_EQ (skinFont (10.0f).getHeight(), 14.0f);
    EXPECT_FLOAT_EQ (skinFont (20.0f).getHeight(), 20.0f);
    EXPECT_FLOAT_EQ (skinFont (10.0f).getExtraKerningFactor(), 0.06f);

    setCurrentSkin (1);
    // Here the height is reduced, and not by one fixed factor: 20 becomes 14.4 (0.72 of it), but
    // 10 becomes 8.658009 (about 0.87 of it).
    EXPECT_FLOAT_EQ (skinFont (10.0f).getHeight(), 8.658009f);
    EXPECT_FLOAT_EQ (skinFont (20.0f).getHeight(), 14.4f);
    EXPECT_FLOAT_EQ (skinFont (20.0f).getExtraKerningFactor(), 0.18f);
    EXPECT_EQ (skinFont (20.0f).getTypefaceName(), "Syncopate");

    // The two faces measure differently, so the title's width follows the skin.
    const auto spaceWidth = skinFont (24.0f).getStringWidthFloat ("TALV OSKA");
    setCurrentSkin (0);
    const auto talvWidth = skinFont (24.0f).getStringWidthFloat ("TALV OSKA");
    EXPECT_GT (spaceWidth, 0.0f);
    EXPECT_GT (talvWidth, 0.0f);
    // Compared as whole numbers, so widths that differ only in their fraction do not count as
    // different.
    EXPECT_NE ((int) spaceWidth, (int) talvWidth);
    setCurrentSkin (1);
}

TEST (Drawing, EmbeddedFacesLoad)
{
    EXPECT_GT (sairaFontBytes(), 50000);
    EXPECT_GT (syncopateFontBytes(), 50000);
    auto saira = makeSairaTypeface();
    auto syncopate = makeSyncopateTypeface();
    // These stop the test on a null face, because the name checks below dereference both pointers.
    ASSERT_NE (saira, nullptr);
    ASSERT_NE (syncopate, nullptr);
    EXPECT_EQ (saira->getName(), "Saira Condensed");
    EXPECT_EQ (syncopate->getName(), "Syncopate");
}

TEST (Drawing, BackdropScanLinesOnlyInSpace)
{
    for (const int skin : { 0, 1 })
    {
        setCurrentSkin (skin);
        juce::Image image (juce::Image::ARGB, 40, 640, true);
        {
            // The Graphics lives in its own block so that its drawing is finished before the
            // pixels are read.
            juce::Graphics g (image);
            drawBackdrop (g, image.getBounds());
        }
        int lines = 0;
        for (int y = 0; y < 640; ++y)
        {
            const auto here = image.getPixelAt (5, y);
            const auto next = image.getPixelAt (5, juce::jmin (639, y + 1));
            // A scan line is a row brighter than the one below it. Rows 0, 3, ... 639 make 214
            // candidates, but jmin compares row 639 with itself, which can never be brighter, so
            // 213 can count. The small margin keeps rounding noise out.
            if (here.getBrightness() > next.getBrightness() + 0.001f && y % 3 == 0)
                ++lines;
        }
        if (skin == 1)
            EXPECT_EQ (lines, 213) << "every third row but the last one, which has no row below it";
        else
            EXPECT_EQ (lines, 0);
    }
    setCurrentSkin (1);
}

namespace
{
    // The test framework builds a new fixture for each test, so each one gets a rig of its own.
    struct SkinChange : ::testing::Test, EditorRig {};
}

// A skin change rewrites the look's colour ids, stores the skin and lays the header out again
// for the new title width.
TEST_F (SkinChange, ColourIdsSettingsAndHeaderFollow)
{
    auto& e = open();
    auto& look = e.lookAndFeel;
    // Each pair is a JUCE colour id and the palette index it must show.
    const std::pair<int, int> ids[] {
        { juce::ResizableWindow::backgroundColourId, 0 }, { juce::PopupMenu::backgroundColourId, 3 },
        { juce::PopupMenu::textColourId, 8 }, { juce::PopupMenu::headerTextColourId, 7 },
        { juce::PopupMenu::highlightedBackgroundColourId, 9 }, { juce::PopupMenu::highlightedTextColourId, 3 },
        { juce::TooltipWindow::backgroundColourId, 3 }, { juce::TooltipWindow::textColourId, 8 },
        { juce::AlertWindow::backgroundColourId, 1 }, { juce::AlertWindow::textColourId, 8 },
        { juce::TextEditor::backgroundColourId, 3 }, { juce::TextEditor::textColourId, 8 },
        { juce::TextEditor::outlineColourId, 6 }, { juce::TextEditor::focusedOutlineColourId, 9 },
        { juce::TextButton::buttonColourId, 4 }, { juce::TextButton::textColourOffId, 8 },
        { juce::BubbleComponent::backgroundColourId, 3 }, { juce::BubbleComponent::outlineColourId, 2 },
    };

    // Going to space and back proves that the ids are overwritten in both directions, whichever
    // skin the editor opened with.
    for (const auto skin : { Skin::talv, Skin::space, Skin::talv })
    {
        e.applySkin (skin);
        const auto& p = skin == Skin::talv ? talvPalette() : spacePalette();
        for (const auto& [id, index] : ids)
            EXPECT_EQ (look.findColour (id), p[index]) << std::hex << id;
        // Read back straight after applySkin, so the setting has to be stored by the time that
        // call returns, as the text "0" or "1".
        EXPECT_EQ (storedSettings()["skin"], skin == Skin::talv ? "0" : "1");

        // Must be read after applySkin: the title's font follows the current skin, so an earlier
        // value would belong to the skin before.
        const auto W = TalvOskaEditor::titleWidth();
        EXPECT_EQ (e.previousKey.getX(), W + 38);
        EXPECT_EQ (e.instrumentKeys[0].getX(), W + 354);
        // The title's spot never runs under the preset row.
        EXPECT_LT (e.thanksSpot.getRight(), e.previousKey.getX());
    }
}

// A frame stays inside its area at every scale: a panel laid over another frame along the same
// edge (HISTORY over BELLS and ROPE) must not show the lower frame's corner marks beside it.
TEST (Drawing, PanelFrameStaysInsideItsArea)
{
    for (const int skin : { 0, 1 })
        for (const float scale : { 1.0f, 1.15f, 1.75f })
        {
            setCurrentSkin (skin);
            const juce::Rectangle<float> area (10.0f, 12.0f, 60.0f, 40.0f);
            // Starts fully clear, so a pixel with any alpha was painted by the panel.
            juce::Image image (juce::Image::ARGB, 100, 100, true);
            {
                juce::Graphics g (image);
                g.addTransform (juce::AffineTransform::scale (scale));
                drawPanel (g, area, 4.0f, "T");
            }
            // Rounded outward because an edge may cover part of a pixel. At 1.15 the area runs
            // from 11.5 to 80.5 across, so columns 11 to 80 may hold ink and column 81 may not.
            const auto inside = (area * scale).getSmallestIntegerContainer();
            int outside = 0;
            for (int y = 0; y < 100; ++y)
                for (int x = 0; x < 100; ++x)
                    if (! inside.contains (x, y) && image.getPixelAt (x, y).getAlpha() != 0)
                        ++outside;
            EXPECT_EQ (outside, 0) << skin << " at " << scale;
        }
    setCurrentSkin (1);
}
