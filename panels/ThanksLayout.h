#pragma once

#include "panels/ThanksTable.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <optional>
#include <vector>

// The thank-you page's geometry, keys, scrolling, hover and animation as plain functions: the
// page calls them from resized, paint and its mouse, key and timer handlers.
namespace talv::thanks
{
    namespace ItemKind
    {
        enum : int { largeLine = 1, smallLine = 2, headingLine = 3, name = 4 };
    }

    // One laid-out text run, in content coordinates (before scrolling).
    struct Item
    {
        juce::String text;
        float fontHeight = 0.0f;   // a plain font of the page's face at this height ...
        float kerning = 0.0f;      // ... with this extra kerning factor
        juce::Rectangle<float> area;
        int kind = ItemKind::largeLine;
        float order = 0.0f;        // place in the order of appearance: 0, 1, 2 ...
    };

    struct Layout
    {
        std::vector<Item> items;
        float contentHeight = 0.0f;   // from the top margin to the bottom margin
        float baseSize = 17.0f;       // the names' font height the content was laid out at
    };

    // The width of a text in the page's plain face at a height, with an extra kerning factor.
    using MeasureText = std::function<float (const juce::String& text, float height, float kerning)>;

    // Measures with JUCE's default plain face.
    MeasureText defaultMeasure();

    constexpr float kLargestBase = 17.0f;
    constexpr float kSmallestBase = 11.0f;
    constexpr float kHintHeight = 30.0f;   // the bottom strip kept for the hint line

    // One pass at base size s over a page of width w (not centred vertically).
    Layout layoutAt (float baseSize, float width, const juce::String& title,
                     const Entry* entries, int count, const MeasureText& measure);

    // The page's layout: the largest base size from 17 down to 11 in steps of 0.5 at which the
    // content fits above the hint line (11 when none does), centred vertically when it is
    // shorter. Nothing for a page less than 1 px wide or high.
    std::optional<Layout> layoutThanks (float width, float height, const juce::String& title,
                                        const Entry* entries, int count, const MeasureText& measure);
    std::optional<Layout> layoutThanks (float width, float height, const juce::String& title,
                                        const MeasureText& measure);

    // The scroll position kept between the top (0) and the content's end above the hint line.
    float clampScroll (float scroll, float contentHeight, float pageHeight);

    // The scroll after a wheel move (160 px per unit of vertical delta, wheel up scrolls up).
    float wheelScroll (float scroll, float deltaY, float contentHeight, float pageHeight);

    // A key on the page, taken only without Shift, Ctrl or Alt: Escape, Return and Space close;
    // the arrows scroll by 120 px and Page Up / Page Down by 500 px.
    struct PageKey
    {
        bool handled = false;
        bool close = false;
        float scrollBy = 0.0f;
    };
    PageKey pageKey (const juce::KeyPress& key);

    // The name (kind 4) under the mouse at page point (x, y): its index, the last one when boxes
    // overlap, -1 for none. Left and top edges belong to a box, right and bottom edges do not.
    int hoveredItem (const std::vector<Item>& items, float scroll, float x, float y);

    // Animation, with `clock` the seconds since the page was shown.
    float itemFade (float clock, float order);                 // 0 .. 1
    float glowX (float clock, float width);                    // the glow's centre x
    float itemBrightness (bool hoveredName, float centreX, float glowCentreX, float width);
    juce::String hintText (float contentHeight, float pageHeight);
    float hintAlpha (float clock);

    // One timer tick: the clock advances by the nominal interval; after 3 s the interval slows
    // from 33 ms to 66 ms.
    struct Tick
    {
        float clock = 0.0f;
        int intervalMs = 33;
    };
    Tick timerTick (float clock, int intervalMs);
}
