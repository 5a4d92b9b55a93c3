#include "editor/TalvOskaEditor.h"
#include "editor/look/LookAndFeel.h"
#include "support/TempHome.h"
#include "../WindowPump.h"

#include <gtest/gtest.h>

// The editor on a real display: in a window, resized through every size, its view menu shown
// and dismissed, closed; twenty times over two instances.
TEST (EditorWindow, OpensResizesShowsItsMenuAndCloses)
{
    TempHome home;
    TalvOskaProcessor first, second;
    const int desktopBefore = juce::Desktop::getInstance().getNumComponents();

    for (int round = 0; round < 20; ++round)
    {
        auto& processor = round % 2 == 0 ? first : second;
        SCOPED_TRACE (round);

        std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditorIfNeeded());
        ASSERT_NE (editor, nullptr);
        auto* ours = dynamic_cast<TalvOskaEditor*> (editor.get());
        ASSERT_NE (ours, nullptr);

        ShownWindow window (*editor);
        EXPECT_TRUE (pumpUntil ([&editor] { return editor->isShowing(); }));

        for (const float scale : windowScales)
        {
            editor->setSize (juce::roundToInt (1000 * scale), juce::roundToInt (640 * scale));
            pump (20);
            EXPECT_EQ (editor->getWidth(), juce::roundToInt (1000 * scale));
            EXPECT_FLOAT_EQ (ours->content.getTransform().mat00, (float) editor->getWidth() / 1000.0f);
        }

        // The SKIN key opens the view menu inside the editor, whole (the key sits at the right
        // edge, so the menu opens leftwards); it is dismissed again.
        const int childrenBefore = ours->content.getNumChildComponents();
        ours->viewKey.triggerClick();
        EXPECT_TRUE (pumpUntil ([&] { return ours->content.getNumChildComponents() > childrenBefore; }))
            << "no menu was shown";
        if (ours->content.getNumChildComponents() > childrenBefore)
        {
            const auto* menu = ours->content.getChildComponent (ours->content.getNumChildComponents() - 1);
            EXPECT_TRUE (menu->isVisible());
            EXPECT_TRUE (ours->content.getLocalBounds().contains (menu->getBounds())) << menu->getBounds().toString();
        }
        EXPECT_TRUE (juce::PopupMenu::dismissAllActiveMenus());
        EXPECT_TRUE (pumpUntil ([&] { return ours->content.getNumChildComponents() == childrenBefore; }));

        window.clearContentComponent();
        editor.reset();
        pump (20);
        EXPECT_FALSE ((bool) processor.onStatus);
    }

    pump (100);
    EXPECT_EQ (juce::Desktop::getInstance().getNumComponents(), desktopBefore);
    EXPECT_EQ (dynamic_cast<talv::oska::LookAndFeel*> (&juce::LookAndFeel::getDefaultLookAndFeel()), nullptr);
}
