/*
 * Checks that a hosted plug-in editor can be opened, resized, covered by a menu and closed again
 * and again without leaving a component on the desktop. Two instances stay loaded together and
 * take turns, so an editor closes while the other instance lives on. The test runs its own message
 * loop through pump and pumpUntil, since window and menu events arrive only while messages are
 * dispatched.
 */
#include "../WindowPump.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <gtest/gtest.h>

#include <cstdlib>

// The built VST3 opened the way a host opens it: JUCE's VST3 hosting creates the instance and
// its editor view, which lives in a window of ours. Each round resizes it from 70 to 175 %,
// shows and dismisses a menu over it and closes it; twenty rounds over two instances.
TEST (HostedEditor, TwentyRoundsOverTwoInstances)
{
    // The random Uuid keeps runs apart. HOME has to point here before the plug-in is loaded, so
    // that settings left by an earlier run can't change the editor's opening size.
    const auto home = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("talv-xvfb-" + juce::Uuid().toString());
    home.createDirectory();
    ::setenv ("HOME", home.getFullPathName().toRawUTF8(), 1);

    juce::AudioPluginFormatManager formats;
    formats.addFormat (new juce::VST3PluginFormat());
    juce::OwnedArray<juce::PluginDescription> found;
    formats.getFormat (0)->findAllTypesForFile (found, TALV_OSKA_VST3_PATH);
    ASSERT_EQ (found.size(), 1);

    juce::String error;
    std::unique_ptr<juce::AudioPluginInstance> instances[2];
    for (auto& instance : instances)
    {
        instance = formats.createPluginInstance (*found[0], 48000.0, 512, error);
        ASSERT_NE (instance, nullptr) << error;
        instance->prepareToPlay (48000.0, 512);
    }

    // The baseline for the last check, taken before a window or menu of this test exists.
    const int desktopBefore = juce::Desktop::getInstance().getNumComponents();

    for (int round = 0; round < 20; ++round)
    {
        SCOPED_TRACE (round);
        // Even rounds use instance 0 and odd rounds instance 1, so each gets ten editors.
        auto& instance = *instances[round % 2];
        ASSERT_TRUE (instance.hasEditor());

        {
            std::unique_ptr<juce::AudioProcessorEditor> editor (instance.createEditor());
            ASSERT_NE (editor, nullptr);
            EXPECT_EQ (editor->getWidth(), 1000);
            EXPECT_EQ (editor->getHeight(), 640);

            juce::DocumentWindow window ("TALV OSKA", juce::Colours::black, juce::DocumentWindow::closeButton);
            window.setUsingNativeTitleBar (true);
            // The window doesn't own the editor; true makes it follow the editor's size, so the
            // setSize calls below resize both.
            window.setContentNonOwned (editor.get(), true);
            window.setResizable (true, false);
            window.setVisible (true);
            EXPECT_TRUE (pumpUntil ([&editor] { return editor->isShowing(); }));

            for (const float scale : windowScales)
            {
                const int w = juce::roundToInt (1000 * scale), h = juce::roundToInt (640 * scale);
                editor->setSize (w, h);
                pump (30);
                EXPECT_EQ (editor->getWidth(), w);
                EXPECT_EQ (editor->getHeight(), h);
            }

            juce::PopupMenu menu;
            menu.addItem (1, "ONE");
            menu.addItem (2, "TWO");
            // -1 stands for no answer yet: the items would give 1 or 2, and a dismissed menu gives
            // 0.
            int result = -1;
            menu.showMenuAsync (juce::PopupMenu::Options().withTargetComponent (editor.get()), [&result] (int r) { result = r; });
            EXPECT_TRUE (pumpUntil ([] { return juce::Desktop::getInstance().getNumComponents() > 1; })) << "no menu was shown";
            EXPECT_TRUE (juce::PopupMenu::dismissAllActiveMenus());
            EXPECT_TRUE (pumpUntil ([&result] { return result == 0; }));

            // Lets go of the editor while both objects are alive; at the end of the block the
            // window is destroyed first, then the editor.
            window.clearContentComponent();
        }
        pump (30);
    }

    for (auto& instance : instances)
    {
        instance->releaseResources();
        instance.reset();
    }
    pump (100);
    EXPECT_EQ (juce::Desktop::getInstance().getNumComponents(), desktopBefore);
    // Comes last, when both instances are gone and can't write to the folder any more.
    home.deleteRecursively();
}
