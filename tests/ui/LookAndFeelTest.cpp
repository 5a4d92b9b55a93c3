/*
 * Checks the look that open editors share: how long it stays JUCE's default, which colours it
 * gives button texts and icon keys, and where it puts tooltips. The lifetime test opens and closes
 * editors through the fixture; the others call the look and the key directly, without an editor.
 * Colour tests choose a skin with setCurrentSkin before reading currentPalette, because the
 * expected values come from the palette in force.
 */
#include "ui/EditorRig.h"
#include "editor/look/Drawing.h"
#include "editor/look/LookAndFeel.h"
#include "editor/look/Skin.h"
#include "editor/controls/IconKey.h"

using namespace talv::oska;

namespace
{
    struct SharedLook : ::testing::Test, EditorRig {};
}

// While any editor is open, JUCE's default look is the shared skinned one; closing one of two
// editors keeps it, closing the last one lets it go.
TEST_F (SharedLook, StaysTheDefaultWhileAnyEditorLives)
{
    // Read before an editor opens: if a skinned look were already the default here, the later
    // checks would prove nothing.
    auto* stock = &juce::LookAndFeel::getDefaultLookAndFeel();
    EXPECT_EQ (dynamic_cast<LookAndFeel*> (stock), nullptr);

    TalvOskaProcessor second;
    second.stopTimer();
    auto& first = open();
    // The fixture's `editor` holds one editor, so the second is owned here. It is declared after
    // its processor and is therefore destroyed before it.
    auto other = std::make_unique<TalvOskaEditor> (second);
    EXPECT_EQ (&juce::LookAndFeel::getDefaultLookAndFeel(), &first.lookAndFeel);
    EXPECT_EQ (&other->lookAndFeel, &first.lookAndFeel);
    EXPECT_EQ (&first.getLookAndFeel(), &first.lookAndFeel);

    // `first` dangles from here on, so the next check goes through the second editor's reference
    // to the same look.
    editor.reset();
    EXPECT_EQ (&juce::LookAndFeel::getDefaultLookAndFeel(), &other->lookAndFeel);

    other.reset();
    EXPECT_EQ (dynamic_cast<LookAndFeel*> (&juce::LookAndFeel::getDefaultLookAndFeel()), nullptr);

    // The next editor makes it the default again.
    auto& again = open();
    EXPECT_EQ (&juce::LookAndFeel::getDefaultLookAndFeel(), &again.lookAndFeel);
}

TEST (LookAndFeelRules, ButtonTextColours)
{
    LookAndFeel look;
    for (const int skin : { 0, 1 })
    {
        setCurrentSkin (skin);
        const auto& p = currentPalette();
        // The expected dim colour is computed from the palette with a contrast of 5.0 against the
        // panel, so it follows palette changes.
        const auto dim = contrastColour (p[Colours::dimText], p[Colours::panel], 5.0f);

        juce::TextButton plain ("X");
        EXPECT_EQ (LookAndFeel::styleOf (plain), "pill");
        EXPECT_EQ (LookAndFeel::buttonTextColour (plain, false), dim);
        EXPECT_EQ (LookAndFeel::buttonTextColour (plain, true), p[Colours::text]);
        plain.setToggleState (true, juce::dontSendNotification);
        EXPECT_EQ (LookAndFeel::buttonTextColour (plain, false), skin == 1 ? p[Colours::accent] : p[Colours::well]);
        // "acid" differs from the default style in skin 1 alone (accent2 for accent); in skin 0
        // both give the well colour. An unknown style falls back to the default's colours.
        plain.getProperties().set ("style", "acid");
        EXPECT_EQ (LookAndFeel::buttonTextColour (plain, false), skin == 1 ? p[Colours::accent2] : p[Colours::well]);
        plain.getProperties().set ("style", "something else");
        EXPECT_EQ (LookAndFeel::buttonTextColour (plain, false), skin == 1 ? p[Colours::accent] : p[Colours::well]);

        juce::TextButton preset ("P");
        preset.getProperties().set ("style", "preset");
        preset.setToggleState (true, juce::dontSendNotification);
        // A toggled preset key keeps the plain text colour and turns accent when the flag is true,
        // unlike the pill.
        EXPECT_EQ (LookAndFeel::buttonTextColour (preset, false), p[Colours::text]);
        EXPECT_EQ (LookAndFeel::buttonTextColour (preset, true), p[Colours::accent]);

        juce::TextButton tab ("T");
        tab.getProperties().set ("style", "tab");
        EXPECT_EQ (LookAndFeel::buttonTextColour (tab, false), dim);
        tab.setToggleState (true, juce::dontSendNotification);
        EXPECT_EQ (LookAndFeel::buttonTextColour (tab, true), p[Colours::text]);

        juce::TextButton off ("D");
        off.setEnabled (false);
        // A disabled text must still be readable. The alpha check belongs to the ratio: a
        // translucent colour would blend with the panel and lose contrast.
        const auto c = LookAndFeel::buttonTextColour (off, true);
        EXPECT_GE (contrastRatio (c, p[Colours::panel]), 3.0);
        EXPECT_EQ (c.getAlpha(), 255);
    }
    setCurrentSkin (1);
}

TEST (LookAndFeelRules, TooltipsStayInsideTheParentArea)
{
    LookAndFeel look;
    const juce::Rectangle<int> parent (0, 0, 1000, 800);
    const auto text = juce::String ("A tip long enough to wrap over more than one line of the tooltip's three hundred pixels");

    // With room to the lower right, the tip starts 16 right of and 20 below the point: (100, 100)
    // gives (116, 120).
    const auto upperLeft = look.getTooltipBounds (text, { 100, 100 }, parent);
    EXPECT_EQ (upperLeft.getX(), 116);
    EXPECT_EQ (upperLeft.getY(), 120);
    EXPECT_LE (upperLeft.getWidth(), 300 + 22);
    EXPECT_GT (upperLeft.getHeight(), 16 + 14);

    // Near the lower right the tip flips to the other side of the point: its right edge is 888,
    // its bottom 692.
    const auto lowerRight = look.getTooltipBounds (text, { 900, 700 }, parent);
    EXPECT_EQ (lowerRight.getRight(), 900 - 12);
    EXPECT_EQ (lowerRight.getBottom(), 700 - 8);

    for (const auto& corner : { juce::Point<int> (0, 0), { 999, 799 }, { 999, 0 }, { 0, 799 } })
        EXPECT_TRUE (parent.contains (look.getTooltipBounds (text, corner, parent)));

    // This parent is smaller than the tip, so moving the tip is not enough; its size must shrink
    // too.
    const auto tiny = look.getTooltipBounds (text, { 10, 10 }, { 0, 0, 50, 20 });
    EXPECT_TRUE (juce::Rectangle<int> (0, 0, 50, 20).contains (tiny));
}

TEST (LookAndFeelRules, IconKeyColours)
{
    setCurrentSkin (1);
    const auto& p = currentPalette();
    ui::IconKey key ("HISTORY", 3);
    EXPECT_EQ (key.getTooltip(), "HISTORY");
    EXPECT_EQ (key.iconColour (false), p[Colours::dimText]);
    EXPECT_EQ (key.iconColour (true), p[Colours::text]);
    key.setToggleState (true, juce::dontSendNotification);
    EXPECT_EQ (key.iconColour (false), p[Colours::accent]);
    key.setEnabled (false);
    // Disabled wins over the toggle, which is still on, and over the flag.
    EXPECT_EQ (key.iconColour (true), p[Colours::dimText].withAlpha ((juce::uint8) 89));

    // Every icon type draws, and one out of range draws only its background.
    for (int type = 0; type <= 7; ++type)
    {
        ui::IconKey k ("K", type);
        k.setBounds (0, 0, 30, 20);
        // The image starts fully transparent, so a pixel with alpha above 0 was painted by the
        // key.
        juce::Image image (juce::Image::ARGB, 30, 20, true);
        juce::Graphics g (image);
        k.paintEntireComponent (g, false);
        int drawn = 0;
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 30; ++x)
                drawn += image.getPixelAt (x, y).getAlpha() > 0 ? 1 : 0;
        if (type == 7)
            EXPECT_EQ (drawn, 0);
        else
            EXPECT_GT (drawn, 10) << type;
    }
}
