/*
 * Checks the view menu in three stages: the entries built from the current skin and window width,
 * the mapping from a chosen id back to a skin or a scale, and the effect of that id on an open
 * editor. Ids tie the stages together: 1 and 2 pick a skin, 10 to 16 a size. The last stage also
 * reads the stored settings back.
 */
#include "ui/EditorRig.h"
#include "editor/menus/ViewMenu.h"
#include "editor/EditorLayout.h"

using namespace talv::oska::ui;

TEST (ViewMenu, ItemsTicksAndIds)
{
    const auto read = readMenu (createMenu (buildViewMenu (1, 1000)));
    const juce::StringArray texts { "SKIN", "SPACE", "TALV", "SIZE  (or drag the bottom-right corner)",
                                    "70 %", "85 %", "100 %", "115 %", "130 %", "150 %", "175 %" };
    // Fatal on a mismatch, because the checks below index rows up to 10 without testing the size.
    ASSERT_EQ (read.size(), (size_t) texts.size());
    for (size_t i = 0; i < read.size(); ++i)
        EXPECT_EQ (read[i].text, texts[(int) i]);
    EXPECT_TRUE (read[0].header);
    EXPECT_TRUE (read[3].header);
    EXPECT_EQ (read[1].id, 1);
    EXPECT_EQ (read[2].id, 2);
    EXPECT_TRUE (read[1].ticked);
    EXPECT_FALSE (read[2].ticked);
    for (int i = 0; i < 7; ++i)
    {
        EXPECT_EQ (read[(size_t) (4 + i)].id, 10 + i);
        EXPECT_TRUE (read[(size_t) (4 + i)].enabled);
        EXPECT_EQ (read[(size_t) (4 + i)].ticked, i == 2);
    }

    // The tick follows the window's real width: none between the steps.
    EXPECT_TRUE (readMenu (createMenu (buildViewMenu (0, 1000)))[2].ticked);
    // The id filter drops the ticked skin row, and joining the texts makes a second size tick fail
    // the comparison too.
    auto ticks = [] (int width)
    {
        juce::StringArray t;
        for (const auto& e : buildViewMenu (1, width))
            if (e.ticked && e.id >= 10)
                t.add (e.text);
        return t.joinIntoString (",");
    };
    EXPECT_EQ (ticks (1100), "");
    EXPECT_EQ (ticks (1150), "115 %");
    EXPECT_EQ (ticks (1165), "115 %");
    EXPECT_EQ (ticks (700), "70 %");
}

TEST (ViewMenu, Choices)
{
    EXPECT_EQ (*viewMenuChoice (1).skin, 1);
    // The id is not the skin number: id 2 gives skin 0.
    EXPECT_EQ (*viewMenuChoice (2).skin, 0);
    EXPECT_FLOAT_EQ (*viewMenuChoice (16).scale, 1.75f);
    EXPECT_FLOAT_EQ (*viewMenuChoice (10).scale, 0.7f);
    // 3, 9 and 17 lie just outside the two id ranges; 0 is what a JUCE popup menu returns when
    // dismissed.
    for (const int id : { 0, -1, 3, 9, 17, 1000 })
    {
        EXPECT_FALSE (viewMenuChoice (id).skin.has_value()) << id;
        EXPECT_FALSE (viewMenuChoice (id).scale.has_value()) << id;
    }
}

namespace
{
    struct ViewMenuHandler : ::testing::Test, EditorRig {};
}

TEST_F (ViewMenuHandler, SizesKeepThePositionAndAreStored)
{
    auto& e = open();
    e.setTopLeftPosition (20, 30);
    e.handleViewMenuResult (16);
    // At scale 1 the window is 1000 x 640, so 1.75 gives 1750 x 1120.
    EXPECT_EQ (e.getBounds(), juce::Rectangle<int> (20, 30, 1750, 1120));
    EXPECT_NEAR (storedSettings()["scale"].getDoubleValue(), 1.75, 1e-6);
    EXPECT_FLOAT_EQ (e.content.getTransform().mat00, 1.75f);
    // Child bounds stay in unscaled layout units, since the content's transform does the
    // enlarging.
    EXPECT_EQ (e.previousKey.getBounds(), EditorLayout::header (TalvOskaEditor::titleWidth()).previousKey);

    e.handleViewMenuResult (13);
    EXPECT_EQ (e.getWidth(), 1150);
    EXPECT_EQ (e.getHeight(), 736);

    // Dismissed or unknown: nothing.
    const auto before = storedSettings();
    for (const int id : { 0, -1, 5, 17 })
        e.handleViewMenuResult (id);
    EXPECT_EQ (e.getWidth(), 1150);
    EXPECT_EQ (storedSettings(), before);

    // Choosing the skin in force still recolours and stores it.
    e.handleViewMenuResult (1);
    EXPECT_EQ (storedSettings()["skin"], "1");
}
