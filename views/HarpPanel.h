#pragma once

#include "engine/HarpEngine.h"
#include "processor/ParameterTables.h"
#include "views/HarpPanelChanges.h"
#include "views/HarpStrings.h"
#include "views/OnScreen.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>

class TalvOskaProcessor;

namespace talv::morvatek::ui
{
    // The harp's picture at the top of its page: a string for every pitch the hand can play,
    // glowing and swaying as the voices strike them, a marker on the string the hand is on, the
    // settings words at the bottom and one hint that says why the harp is silent or what to do
    // next. It only shows: clicks fall through to the page.
    //
    // Every 25 ms, while it is on screen, it copies the processor's harp display block and
    // repaints what changed since (a string that still glows and sways, the words, the marker,
    // or the whole); the page reads the copy's arc phase, the editor's refresh its lane positions.
    // Off screen (the tower page shows) its timer stops; shown again it ticks at once, so the
    // first paint draws the latest block. At rest (a second of ticks that repainted nothing) the
    // timer stops too, and the page's refresh (the editor's 33 ms timer) ticks it through
    // lookAgain instead, until a tick repaints something and the timer runs again.
    class HarpPanel : public juce::Component,
                      private juce::Timer
    {
    public:
        explicit HarpPanel (TalvOskaProcessor&);
        ~HarpPanel() override;

        // Copies the display block now and works out the kept chord and the glows (the timer
        // does this while the panel is showing; a test calls it directly).
        void poll (double nowMs);

        // One tick of the timer at nowMs: polls, then repaints what changed since the last tick
        // (all of the panel at the first). Returns the areas it repainted.
        juce::RectangleList<int> tick (double nowMs);

        // While the timer rests: one tick now, and the timer again when it repainted anything.
        // Nothing while the timer runs or the panel is off screen.
        void lookAgain();

        // Whether ticks run: a live panel, whose copy of the display block moves on between the
        // page's refreshes. (A picture taken without the timer has none.)
        bool ticking() const noexcept { return ticked; }

        void paint (juce::Graphics&) override;

        // The frame and its title over `area` (the panel's bounds where it is drawn). A page
        // that keeps its frames as one picture draws it there and sets frameDrawnBehind, and
        // the panel's own paint then leaves it out.
        void paintFrame (juce::Graphics&, juce::Rectangle<float> area) const;
        bool frameDrawnBehind = false;

        // The panel's own copy of the harp display block (with a let-go chord kept in it).
        HarpDisplay display;

        // The clock the glows and the sway run on, in milliseconds: the high-resolution counter
        // (a picture taken in a test may hold it still).
        std::function<double()> clock = [] { return juce::Time::getMillisecondCounterHiRes(); };

        // What the panel remembers between polls (the glows' start times, the kept chord).
        const HarpPanelMemory& remembered() const { return memory; }

        // Whether the timer runs (only while the panel is on screen, and not at rest).
        using juce::Timer::isTimerRunning;

    private:
        void timerCallback() override;

        TalvOskaProcessor& processor;
        HarpPanelMemory memory;

        juce::RectangleList<int> invalidateChanges (double nowMs);

        // What the panel showed at the last tick, to repaint only what changed since.
        HarpPanelShown shown;
        bool shownValid = false;

        // Where the marker is drawn; the ticks glide it once they run.
        float markerX = -1.0f;
        bool ticked = false;

        // Ticks in a row that repainted nothing; at ticksBeforeRest the timer rests.
        static constexpr int ticksBeforeRest = 40;
        int quietTicks = 0;

        talv::oska::ui::OnScreenWatch shownWatch;   // starts and stops the timer

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HarpPanel)
    };
}
