#include "editor/TalvOskaEditor.h"
#include "support/TempHome.h"
#include "../WindowPump.h"

#include <gtest/gtest.h>

// The thank-you page keeps the keyboard in a real window. The window is laid out as the
// standalone program's: the editor, and above it a key that takes the keyboard focus when clicked
// and opens a modal file dialog (JUCE's Options > Load a saved state). With the page showing, the
// key is clicked, the dialog cancelled and the window given the focus back, which hands it to the
// key that held it before: Escape still closes the page.
namespace
{
    struct StandaloneLikeWindow : juce::DocumentWindow
    {
        juce::TextButton options { "Options" };
        juce::Component holder;

        explicit StandaloneLikeWindow (juce::Component& editor)
            : juce::DocumentWindow ("TALV OSKA", juce::Colours::black, juce::DocumentWindow::closeButton)
        {
            setUsingNativeTitleBar (true);
            holder.addAndMakeVisible (options);
            holder.addAndMakeVisible (editor);
            holder.setSize (editor.getWidth(), editor.getHeight() + 30);
            options.setBounds (8, 4, 60, 22);
            editor.setTopLeftPosition (0, 30);
            setContentNonOwned (&holder, true);
            setVisible (true);
        }
    };

    bool windowFocused (juce::Component& window)
    {
        return window.getPeer() != nullptr && window.getPeer()->isFocused();
    }

    void giveFocus (juce::Component& window)
    {
        window.toFront (true);
        if (auto* peer = window.getPeer())
            peer->grabFocus();
        pumpUntil ([&window] { return windowFocused (window); });
        pump (100);
    }

    void clickAt (juce::Component& c, juce::Point<int> at)
    {
        auto* peer = c.getPeer();
        ASSERT_NE (peer, nullptr);
        const auto inPeer = peer->getComponent().getLocalPoint (&c, at).toFloat();
        const auto t = juce::Time::currentTimeMillis();
        peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, inPeer,
                                juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier), 0.0f, 0.0f, t);
        peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, inPeer, juce::ModifierKeys(), 0.0f, 0.0f, t + 20);
        pump (30);
    }

    juce::Button* findButton (juce::Component& c, const juce::String& text)
    {
        if (auto* b = dynamic_cast<juce::Button*> (&c); b != nullptr && b->getButtonText() == text)
            return b;
        for (auto* child : c.getChildren())
            if (auto* found = findButton (*child, text))
                return found;
        return nullptr;
    }
}

TEST (ThanksPageWindow, EscapeClosesThePageAfterACancelledDialog)
{
    TempHome home;
    TalvOskaProcessor processor;
    std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditorIfNeeded());
    auto* ours = dynamic_cast<TalvOskaEditor*> (editor.get());
    ASSERT_NE (ours, nullptr);

    StandaloneLikeWindow window (*editor);
    ASSERT_TRUE (pumpUntil ([&editor] { return editor->isShowing(); }));
    settleWindow (window);
    giveFocus (window);
    ASSERT_TRUE (windowFocused (window));

    std::unique_ptr<juce::FileChooser> chooser;
    bool cancelled = false;
    window.options.setTriggeredOnMouseDown (true);
    window.options.onClick = [&chooser, &cancelled]
    {
        chooser = std::make_unique<juce::FileChooser> ("Load a saved state", juce::File(), "*", false);
        chooser->launchAsync (juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles,
                              [&cancelled] (const juce::FileChooser& fc) { cancelled = fc.getResults().isEmpty(); });
    };

    for (int round = 0; round < 2; ++round)
    {
        SCOPED_TRACE ("round " + juce::String (round));
        auto& page = ours->thanksPage;
        ours->thanksSpot.onClick();
        pump (60);
        ASSERT_TRUE (page.isShowing());
        EXPECT_TRUE (page.hasKeyboardFocus (false));

        // The key: it takes the focus at the press and opens the dialog.
        cancelled = false;
        clickAt (window.options, window.options.getLocalBounds().getCentre());
        ASSERT_TRUE (pumpUntil ([] { return juce::Component::getCurrentlyModalComponent() != nullptr; }));
        auto* dialog = juce::Component::getCurrentlyModalComponent();
        ASSERT_TRUE (pumpUntil ([dialog] { return dialog->isShowing(); }));
        giveFocus (*dialog);

        auto* cancel = findButton (*dialog, "Cancel");
        ASSERT_NE (cancel, nullptr);
        clickAt (*cancel, cancel->getLocalBounds().getCentre());
        ASSERT_TRUE (pumpUntil ([] { return juce::Component::getCurrentlyModalComponent() == nullptr; }));
        ASSERT_TRUE (pumpUntil ([&cancelled] { return cancelled; }));

        // The window is given the focus back; Escape reaches the page.
        giveFocus (window);
        ASSERT_TRUE (page.isVisible());
        if (auto* peer = window.getPeer())
            peer->handleKeyPress (juce::KeyPress (juce::KeyPress::escapeKey));
        pump (30);
        EXPECT_FALSE (page.isVisible()) << "Escape did not close the page";
        if (page.isVisible())
            page.mouseUp (juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), {}, {}, 0, 0, 0, 0, 0,
                                            &page, &page, juce::Time::getCurrentTime(), {}, juce::Time::getCurrentTime(), 1, false));
    }

    chooser.reset();
    window.clearContentComponent();
    window.holder.removeAllChildren();
    editor.reset();
    pump (20);
}
