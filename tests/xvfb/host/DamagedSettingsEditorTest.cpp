#include "HostedRig.h"

// The editor settings file holding a value written as elements, text then an element that holds
// one: JUCE 7.0.5's XML writer crashed on that shape when the editor read the file, and took the
// host with it. The hosted editor opens over it in a real window at the scale the file's other
// value gives, and leaves the file as it was.
TEST (HostedEditor, OpensOverASettingsFileHoldingElementsInAValue)
{
    PluginHome home;
    const auto settings = home.folder.getChildFile (".config/Quenlaw/TALV OSKA.settings");
    ASSERT_TRUE (settings.getParentDirectory().createDirectory());
    const juce::String text ("<PROPERTIES><VALUE name=\"random\">t<A><B/></A></VALUE><VALUE name=\"scale\" val=\"1.25\"/></PROPERTIES>");
    ASSERT_TRUE (settings.replaceWithText (text));

    auto instance = loadTalvOska();
    ASSERT_NE (instance, nullptr);
    std::unique_ptr<juce::AudioProcessorEditor> editor (instance->createEditor());
    ASSERT_NE (editor, nullptr);
    EXPECT_EQ (editor->getWidth(), 1250);

    juce::DocumentWindow window ("TALV OSKA", juce::Colours::black, juce::DocumentWindow::closeButton);
    window.setUsingNativeTitleBar (true);
    window.setContentNonOwned (editor.get(), true);
    window.setVisible (true);
    EXPECT_TRUE (pumpUntil ([&editor] { return editor->isShowing(); }));

    pump (30);
    window.setVisible (false);
    window.clearContentComponent();
    editor.reset();
    EXPECT_EQ (settings.loadFileAsString(), text);
}
