#pragma once

#include "panels/ThanksLayout.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace talv::thanks
{
    // The invisible clickable spot over the title; a left (or any non-popup) release inside it
    // calls onClick. It paints nothing.
    class NameSpot : public juce::Component,
                     public juce::SettableTooltipClient
    {
    public:
        NameSpot();
        ~NameSpot() override;

        void mouseUp (const juce::MouseEvent&) override;

        std::function<void()> onClick;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (NameSpot)
    };

    // The thank-you page: the table of thanks laid out to fit (or scrolled), a slow glow and a
    // staggered fade-in. It keeps its own colours whatever the skin. A click anywhere, Escape,
    // Return or Space closes it; it only ever hides.
    //
    // While it shows it keeps the keyboard: it takes the focus as it shows, and whenever the focus
    // lands elsewhere in its window (a key of the window around the editor, or the window given
    // back after a dialog, which hands the focus to whatever held it before) it takes it back.
    class Page : public juce::Component,
                 public juce::Timer,
                 private juce::FocusChangeListener
    {
    public:
        explicit Page (const juce::String& title);
        ~Page() override;

        // Covers `parent` (made its child the first time), restarts from the top and animates.
        void showOver (juce::Component& parent);

        void mouseMove (const juce::MouseEvent&) override;
        void mouseExit (const juce::MouseEvent&) override;
        void mouseUp (const juce::MouseEvent&) override;
        void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override;
        void paint (juce::Graphics&) override;
        bool keyPressed (const juce::KeyPress&) override;
        void resized() override;
        void visibilityChanged() override;
        void timerCallback() override;

        std::function<void()> onClose;

        // For tests and pictures.
        const std::vector<Item>& laidOut() const { return items; }
        float scrollPosition() const { return scroll; }
        float animationClock() const { return clock; }
        void setAnimationClock (float seconds) { clock = seconds; }
        int hoveredIndex() const { return hovered; }
        float laidOutHeight() const { return contentHeight; }

    private:
        void close();
        void scrollTo (float position);
        void globalFocusChanged (juce::Component* focused) override;
        void keepKeyboard (bool keep);

        bool keepingKeyboard = false;

        // An item's text laid out once, where drawFittedText would lay it out at no scroll: each
        // frame only draws these glyphs (moved by the scroll) instead of fitting the text again.
        struct Drawn
        {
            juce::GlyphArrangement glyphs;
            juce::Rectangle<int> area;   // the box the glyphs were fitted into
            float textWidth = 0.0f;      // the text's width, for a heading's side rules
        };
        std::vector<Drawn> drawn;

        // The background and glow, in device pixels.
        void drawBackdrop (juce::Graphics&, float unitsPerPoint, float glowCentreX);
        juce::Image backdrop;
        juce::Point<float> backdropUnits;

        juce::String title;
        std::vector<Item> items;
        float scroll = 0.0f;
        float clock = 0.0f;
        float contentHeight = 0.0f;
        int hovered = -1;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Page)
    };
}
