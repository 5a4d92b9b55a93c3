#pragma once

#include "editor/controls/Learnable.h"
#include "views/LengthSlider.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class TalvOskaProcessor;

namespace talv::morvatek::ui
{
    // The harp's lane editor, "02  THE LANES": the seven held lanes as rows of 32 cells, the
    // steps beyond each lane's length dimmed, the step each lane plays outlined. A click steps a
    // discrete lane's value on (Shift or Alt back), a drag draws a continuous lane as a line or
    // sweeps a value by height across steps, a double click resets one step, a right click
    // opens the step's values, a right click on a row's header the lane menu. Every step is
    // written at once (the harp plays it while it is drawn); the edit becomes one undo step at
    // release. Also holds the LANES switch, one key and one length slider per lane.
    //
    // It starts no timer: its owner calls refresh() from the editor's refresh, which repaints
    // the view only when the lanes, their settings or the playing steps changed.
    class LanesView : public juce::Component,
                      public juce::TooltipClient
    {
    public:
        // Builds the switch, keys and sliders bound to their harp parameters. `status` receives
        // every status text of the view (it is kept in onStatus).
        LanesView (TalvOskaProcessor&, std::function<void (const juce::String&)> status);
        ~LanesView() override;

        // The menu of one whole lane, shown at the mouse; returns at once.
        void showLaneMenu (int lane);

        // The editor's refresh: dims each length slider whose lane (or LANES) is off, copies
        // the lanes, their fifteen settings and the seven playing steps (-1 none) when they
        // differ from what was shown, and then repaints: the whole view when the lanes or their
        // settings changed, else only the cells the playing steps left and reached. True when
        // it repainted.
        bool refresh (const int32_t* playingSteps);

        // The tooltip at a point of the view (getTooltip asks it at the mouse).
        juce::String tooltipAt (juce::Point<int> position) const;

        // How a popup menu is shown: asynchronously at the mouse, the result given to the
        // callback (0 when dismissed). Replaceable where there is no screen to show it on.
        std::function<void (juce::PopupMenu, std::function<void (int)>)> showMenu;

        void paint (juce::Graphics&) override;

        // The frame and its title over `area` (the panel's bounds where it is drawn). A page
        // that keeps its frames as one picture draws it there and sets frameDrawnBehind, and
        // the panel's own paint then leaves it out.
        void paintFrame (juce::Graphics&, juce::Rectangle<float> area) const;
        bool frameDrawnBehind = false;
        void resized() override;
        void mouseDown (const juce::MouseEvent&) override;
        void mouseDrag (const juce::MouseEvent&) override;
        void mouseUp (const juce::MouseEvent&) override;
        void mouseDoubleClick (const juce::MouseEvent&) override;
        juce::String getTooltip() override;

    private:
        TalvOskaProcessor& processor;

    public:
        std::function<void (const juce::String&)> onStatus;
        talv::oska::ui::Learnable<juce::TextButton> lanesKey { "LANES" };
        std::array<std::unique_ptr<talv::oska::ui::Learnable<juce::TextButton>>, 7> laneKeys;
        std::array<std::unique_ptr<LengthSlider>, 7> lengthSliders;

    private:
        std::vector<std::unique_ptr<juce::ButtonParameterAttachment>> buttonAttachments;
        std::vector<std::unique_ptr<juce::SliderParameterAttachment>> sliderAttachments;

    public:
        // What the editor's refresh last showed.
        int32_t playing[7] = { -1, -1, -1, -1, -1, -1, -1 };
        float shownLanes[7][32] = {};
        float shownParams[15] = {};

    private:
        int32_t dragLane = -1;
        int32_t dragStep = 0;
        float dragValue = 0.0f;
        float dragStartValue = 0.0f;
        int32_t dragStartY = 0;
        int32_t lastStep = -1;
        int32_t lastY = 0;
        bool dragging = false;

        void showStepMenu (int lane, int step);
        void sendStatus (const juce::String& text);
        bool rowIsOn (int lane) const;
        float harpValue (int index) const;
        juce::RangedAudioParameter& harpParameter (int index) const;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LanesView)
    };
}
