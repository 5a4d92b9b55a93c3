#include "EditorInWindow.h"
#include "panels/HistoryRows.h"
#include "processor/StepNames.h"

#include <gtest/gtest.h>

// The HISTORY panel in a real window, with more steps than its list shows: it opens with the now
// row whole in view (at the top when nothing can be redone, scrolled as little as needed when the
// now row lies further down), and again after it is closed and opened, at 100 % and 175 %.
TEST_F (EditorInWindow, HistoryOpensWithTheNowRowWholeInView)
{
    constexpr int steps = 24;
    auto makeSteps = [this]
    {
        processor.flushParameterState();
        processor.undoManager.clearUndoHistory();
        for (int i = 0; i < steps; ++i)
        {
            processor.undoManager.beginNewTransaction (stepName ("STEP " + juce::String (i)));
            float t[kTowerParamCount];
            processor.currentTowerValues (t);
            t[TowerIndex::bells] = (float) (4 + i % 2);
            processor.applyTowerValues (t);
            processor.flushParameterState();
        }
    };

    struct Case { float scale; int undone; };
    const Case cases[] { { 1.0f, 0 }, { 1.0f, 18 }, { 1.75f, 0 }, { 1.75f, 18 } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE ("scale " + juce::String (c.scale) + ", " + juce::String (c.undone) + " steps undone");
        editor->setSize (juce::roundToInt (1000 * c.scale), juce::roundToInt (640 * c.scale));
        makeSteps();
        for (int i = 0; i < c.undone; ++i)
            processor.undoStep();
        pump (60);

        for (int opening = 0; opening < 2; ++opening)
        {
            ours.historyKey.onClick();   // open
            auto* panel = ours.historyPanel.get();
            ASSERT_NE (panel, nullptr);
            ASSERT_TRUE (pumpUntil ([panel] { return panel->isShowing(); }));
            pump (300);   // a poll or more

            const auto& names = panel->shownNames();
            const int now = talv::oska::ui::historyNowRow (names);
            ASSERT_EQ (now, c.undone);
            auto* viewport = panel->list.getViewport();
            ASSERT_NE (viewport, nullptr);
            const int rowHeight = panel->list.getRowHeight();
            const int top = viewport->getViewPositionY();
            const int visible = viewport->getMaximumVisibleHeight();
            ASSERT_GT (talv::oska::ui::historyRowCount (names) * rowHeight, visible) << "all rows fit";

            EXPECT_GE (now * rowHeight, top) << "the now row starts above the list";
            EXPECT_LE ((now + 1) * rowHeight, top + visible) << "the now row ends below the list";
            if (c.undone == 0)
                EXPECT_EQ (top, 0) << "the now row is not the top row";
            else
                EXPECT_EQ ((now + 1) * rowHeight, top + visible) << "scrolled further than needed";

            ours.historyKey.onClick();   // close
            pump (30);
            ASSERT_EQ (ours.historyPanel, nullptr);
        }
    }
}
