// The Windows module's editor as a host opens it: in a window of the host's own, attached as a
// child window, drawn, closed and opened again, while the instance plays.

#include "../host/LoadedPlugin.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <gtest/gtest.h>

#include <set>

#ifndef NOMINMAX
 #define NOMINMAX
#endif
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

namespace
{
    // Distinct colours in a picture: a drawn editor has text and edges (many), an empty or black
    // window has one or two.
    int distinctColours (const juce::Image& image)
    {
        std::set<juce::uint32> colours;
        const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::readOnly);
        for (int y = 0; y < image.getHeight(); y += 2)
            for (int x = 0; x < image.getWidth(); x += 2)
                colours.insert (pixels.getPixelColour (x, y).getARGB());
        return (int) colours.size();
    }

    void playBlocks (juce::AudioPluginInstance& instance, int blocks)
    {
        juce::AudioBuffer<float> audio (juce::jmax (instance.getTotalNumInputChannels(), instance.getTotalNumOutputChannels()), 512);
        for (int i = 0; i < blocks; ++i)
        {
            juce::MidiBuffer midi;
            midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 0);
            midi.addEvent (juce::MidiMessage::noteOff (1, 60), 256);
            audio.clear();
            instance.processBlock (audio, midi);
        }
    }
}

struct WindowsEditor : LoadedPlugin {};

TEST_F (WindowsEditor, OpensDrawsClosesAndReopensWhilePlaying)
{
    auto instance = createInstance();
    ASSERT_NE (instance, nullptr);
    ASSERT_TRUE (instance->hasEditor());
    instance->prepareToPlay (48000.0, 512);

    for (int round = 0; round < 2; ++round)
    {
        SCOPED_TRACE ("opening " + std::to_string (round + 1));
        std::unique_ptr<juce::AudioProcessorEditor> editor (instance->createEditorIfNeeded());
        ASSERT_NE (editor, nullptr);
        EXPECT_GE (editor->getWidth(), 400);
        EXPECT_GE (editor->getHeight(), 300);

        juce::DocumentWindow window ("TALV OSKA host window", juce::Colours::black, 0, true);
        window.setUsingNativeTitleBar (true);
        window.setContentNonOwned (editor.get(), true);
        window.setTopLeftPosition (40, 40);
        window.setVisible (true);

        // The plug-in draws into a child window of the host's window, from its own message
        // handling: pump the loop while the instance plays.
        for (int i = 0; i < 20; ++i)
        {
            playBlocks (*instance, 4);
            juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
        }

        const auto hostWindow = static_cast<HWND> (window.getWindowHandle());
        ASSERT_NE (hostWindow, nullptr);
        EXPECT_NE (GetWindow (hostWindow, GW_CHILD), nullptr) << "the plug-in attached no child window";

        const auto picture = juce::createSnapshotOfNativeWindow (hostWindow);
        ASSERT_TRUE (picture.isValid());
        EXPECT_GE (distinctColours (picture), 16) << "the editor's window looks empty";

        window.clearContentComponent();
        editor.reset();
        EXPECT_EQ (instance->getActiveEditor(), nullptr);
    }

    instance->releaseResources();
}
