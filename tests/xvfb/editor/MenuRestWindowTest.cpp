#include "EditorInWindow.h"
#include "../DisplayInput.h"

#include <gtest/gtest.h>

// A popup menu or a dialog over the editor, used as a person uses it with the display's own
// pointer (XTEST moves it and presses its button; the X server tells each window what it sees):
// the mouse comes onto the editor, a click opens ringer D's METHOD menu (its window reaches below
// the editor's) or the touch writer, the mouse goes on through the menu or across the dialog, and
// a click or Escape closes it. Where the mouse ends away from the editor, the tooltip window goes and the
// editor's refresh rests within about a second, as after a plain exit; where it ends over the
// editor, the tooltip window is there, the refresh keeps running and a tip still shows.
namespace
{
    struct MenuOverEditor : EditorInWindow
    {
        // Where the suite keeps the display's pointer (tests/xvfb/XvfbMain.cpp).
        const juce::Point<int> corner = juce::Desktop::getInstance().getDisplays().getTotalBounds (false).getBottomRight()
                                        - juce::Point<int> (1, 1);
        juce::Point<int> pointer = corner;

        MenuOverEditor() { settleWindow (window); }

        ~MenuOverEditor() override
        {
            juce::PopupMenu::dismissAllActiveMenus();
            if (auto* modal = juce::Component::getCurrentlyModalComponent())
                modal->exitModalState (0);
            pump (50);
            DisplayInput::moveTo (corner.x, corner.y);
            pump (50);
        }

        juce::TooltipWindow* tips() const { return ours.mouseOver.tooltipWindow(); }

        // Moves the pointer in steps of 8 pixels, as a hand does, so every window on the way
        // hears it come and go.
        void slideTo (juce::Point<int> to)
        {
            const auto from = pointer.toFloat();
            const int steps = juce::jmax (1, juce::roundToInt (from.getDistanceFrom (to.toFloat()) / 8.0f));
            for (int i = 1; i <= steps; ++i)
            {
                const auto p = (from + (to.toFloat() - from) * ((float) i / (float) steps)).roundToInt();
                DisplayInput::moveTo (p.x, p.y);
                pump (8);
            }
            pointer = to;
            pump (60);
        }

        void click()
        {
            DisplayInput::button (1, true);
            pump (120);
            DisplayInput::button (1, false);
            pump (120);
        }

        // Slides to a control of the editor and clicks it; the window the click opens on the
        // desktop (a menu or a dialog), or null.
        juce::Component* open (juce::Component& opener)
        {
            auto& desktop = juce::Desktop::getInstance();
            const int before = desktop.getNumComponents();
            slideTo (opener.getScreenBounds().getCentre());
            readDisplayEvents (window);
            click();
            if (! pumpUntil ([&desktop, before] { return desktop.getNumComponents() > before; }, 2000))
                return nullptr;
            auto* opened = desktop.getComponent (desktop.getNumComponents() - 1);
            return pumpUntil ([opened] { return opened->isShowing(); }, 2000) ? opened : nullptr;
        }
    };
}

TEST_F (MenuOverEditor, AfterAMenuOrDialogTheRefreshRestsWithTheMouseAwayAndTipsWorkWithItOver)
{
    ASSERT_TRUE (DisplayInput::available()) << "no XTEST on the display";
    const auto editorArea = editor->getScreenBounds();
    // A bare point of the tower page (the RINGERS zone's caption row), clear of the METHOD menu.
    const juce::Point<int> bare { 600, 390 };
    ASSERT_EQ (ours.getComponentAt (bare), &ours.content);
    // The touch MINE: the WRITE key that opens the touch writer shows.
    auto* touch = processor.towerParams[TowerIndex::touch];
    touch->setValueNotifyingHost (touch->convertTo0to1 ((float) TouchChoice::mine));
    ours.timerCallback();
    ASSERT_TRUE (ours.writeKey.isShowing());

    struct Case
    {
        const char* what;
        bool dialog;          // the touch writer; else ringer D's METHOD menu
        bool endsOverEditor;  // the mouse ends on the editor; else outside it
    };
    const Case cases[] {
        { "the METHOD menu, left through its lower end, a click outside", false, false },
        { "the METHOD menu, left through its lower end, a click back on the editor", false, true },
        { "the touch writer, left beside the editor, Escape", true, false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);

        // The mouse comes: the tooltip window is made and the refresh runs.
        slideTo (editor->localPointToGlobal (bare));
        ASSERT_TRUE (pumpUntil ([this] { return tips() != nullptr; }, 1000)) << "the mouse was not heard coming";
        EXPECT_TRUE (ours.isTimerRunning());

        juce::Component& opener = c.dialog ? static_cast<juce::Component&> (ours.writeKey) : ours.strips[3].methodBox;
        juce::Component::SafePointer<juce::Component> opened (open (opener));
        ASSERT_NE (opened, nullptr) << "nothing opened";
        const auto area = opened->getScreenBounds();
        ASSERT_TRUE (area.intersects (editorArea)) << area.toString();

        if (c.dialog)
        {
            // Across the dialog (it lies over the editor) and out of the editor's right side;
            // Escape there closes it.
            slideTo (area.getCentre());
            slideTo ({ editorArea.getRight() + 20, area.getCentreY() });
            ASSERT_TRUE (pumpUntil ([&opened] { return opened != nullptr && opened->hasKeyboardFocus (true); }, 1000))
                << "the dialog has no keyboard focus";
            DisplayInput::typeKey (0xff1b, false);   // XK_Escape
        }
        else
        {
            // Straight down through the menu to below the editor, then out of the menu's side.
            ASSERT_GT (area.getBottom(), editorArea.getBottom() + 24) << "the menu does not reach below the editor: " << area.toString();
            const juce::Point<int> belowEditor { pointer.x, editorArea.getBottom() + 12 };
            ASSERT_TRUE (area.contains (belowEditor));
            slideTo (belowEditor);
            slideTo ({ area.getRight() + 20, belowEditor.y });

            if (c.endsOverEditor)
            {
                // A press on the editor closes the menu (JUCE hands it to the menu first).
                slideTo (editor->localPointToGlobal (bare));
                click();
            }
            else
            {
                // A click outside every window; a window manager would then give the keyboard
                // focus to what was clicked, and the menu closes as the editor's window loses it
                // (below). (JUCE 7.0.5 alone keeps it open: it reads the button down from the
                // display while the pointer is outside its windows and hears no release there.)
                click();
            }
        }

        // The loop reads the display's events only when the connection brings new data: an event
        // that Xlib read while JUCE waited for the answer to a request (the menu asks where the
        // pointer is 20 times a second) stays in Xlib's queue until the next one comes, and with
        // the mouse away none does. Each try gives the root the focus again (for the click
        // outside) and has the queue read, until what opened is gone. Whether it is gone is
        // asked of the component alone: isShowing() asks the display too (is the window
        // minimised?), and its answers, read every 10 ms, would take the events from the loop.
        auto closed = [&opened] { return opened == nullptr || ! opened->isVisible(); };
        for (int tries = 0; tries < 10 && ! closed(); ++tries)
        {
            if (! c.dialog && ! c.endsOverEditor)
                DisplayInput::focusRoot();
            readDisplayEvents (window);
            pumpUntil (closed, 200);
        }
        ASSERT_TRUE (closed()) << "it did not close";

        if (c.endsOverEditor)
        {
            EXPECT_TRUE (pumpUntil ([this] { return tips() != nullptr; }, 500)) << "no tooltip window with the mouse over the editor";
            pump (1500);
            EXPECT_TRUE (ours.isTimerRunning()) << "the refresh rested under the mouse";

            // A tip still shows on a knob the mouse rests on.
            slideTo (ours.colourKnob.getScreenBounds().getCentre());
            EXPECT_TRUE (pumpUntil ([this] { return tips() != nullptr && tips()->isVisible(); }, 3000)) << "no tip showed";
        }
        else
        {
            pump (60);
            EXPECT_EQ (tips(), nullptr) << "the tooltip window stayed with the mouse away";
            EXPECT_TRUE (pumpUntil ([this] { return ! ours.isTimerRunning(); }, 2000)) << "the refresh never rests";
        }
    }
}
