/*
 * Turns a dock's width, height and shape into rectangles by plain integer arithmetic, keeping no
 * state between calls. layoutDock works down from the title through chips, quick picks and AMOUNT,
 * while the bottom keys are placed from the height. amountNeedsOwnRow decides on the extra row for
 * both layoutDock and dockExtraHeight, so the height asked for and the rows laid out agree.
 */
#include "panels/DockLayout.h"

namespace talv::oska::ui
{
    namespace
    {
        constexpr int margin = 16;
        constexpr int titleBand = 38;
        constexpr int band = 24;
        // band + gap must stay equal to kDockRowStep: layoutDock moves the AMOUNT down by the sum,
        // dockExtraHeight adds the constant.
        constexpr int gap = 6;

        // The x where the slider starts on the quick row, and the y of that row.
        int quickRowEnd (int width, const DockShape& shape)
        {
            const bool wide = width >= kDockWideWidth;
            int x = margin;
            for (const int textWidth : shape.quickTextWidths)
            {
                // The same clipping as in layoutDock's quick pick loop; if the two differed, the
                // fit test would measure another slider than the one laid out.
                const int left = juce::jmax (0, width - margin - x);
                x += juce::jmin (quickPickWidth (textWidth, wide), left) + gap;
            }
            return x;
        }

        // The 96 px kept free hold an 8 px gap and 88 px of word. The result can be negative:
        // amountNeedsOwnRow takes that as too narrow, layoutDock clamps it to 0.
        int sliderWidthAt (int width, int x)
        {
            return juce::jmin (width - x - 96, 160);
        }

        int sliderOffset (bool wide) { return wide ? 70 : 4; }
    }

    int quickPickWidth (int textWidth, bool wide)
    {
        return juce::jmax (textWidth + 22, wide ? 66 : 56);
    }

    bool amountNeedsOwnRow (int width, const DockShape& shape)
    {
        if (! shape.showAmount || shape.quickTextWidths.empty())
            return false;
        const bool wide = width >= kDockWideWidth;
        // At width 540 with the picks ending at 280, the slider would start at 350 and get 540 -
        // 350 - 96 = 94 px, so the AMOUNT moves down.
        return sliderWidthAt (width, quickRowEnd (width, shape) + sliderOffset (wide)) < kMinAmountWidth;
    }

    int dockExtraHeight (int width, const DockShape& shape)
    {
        return amountNeedsOwnRow (width, shape) ? kDockRowStep : 0;
    }

    DockGeometry layoutDock (int width, int height, const DockShape& shape)
    {
        DockGeometry g;
        const int w = juce::jmax (0, width - 2 * margin);
        g.wide = width >= kDockWideWidth;

        // Chips, row by row under the title.
        const int chips = juce::jmax (0, shape.chips);
        // Each column needs 72 px plus a gap, except that the last has no gap, hence w + gap.
        // Width 600 gives w = 568 and 574 / 78 = 7 columns, so 10 chips make 2 rows, each chip 76
        // px wide.
        g.columns = juce::jlimit (1, juce::jmax (1, chips), (w + gap) / 78);
        g.rows = chips == 0 ? 0 : (chips + g.columns - 1) / g.columns;
        const int chipWidth = juce::jmax (0, (w - gap * (g.columns - 1)) / g.columns);

        int y = titleBand;
        for (int r = 0; r < g.rows; ++r)
        {
            if (r > 0)
                y += gap;
            int x = margin;
            for (int c = 0; c < g.columns && r * g.columns + c < chips; ++c)
            {
                const int left = juce::jmax (0, width - margin - x);
                g.chips.push_back ({ x, y, juce::jmin (chipWidth, left), band });
                x += chipWidth + gap;
            }
            y += band;
        }

        // The quick picks, then the AMOUNT on their row when it fits there.
        y += 4;
        int x = margin;
        for (const int textWidth : shape.quickTextWidths)
        {
            const int left = juce::jmax (0, width - margin - x);
            g.quicks.push_back ({ x, y, juce::jmin (quickPickWidth (textWidth, g.wide), left), band });
            x += g.quicks.back().getWidth() + gap;
        }

        if (shape.showAmount)
        {
            g.amountRow = amountNeedsOwnRow (width, shape);
            if (g.amountRow)
            {
                y += band + gap;
                x = margin;
            }
            else if (shape.quickTextWidths.empty())
            {
                x = margin;
            }
            x += sliderOffset (g.wide);
            g.slider = { x, y, juce::jmax (0, sliderWidthAt (width, x)), band };
            if (g.wide)
                g.caption = { x - 64, y, 58, band };
            const int wordX = g.slider.getRight() + 8;
            g.amountWord = { wordX, y, juce::jlimit (0, 90, width - wordX), band };
        }

        // The keys of the bottom band, from the right.
        const int keysY = height - 36;
        int right = width - margin;
        auto takeFromRight = [&right] (int keyWidth, int y0)
        {
            const int kw = juce::jmax (0, juce::jmin (keyWidth, right));
            juce::Rectangle<int> r { right - kw, y0, kw, band };
            right = r.getX() - gap;
            return r;
        };
        // The order of these calls is the order of the keys from the right, as each call moves the
        // edge the next one starts from.
        g.rollKey = takeFromRight (88, keysY);
        g.closeKey = takeFromRight (76, keysY);
        g.thirdKey = takeFromRight (shape.thirdOn ? 128 : 92, keysY);

        const int lineEnd = shape.thirdVisible ? g.thirdKey.getX() : g.closeKey.getX();
        // 28 is the left margin of 16 plus 12 px kept clear before the key.
        g.bottomLine = { margin, keysY, juce::jmax (0, lineEnd - 28), band };
        return g;
    }

    juce::String amountText (int value)
    {
        const char* word = value < 25 ? "SUBTLE" : value < 50 ? "MILD" : value < 80 ? "BOLD" : "WILD";
        return juce::String (word) + "  " + juce::String (value) + "%";
    }
}
