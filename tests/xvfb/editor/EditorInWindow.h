#pragma once

#include "editor/TalvOskaEditor.h"
#include "support/TempHome.h"
#include "../WindowPump.h"

#include <gtest/gtest.h>

// A test with one instance and its editor open in a real window, in a home of its own. At the
// end the window lets go of the editor before the editor goes.
struct EditorInWindow : ::testing::Test
{
    TempHome home;
    TalvOskaProcessor processor;
    std::unique_ptr<juce::AudioProcessorEditor> editor { processor.createEditorIfNeeded() };
    TalvOskaEditor& ours = dynamic_cast<TalvOskaEditor&> (*editor);
    ShownWindow window { *editor };

    EditorInWindow()
    {
        pumpUntil ([this] { return editor->isShowing(); });
    }

    ~EditorInWindow() override
    {
        window.clearContentComponent();
        editor.reset();
        pump (20);
    }
};
