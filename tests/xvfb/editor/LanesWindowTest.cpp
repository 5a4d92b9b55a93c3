#include "editor/look/LookAndFeel.h"
#include "processor/TalvOskaProcessor.h"
#include "support/TempHome.h"
#include "views/LanesGeometry.h"
#include "views/LanesView.h"
#include "../WindowPump.h"

#include <gtest/gtest.h>

// The lanes view in a real window: its step menu and lane menu shown on the display and
// dismissed (nothing changes), and a menu still open when the view goes away answers nothing.
TEST (LanesWindow, ShowsItsMenusAndSurvivesTheirAnswerAfterItIsGone)
{
    TempHome home;
    juce::SharedResourcePointer<talv::oska::SharedLookAndFeel> look;
    TalvOskaProcessor processor;
    processor.stopTimer();
    const auto before = processor.held;

    auto view = std::make_unique<talv::morvatek::ui::LanesView> (processor, [] (const juce::String&) {});
    view->setSize (952, 214);

    ShownWindow window (*view, "LANES");
    ASSERT_TRUE (pumpUntil ([&view] { return view->isShowing(); }));
    settleWindow (window);

    auto rightPress = [&view] (juce::Point<int> pos)
    {
        auto source = juce::Desktop::getInstance().getMainMouseSource();
        view->mouseDown (juce::MouseEvent (source, pos.toFloat(), juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier),
                                           0.0f, 0.0f, 0.0f, 0.0f, 0.0f, view.get(), view.get(), juce::Time::getCurrentTime(),
                                           pos.toFloat(), juce::Time::getCurrentTime(), 1, false));
    };

    const auto step = talv::morvatek::ui::laneCell (952, 2, 5).getCentre().toInt();
    for (const auto pos : { step, juce::Point<int> { 120, 60 } })
    {
        const int windowsBefore = juce::Desktop::getInstance().getNumComponents();
        rightPress (pos);
        EXPECT_TRUE (pumpUntil ([windowsBefore] { return juce::Desktop::getInstance().getNumComponents() > windowsBefore; }))
            << "no menu was shown";
        EXPECT_TRUE (juce::PopupMenu::dismissAllActiveMenus());
        EXPECT_TRUE (pumpUntil ([windowsBefore] { return juce::Desktop::getInstance().getNumComponents() == windowsBefore; }));
    }
    EXPECT_EQ (processor.held, before);
    EXPECT_FALSE (processor.laneEditStart.has_value());

    // The view goes while its menu is open; the dismissed menu's answer finds no view.
    const int windowsBefore = juce::Desktop::getInstance().getNumComponents();
    rightPress (step);
    ASSERT_TRUE (pumpUntil ([windowsBefore] { return juce::Desktop::getInstance().getNumComponents() > windowsBefore; }));
    window.clearContentComponent();
    view.reset();
    juce::PopupMenu::dismissAllActiveMenus();
    pump (100);
    EXPECT_EQ (processor.held, before);
    EXPECT_FALSE (processor.undoManager.canUndo());
}
