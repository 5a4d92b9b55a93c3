#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// The path handed to an external file drag: on Linux a file:// URI with its path percent-encoded
// (a bare path with spaces is not a valid URI list entry), elsewhere the full path.
juce::String externalDragPath (const juce::File& file);

// The small DRAG box beside a TAKE key: dragging it out of the window offers the last take's
// MIDI file to the host or the desktop, to be copied.
class TakeChip : public juce::Component,
                 public juce::SettableTooltipClient
{
public:
    TakeChip() = default;
    ~TakeChip() override;

    // The file to offer, asked at the moment of each drag and each paint.
    std::function<juce::File()> takeFile;

    // An external drag started here is still running.
    bool dragging = false;

    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;

    // The take file when there is one that exists as a file, else an empty File.
    juce::File offeredFile() const;

    // Called on every tick of the editor's timer: repaints only when a take to offer appeared or
    // went since the last call. True when it repainted.
    bool refresh();

protected:
    // Starts the external drag; `finished` is called when it ends. False when none started.
    virtual bool startFileDrag (const juce::StringArray& files, std::function<void()> finished);

private:
    bool shownOffer = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TakeChip)
};
