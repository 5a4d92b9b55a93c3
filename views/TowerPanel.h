#pragma once

#include "engine/TowerDisplay.h"
#include "views/OnScreen.h"
#include "views/RowLinesPicture.h"
#include "views/TowerPanelText.h"

#include <juce_gui_basics/juce_gui_basics.h>

class TalvOskaProcessor;

namespace talv::oska::ui
{
    // The tower's live view: the bells ringing now, one ringer's last rows with each bell's line
    // through them, its place, its method and way home, and a line with the bells' source, the
    // town's bar, the touch and the day. Every 33 ms while it is on screen it copies the
    // processor's tower display block and repaints the parts whose drawing changed; each paint
    // draws from that one copy. Off screen (the harp page shows) its timer stops; shown again it
    // copies the latest block at once. At rest (a second of ticks that changed nothing) the timer
    // stops too, and the editor's refresh looks again through lookAgain, which starts the timer
    // when something changed (and so in step with the refresh's own timer). Its only input is the
    // ringer tab it shows.
    class TowerPanel : public juce::Component,
                       public juce::Timer
    {
    public:
        explicit TowerPanel (TalvOskaProcessor&);
        ~TowerPanel() override;

        void mouseDown (const juce::MouseEvent&) override;
        void paint (juce::Graphics&) override;
        void timerCallback() override;

        // While the timer rests: one tick now, and the timer again when it changed anything.
        // Nothing while the timer runs or the panel is off screen.
        void lookAgain();

        // The frame and its title over `area` (the panel's bounds where it is drawn). A page
        // that keeps its frames as one picture draws it there and sets frameDrawnBehind, and
        // the panel's own paint then leaves it out.
        void paintFrame (juce::Graphics&, juce::Rectangle<float> area) const;
        bool frameDrawnBehind = false;

        // The instance whose rows the panel shows.
        TalvOskaProcessor& processor;

    private:
        // A copy of the processor's block as the panel shows it.
        TowerDisplay latestDisplay() const;
        void copyDisplay();
        // Copies the block and repaints what draws differently; true when anything did.
        bool tick();
        void paintTabs (juce::Graphics&);
        void paintBells (juce::Graphics&, int bellCount);
        void paintRows (juce::Graphics&, int bellCount);
        void paintTextLines (juce::Graphics&);

        TowerDisplay display;
        int selected = 0;
        CallFlash flash;
        bool shownAccent = false;   // the second line's accent with the copy of the block
        RowLinesPicture rowLines;   // the bells' lines through the rows

        // Ticks in a row that changed nothing; at ticksBeforeRest the timer rests.
        static constexpr int ticksBeforeRest = 30;
        int quietTicks = 0;

        OnScreenWatch shown;        // starts and stops the timer

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TowerPanel)
    };
}
