#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace talv::oska
{
    // The tooltip's text laid out in the default face, 14 px, light text, wrapped at maxWidth.
    juce::TextLayout tooltipLayout (const juce::String& text, float maxWidth);

    // Draws buttons, knobs, faders, combo boxes, popup menus, tooltips and value bubbles in the
    // current skin.
    // Buttons read the component property "style" ("pill" when absent, "acid", "tab",
    // "preset", "icon"); knobs read "bipolar".
    class LookAndFeel : public juce::LookAndFeel_V4
    {
    public:
        LookAndFeel();
        ~LookAndFeel() override;

        // Writes the current palette into the JUCE colour ids this look uses.
        void refreshColours();

        void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                                   bool highlighted, bool down) override;
        void drawButtonText (juce::Graphics&, juce::TextButton&, bool highlighted, bool down) override;

        void drawPopupMenuBackground (juce::Graphics&, int width, int height) override;
        // Nothing: JUCE frames a menu shown inside the editor with this, over the outline that
        // drawPopupMenuBackground already draws.
        void drawResizableFrame (juce::Graphics&, int w, int h, const juce::BorderSize<int>&) override;
        juce::Font getPopupMenuFont() override;
        int getPopupMenuBorderSize() override;

        void drawComboBox (juce::Graphics&, int width, int height, bool buttonDown,
                           int buttonX, int buttonY, int buttonW, int buttonH, juce::ComboBox&) override;
        juce::Font getComboBoxFont (juce::ComboBox&) override;
        void positionComboBoxText (juce::ComboBox&, juce::Label&) override;

        void drawLinearSlider (juce::Graphics&, int x, int y, int width, int height, float sliderPos,
                               float minSliderPos, float maxSliderPos, juce::Slider::SliderStyle, juce::Slider&) override;
        void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height, float sliderPosProportional,
                               float rotaryStartAngle, float rotaryEndAngle, juce::Slider&) override;

        juce::Rectangle<int> getTooltipBounds (const juce::String& tipText, juce::Point<int> screenPos,
                                               juce::Rectangle<int> parentArea) override;
        void drawTooltip (juce::Graphics&, const juce::String& text, int width, int height) override;

        // A knob's value bubble: a box like the tooltip's (without a pointer), the value in the
        // default face, above or below the knob so it never covers the knobs beside it.
        void drawBubble (juce::Graphics&, juce::BubbleComponent&, const juce::Point<float>& tip,
                         const juce::Rectangle<float>& body) override;
        juce::Font getSliderPopupFont (juce::Slider&) override;
        int getSliderPopupPlacement (juce::Slider&) override;

        // The button style a component asks for ("pill" when unset).
        static juce::String styleOf (const juce::Component&);

        // The colour of a text button's text in its state (tested without drawing).
        static juce::Colour buttonTextColour (const juce::Button&, bool highlighted);

        juce::Typeface::Ptr typeface;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LookAndFeel)
    };

    // One look-and-feel for every editor of the process: it is JUCE's default while any editor
    // lives, so menus, tooltips and dialogs keep the skin even after one of two editors closes.
    // Held through juce::SharedResourcePointer.
    struct SharedLookAndFeel
    {
        SharedLookAndFeel();
        ~SharedLookAndFeel();
        LookAndFeel look;
    };
}
