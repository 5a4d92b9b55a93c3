#pragma once

#include "processor/TalvOskaProcessor.h"
#include "content/TakeChip.h"
#include "editor/VBlankFallback.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

// The editor window of one instance. It shows the processor's status texts and polls the
// processor for everything else; the processor keeps no pointer to it.
class TalvOskaEditor : public juce::AudioProcessorEditor,
                       public juce::FileDragAndDropTarget,
                       public juce::Timer
{
public:
    explicit TalvOskaEditor (TalvOskaProcessor&);
    ~TalvOskaEditor() override;

    void paint (juce::Graphics&) override;
    void resized() override;
    void timerCallback() override;

    bool isInterestedInFileDrag (const juce::StringArray& files) override;
    void filesDropped (const juce::StringArray& files, int x, int y) override;

    // Shows a status text, stamped with the time; cleared 5 seconds later.
    void showStatus (const juce::String& text);
    juce::String currentStatus() const { return statusText; }

    // The one asynchronous file chooser that is open.
    std::unique_ptr<juce::FileChooser> chooser;

private:
    TalvOskaProcessor& processor;
    juce::String statusText;
    juce::uint32 statusTime = 0;

    // Preset keys: SAVE writes a user preset, PRESET opens the preset menu, NEXT and PREV step
    // through the factory presets.
    void savePreset();
    void showPresetMenu();
    void stepPreset (int step);
    void chooseMorvatekPreset();
    juce::TextButton saveKey { "SAVE" }, presetKey { "PRESET" }, nextKey { "NEXT" }, prevKey { "PREV" };

    // Clips: the menu of what a dropped clip becomes, and the harp's clip chooser.
    void showClipMenu (const juce::File& file, juce::Point<int> position);
    void chooseHarpClip();

    // TAKE: starts or stops recording what the current instrument plays; the chip beside the
    // key drags the last take out.
    void toggleTake();
    juce::TextButton takeKey { "TAKE" };
    TakeChip takeChip;

    // Keeps the windows repainting where Windows reports no vertical blank (Wine).
    juce::SharedResourcePointer<VBlankFallback> vBlankFallback;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TalvOskaEditor)
};
