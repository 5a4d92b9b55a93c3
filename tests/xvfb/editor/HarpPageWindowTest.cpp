#include "EditorInWindow.h"

#include <gtest/gtest.h>

// The harp page on a real display: a right click on a module's free space shows its menu (a
// popup needs a display), a right click where no module lies shows none.
TEST_F (EditorInWindow, HarpPageARightClickOnAModuleShowsItsMenu)
{
    auto* instrument = processor.towerParams[TowerIndex::instrument];
    instrument->setValueNotifyingHost (instrument->convertTo0to1 (1.0f));
    ASSERT_TRUE (pumpUntil ([this] { return ours.harpPage->isShowing(); }));

    auto& page = *ours.harpPage;
    page.setPage (1);
    pump (20);
    settleWindow (window);

    auto rightClickAt = [&page] (juce::Point<float> at)
    {
        const auto now = juce::Time::getCurrentTime();
        page.mouseDown (juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), at,
                                          juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier),
                                          0, 0, 0, 0, 0, &page, &page, now, at, now, 1, false));
    };

    const int windowsBefore = juce::Desktop::getInstance().getNumComponents();
    float before[kHarpParamCount], after[kHarpParamCount];
    processor.currentHarpValues (before);

    // Over the strings, where no module lies: nothing.
    rightClickAt ({ 300.0f, 200.0f });
    pump (60);
    EXPECT_EQ (juce::Desktop::getInstance().getNumComponents(), windowsBefore);

    // The ARC preview and THE HAND's free corner: a menu each time.
    for (const auto at : { juce::Point<float> (700.0f, 460.0f), juce::Point<float> (700.0f, 295.0f) })
    {
        rightClickAt (at);
        EXPECT_TRUE (pumpUntil ([windowsBefore] { return juce::Desktop::getInstance().getNumComponents() > windowsBefore; }))
            << "no menu at " << at.toString();
        EXPECT_TRUE (juce::PopupMenu::dismissAllActiveMenus());
        EXPECT_TRUE (pumpUntil ([windowsBefore] { return juce::Desktop::getInstance().getNumComponents() == windowsBefore; }));
    }

    // A dismissed menu changed nothing.
    processor.currentHarpValues (after);
    for (int i = 0; i < kHarpParamCount; ++i)
        EXPECT_EQ (after[i], before[i]) << i;
}
