#pragma once

#include <juce_graphics/juce_graphics.h>

#include <vector>

// Where everything of a RANDOM dock or RESET panel lies, and the word beside its AMOUNT, as
// plain functions: the dock calls them from resized and paint, the editor asks how tall the
// dock must be.
namespace talv::oska::ui
{
    // What the layout needs to know of a dock.
    struct DockShape
    {
        int chips = 0;
        std::vector<int> quickTextWidths;   // each quick pick's text width in whole pixels
        bool showAmount = true;
        bool thirdVisible = false;          // the ORIGINAL / BACK TO RANDOM key
        bool thirdOn = false;               // BACK TO RANDOM is lit and wider
    };

    struct DockGeometry
    {
        std::vector<juce::Rectangle<int>> chips, quicks;
        juce::Rectangle<int> slider, caption, amountWord;   // empty without the AMOUNT; caption empty when narrow
        juce::Rectangle<int> rollKey, closeKey, thirdKey, bottomLine;
        int columns = 1, rows = 0;
        bool wide = true;                   // at least 540 px: the "AMOUNT" caption is drawn
        bool amountRow = false;             // the AMOUNT has a row of its own under the quick picks
    };

    constexpr int kDockWideWidth = 540;
    constexpr int kDockRowStep = 30;        // a row of 24 px and its 6 px gap
    // The AMOUNT slider is never narrower than this: when the quick picks leave less room on
    // their row (all seven picks of TOWER INTO HARP), the AMOUNT moves to a row of its own.
    constexpr int kMinAmountWidth = 100;

    // A quick pick's width for its text: text + 22, at least 66 (wide) or 56 (narrow).
    int quickPickWidth (int textWidth, bool wide);

    // Whether the AMOUNT needs a row of its own at this width.
    bool amountNeedsOwnRow (int width, const DockShape& shape);

    // The height the dock needs beyond the editor's 116 + 30 per chip row: one more row when
    // the AMOUNT has its own.
    int dockExtraHeight (int width, const DockShape& shape);

    DockGeometry layoutDock (int width, int height, const DockShape& shape);

    // The word and number beside the AMOUNT: "SUBTLE" below 25, "MILD" below 50, "BOLD" below
    // 80, else "WILD"; two spaces, the value and "%".
    juce::String amountText (int value);
}
