#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

// Keeps the program's windows repainting where the system reports no vertical blank.
//
// On Windows, JUCE 7.0.5 collects what a window asks to repaint and hands it to the system only
// when a vertical blank arrives (its VSyncThread waits on IDXGIOutput::WaitForVBlank). Where none
// is reported (Wine, some remote sessions, a display that is switched off) a window paints what
// the system asks for, such as its first frame, and never what the program asks for: the status
// line, a lit key, a hovered menu item.
//
// This listens for vertical blanks on every window of the process. A window that has heard none
// for `quietMs` gets its collected repaints handed over on each tick of this timer instead. Where
// vertical blanks arrive it only listens, so JUCE's own pacing stays in charge. Shared by every
// open editor through juce::SharedResourcePointer; on other systems it does nothing.
class VBlankFallback : private juce::Timer
{
public:
    VBlankFallback();
    ~VBlankFallback() override;

    static constexpr int tickMs = 16;
    static constexpr juce::uint32 quietMs = 250;

private:
    struct Watch;
    void timerCallback() override;

    std::vector<std::unique_ptr<Watch>> watches;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VBlankFallback)
};
