#pragma once

#include "../DisplayInput.h"
#include "../WindowPump.h"
#include "support/ScriptedPlayHead.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <thread>

// What the hosted window tests share: the built VST3 loaded through JUCE's hosting, an instance
// that plays on a thread of its own as a host's audio thread would, and its editor in a window
// of ours that the X server clicks into.

// A fresh HOME for the plug-in's settings, removed at the end.
struct PluginHome
{
    juce::File folder = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("talv-xvfb-" + juce::Uuid().toString());

    PluginHome()
    {
        folder.createDirectory();
        ::setenv ("HOME", folder.getFullPathName().toRawUTF8(), 1);
        ::unsetenv ("XDG_CONFIG_HOME");   // the editor settings file lies under HOME too
    }

    ~PluginHome() { folder.deleteRecursively(); }
};

inline std::unique_ptr<juce::AudioPluginInstance> loadTalvOska()
{
    juce::AudioPluginFormatManager formats;
    formats.addFormat (new juce::VST3PluginFormat());
    juce::OwnedArray<juce::PluginDescription> found;
    formats.getFormat (0)->findAllTypesForFile (found, TALV_OSKA_VST3_PATH);
    if (found.size() != 1)
        return nullptr;
    juce::String error;
    return formats.createPluginInstance (*found[0], 48000.0, 512, error);
}

// The parameter as the host sees it, found by its name.
inline juce::AudioProcessorParameter* hostParameter (juce::AudioPluginInstance& instance, const juce::String& name)
{
    for (auto* p : instance.getParameters())
        if (p->getName (64) == name)
            return p;
    ADD_FAILURE() << "the host sees no parameter " << name;
    return nullptr;
}

inline juce::String hostText (juce::AudioPluginInstance& instance, const juce::String& name)
{
    auto* p = hostParameter (instance, name);
    return p != nullptr ? p->getCurrentValueAsText() : juce::String();
}

// One attribute of the plug-in's own stored state as the host gets it: the host's block holds
// the component's stream, which is the plug-in's XML.
inline juce::String storedAttribute (juce::AudioPluginInstance& instance, const juce::String& element, const juce::String& attribute)
{
    juce::MemoryBlock block;
    instance.getStateInformation (block);
    const auto outer = juce::AudioProcessor::getXmlFromBinary (block.getData(), (int) block.getSize());
    if (outer == nullptr || outer->getChildByName ("IComponent") == nullptr)
        return "(no host state)";
    juce::MemoryBlock component;
    component.fromBase64Encoding (outer->getChildByName ("IComponent")->getAllSubText());
    const auto inner = juce::AudioProcessor::getXmlFromBinary (component.getData(), (int) component.getSize());
    if (inner == nullptr)
        return "(no plug-in state)";
    for (auto* e : inner->getChildIterator())
        if (e->hasTagName (element))
            return e->getStringAttribute (attribute, "(no attribute)");
    if (auto* e = inner->getChildByName (element))
        return e->getStringAttribute (attribute);
    return "(no " + element + ")";
}

// Keeps an instance playing: a thread runs its blocks at about the pace of the audio, with a
// running transport and a held chord (C E G C), and counts the MIDI it sends out.
class PlayingInstance
{
public:
    explicit PlayingInstance (juce::AudioPluginInstance& i) : instance (i)
    {
        instance.enableAllBuses();
        instance.prepareToPlay (48000.0, blockSize);
        instance.setPlayHead (&playHead);
        playHead.playing = true;
        thread = std::thread ([this] { run(); });
    }

    ~PlayingInstance()
    {
        running = false;
        thread.join();
        instance.setPlayHead (nullptr);
        instance.releaseResources();
    }

    int eventsOut() const { return events.load(); }

private:
    void run()
    {
        const int channels = juce::jmax (2, instance.getTotalNumInputChannels(), instance.getTotalNumOutputChannels());
        juce::AudioBuffer<float> audio (channels, blockSize);
        juce::MidiBuffer midi;
        bool first = true;
        while (running)
        {
            audio.clear();
            midi.clear();
            if (first)
                for (const int note : { 48, 52, 55, 60 })
                    midi.addEvent (juce::MidiMessage::noteOn (1, note, (juce::uint8) 100), 0);
            first = false;
            instance.processBlock (audio, midi);
            events += midi.getNumEvents();
            playHead.ppq += blockSize / 48000.0 * playHead.bpm / 60.0;
            std::this_thread::sleep_for (std::chrono::milliseconds (10));
        }
    }

    static constexpr int blockSize = 480;
    juce::AudioPluginInstance& instance;
    ScriptedPlayHead playHead;
    std::atomic<bool> running { true };
    std::atomic<int> events { 0 };
    std::thread thread;
};

// An instance's editor in a window of ours at a place on the screen, sized to a scale of its
// 1000 x 640 design. Clicks and keys come from the X server at design points.
class HostedWindow
{
public:
    HostedWindow (juce::AudioPluginInstance& instance, juce::Point<int> topLeft, float scaleToUse, int settleMs = 300)
        : scale (scaleToUse), editor (instance.createEditor())
    {
        if (editor == nullptr)
            return;
        window.setUsingNativeTitleBar (true);
        window.setContentNonOwned (editor.get(), true);
        window.setTopLeftPosition (topLeft);
        window.setVisible (true);
        pumpUntil ([this] { return editor->isShowing(); });
        editor->setSize (juce::roundToInt (1000 * scale), juce::roundToInt (640 * scale));
        // The display maps the plug-in's own window in its own time, inside the host's view
        // inside our window: wait until it lies under the editor's centre, three deep.
        const auto centre = onScreen ({ 500.0f, 320.0f });
        mapped = pumpUntil ([centre] { return DisplayInput::depthAt (centre.x, centre.y) >= 3; });
        pump (settleMs);
    }

    ~HostedWindow()
    {
        window.clearContentComponent();
        editor.reset();
        pump (30);
    }

    bool open() const { return editor != nullptr && editor->isShowing() && mapped; }

    // The screen position of a design point (x, y in the 1000 x 640 layout).
    juce::Point<int> onScreen (juce::Point<float> design) const
    {
        return editor->localPointToGlobal ((design * scale).roundToInt());
    }

    void press (juce::Point<float> design, int button = 1)
    {
        const auto at = onScreen (design);
        DisplayInput::moveTo (at.x, at.y);
        pump (30);
        DisplayInput::button (button, true);
        pump (40);
    }

    void release (int button = 1)
    {
        DisplayInput::button (button, false);
        pump (40);
    }

    void click (juce::Point<float> design, int button = 1)
    {
        press (design, button);
        release (button);
    }

    // Ctrl+Z typed on the keyboard: it reaches the plug-in's window only if the editor took the
    // keyboard focus at the click before (there is no window manager to give it).
    void undoKey()
    {
        DisplayInput::typeKey ('z', true);
        pump (40);
    }

private:
    float scale;
    bool mapped = false;
    std::unique_ptr<juce::AudioProcessorEditor> editor;
    juce::DocumentWindow window { "TALV OSKA", juce::Colours::black, juce::DocumentWindow::closeButton };
};
