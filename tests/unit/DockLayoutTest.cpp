#include "panels/DockLayout.h"
#include "panels/RandomDock.h"
#include "panels/RandomGroups.h"
#include "editor/look/Drawing.h"
#include "editor/look/LookAndFeel.h"

#include <gtest/gtest.h>

using namespace talv::oska::ui;

namespace
{
    DockShape shapeFor (int chips, const std::vector<talv::oska::QuickPick>& picks, bool showAmount)
    {
        DockShape s;
        s.chips = chips;
        for (const auto& pick : picks)
            s.quickTextWidths.push_back (talv::oska::plainFont (14.0f).getStringWidth (pick.name));
        s.showAmount = showAmount;
        return s;
    }

    int rowsOf (int chips) { const int c = std::min (chips, 7); return (chips + c - 1) / c; }
}

// Every panel the editor opens, at the editor's 600 px: chips seven to a row, quick picks in
// one row, and an AMOUNT that is wide enough to set and lies wholly inside the dock with its
// caption and word. All seven quick picks of TOWER INTO HARP leave no room on their row, so the
// AMOUNT gets a row of its own and the dock one row more.
TEST (DockLayout, EveryPanelKeepsItsAmountUsable)
{
    // Quick picks are measured in the editor's face, which the shared look makes the default.
    juce::SharedResourcePointer<talv::oska::SharedLookAndFeel> look;
    for (int instrument = 0; instrument < 3; ++instrument)
    {
        for (const bool random : { true, false })
        {
            SCOPED_TRACE (juce::String (random ? "RANDOM " : "RESET ") + juce::String (instrument));
            const int chips = talv::oska::randomGroups (instrument).size();
            const auto shape = shapeFor (chips, random ? talv::oska::randomQuickPicks (instrument)
                                                       : talv::oska::resetQuickPicks (instrument), random);
            const int extra = dockExtraHeight (600, shape);
            EXPECT_EQ (extra, random && instrument == 2 ? 30 : 0);

            const int height = 116 + 30 * rowsOf (chips) + extra;
            const auto g = layoutDock (600, height, shape);
            const juce::Rectangle<int> inner { 16, 38, 568, height - 38 };

            ASSERT_EQ ((int) g.chips.size(), chips);
            EXPECT_EQ (g.chips[0].getWidth(), chips == 6 ? 89 : 76);
            EXPECT_EQ (g.rows, rowsOf (chips));
            for (const auto& r : g.chips)
                EXPECT_TRUE (inner.contains (r)) << r.toString();

            const auto quickRow = g.quicks.front().getY();
            for (const auto& q : g.quicks)
            {
                EXPECT_EQ (q.getY(), quickRow);
                EXPECT_GE (q.getWidth(), 66);
                EXPECT_TRUE (inner.contains (q)) << q.toString();
            }

            if (random)
            {
                EXPECT_GE (g.slider.getWidth(), kMinAmountWidth);
                EXPECT_TRUE (inner.contains (g.slider)) << g.slider.toString();
                EXPECT_TRUE (inner.contains (g.caption)) << g.caption.toString();
                EXPECT_LE (g.amountWord.getRight(), 600);
                for (const auto& q : g.quicks)
                {
                    EXPECT_FALSE (q.intersects (g.slider));
                    EXPECT_FALSE (q.intersects (g.caption));
                }
                EXPECT_EQ (g.amountRow, instrument == 2);
                EXPECT_LE (g.slider.getBottom() + 6, g.rollKey.getY());   // clear of the bottom band
            }
            else
            {
                EXPECT_TRUE (g.slider.isEmpty());
            }

            // The bottom band, from the right.
            EXPECT_EQ (g.rollKey, juce::Rectangle<int> (496, height - 36, 88, 24));
            EXPECT_EQ (g.closeKey, juce::Rectangle<int> (414, height - 36, 76, 24));
            EXPECT_EQ (g.bottomLine, juce::Rectangle<int> (16, height - 36, 414 - 28, 24));
        }
    }
}

TEST (DockLayout, NarrowDocksThirdKeyAndAmountWords)
{
    DockShape s;
    s.chips = 6;
    s.quickTextWidths = { 30 };
    s.thirdVisible = true;
    s.thirdOn = true;
    auto g = layoutDock (500, 146, s);
    EXPECT_FALSE (g.wide);
    EXPECT_TRUE (g.caption.isEmpty());
    EXPECT_EQ (g.quicks[0].getWidth(), 56);
    EXPECT_EQ (g.slider.getX(), 16 + 56 + 6 + 4);
    EXPECT_EQ (g.thirdKey, juce::Rectangle<int> (500 - 186 - 6 - 128, 110, 128, 24));
    EXPECT_EQ (g.bottomLine.getRight(), g.thirdKey.getX() - 12);

    s.thirdOn = false;
    EXPECT_EQ (layoutDock (500, 146, s).thirdKey.getWidth(), 92);

    // Nothing comes out negative on a dock too small for its keys.
    g = layoutDock (40, 20, s);
    for (const auto& r : { g.slider, g.rollKey, g.closeKey, g.thirdKey, g.bottomLine })
        EXPECT_GE (r.getWidth(), 0);

    const std::pair<int, const char*> words[] { { 0, "SUBTLE  0%" }, { 24, "SUBTLE  24%" }, { 25, "MILD  25%" },
                                                { 79, "BOLD  79%" }, { 80, "WILD  80%" }, { 100, "WILD  100%" } };
    for (const auto& [value, text] : words)
        EXPECT_EQ (amountText (value), text);
}

// The dock as a component: ticks, quick picks, its state string, its keys, and what a click on
// a chip leaves for Return.
TEST (RandomDockComponent, TicksPicksStateAndKeys)
{
    std::vector<RandomDock::Chip> chips { { "BELLS", "b" }, { "METHODS", "m" }, { "CARDS", "c" } };
    std::vector<RandomDock::Quick> quicks { { "THE LINE", { "METHODS", "CARDS" } }, { "ALL", { "BELLS", "METHODS", "CARDS" } } };
    RandomDock dock (chips, quicks, { "METHODS" }, { "RANDOM", "ROLL", "CLOSE", "rt", "ct", "HINT", true });
    dock.setBounds (0, 0, 600, 146);

    juce::StringArray rolled;
    float rolledAmount = -1.0f;
    int rolls = 0, closes = 0;
    dock.onRoll = [&] (const juce::StringArray& names, float a) { rolled = names; rolledAmount = a; ++rolls; };
    dock.onClose = [&] { ++closes; };

    EXPECT_EQ (dock.getState(), "60|METHODS");
    EXPECT_EQ (dock.quickKey (0).getTooltip(), "Tick METHODS, CARDS");
    EXPECT_EQ (dock.quickKey (1).getTooltip(), "Tick everything");

    // A chip clicked toggles; the action key follows whether anything is ticked.
    dock.chipKey (1).setToggleState (false, juce::sendNotificationSync);
    dock.chipKey (1).onClick();
    EXPECT_FALSE (dock.rollKey.isEnabled());
    dock.chipKey (0).triggerClick();
    juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
    EXPECT_TRUE (dock.chipKey (0).getToggleState());
    EXPECT_TRUE (dock.rollKey.isEnabled());

    // Nothing of the dock takes the keyboard focus from it: Return after a click still rolls.
    for (int i = 0; i < dock.getNumChildComponents(); ++i)
        EXPECT_FALSE (dock.getChildComponent (i)->getWantsKeyboardFocus()) << dock.getChildComponent (i)->getName();
    EXPECT_TRUE (dock.getWantsKeyboardFocus());
    EXPECT_TRUE (dock.keyPressed (juce::KeyPress (juce::KeyPress::returnKey)));
    EXPECT_EQ (rolls, 1);
    EXPECT_EQ (rolled, juce::StringArray ({ "BELLS" }));
    EXPECT_FLOAT_EQ (rolledAmount, 0.6f);
    EXPECT_FALSE (dock.keyPressed (juce::KeyPress (juce::KeyPress::returnKey, juce::ModifierKeys::shiftModifier, 0)));
    EXPECT_EQ (rolls, 1);
    EXPECT_TRUE (dock.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
    EXPECT_EQ (closes, 1);
    EXPECT_FALSE (dock.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey, juce::ModifierKeys::ctrlModifier, 0)));

    // A quick pick replaces the ticks.
    dock.quickKey (0).onClick();
    EXPECT_EQ (dock.ticked(), juce::StringArray ({ "METHODS", "CARDS" }));

    // State strings: clamps, a damaged text, names that are no chip.
    dock.setState ("140|CARDS BELLS");
    EXPECT_EQ (dock.getState(), "100|BELLS CARDS");
    dock.setState ("no bar at all");
    EXPECT_EQ (dock.getState(), "100|BELLS CARDS");
    dock.setState ("-5|TOWN");
    EXPECT_EQ (dock.getState(), "0|");
    EXPECT_FALSE (dock.rollKey.isEnabled());
    dock.roll();
    EXPECT_EQ (rolls, 1);

    // The third key: hidden, ORIGINAL, BACK TO RANDOM (wider); the same flags again change nothing.
    EXPECT_FALSE (dock.thirdKey.isVisible());
    dock.setOriginalKey (true, false);
    EXPECT_TRUE (dock.thirdKey.isVisible());
    EXPECT_EQ (dock.thirdKey.getButtonText(), "ORIGINAL");
    EXPECT_EQ (dock.thirdKey.getWidth(), 92);
    dock.setOriginalKey (true, true);
    EXPECT_EQ (dock.thirdKey.getButtonText(), "BACK TO RANDOM");
    EXPECT_TRUE (dock.thirdKey.getToggleState());
    EXPECT_EQ (dock.thirdKey.getWidth(), 128);
    dock.thirdKey.setBounds (1, 2, 3, 4);
    dock.setOriginalKey (true, true);
    EXPECT_EQ (dock.thirdKey.getBounds(), juce::Rectangle<int> (1, 2, 3, 4));
}
