/*
 * Lays out a centred page of credits as positioned text items and holds the arithmetic for
 * scrolling, keys, hover, fades and glow. layoutThanks tries base sizes from large to small; for
 * each one layoutAt walks the entries with a Builder, which moves a y cursor down and gathers
 * names into rows. The remaining functions keep no state: the caller passes in the clock, scroll
 * and sizes. Item areas are in page coordinates without scroll, and the order number given to each
 * item later sets when it fades in.
 */
#include "panels/ThanksLayout.h"

#include <algorithm>
#include <cmath>

namespace talv::thanks
{
    MeasureText defaultMeasure()
    {
        return [] (const juce::String& text, float height, float kerning)
        {
            return juce::Font (height, juce::Font::plain).withExtraKerningFactor (kerning).getStringWidthFloat (text);
        };
    }

    namespace
    {
        // y is where the next line goes, and row holds names measured but not yet placed. rowSum
        // is their width including gaps, and must be reset together with row. Sizes given in t are
        // pixels at base size 17.
        struct Builder
        {
            float width = 0.0f, colW = 0.0f, x0 = 0.0f, s = 17.0f, t = 1.0f;
            float y = 0.0f;
            float order = 0.0f;
            Layout layout;
            // A reference, so the caller's measure function must outlive the builder.
            const MeasureText& measure;

            struct Pending { juce::String text; float width; };
            std::vector<Pending> row;
            float rowSum = 0.0f;

            Builder (float w, float baseSize, const MeasureText& m) : measure (m)
            {
                width = w;
                // A page narrower than its margins gets an empty column, never a negative one.
                colW = std::max (0.0f, std::min (w - 80.0f, 1100.0f));
                // Width 1000 gives a column of 920 starting at 40; width 1400 stops at 1100 and
                // starts at 150.
                x0 = (w - colW) / 2.0f;
                s = baseSize;
                t = s / 17.0f;
                y = 34.0f * t;
            }

            float gap() const { return 30.0f * t; }

            void line (const juce::String& text, float fontHeight, float kerning, float lineHeight, int kind,
                       float maxWidth = 0.0f)
            {
                // A maxWidth of 0 means no limit, and one wider than the column is ignored.
                const float b = (maxWidth > 0.0f && maxWidth < colW) ? maxWidth : colW;
                layout.items.push_back ({ text, fontHeight, kerning,
                                          { (width - b) / 2.0f, y, b, lineHeight }, kind, order });
                order += 1.0f;
                y += lineHeight;
            }

            void addName (const juce::String& text)
            {
                const auto upper = text.toUpperCase();
                const float wd = measure (upper, s, 0.1f);
                // With a column of 920, a gap of 30 and 700 already used, a name of 200 would
                // reach 930, so the row is placed first and the name starts a new one. A name
                // wider than the column still gets in, alone, because an empty row is never
                // flushed.
                if (! row.empty() && rowSum + gap() + wd > colW)
                    flush();
                rowSum += wd + (row.empty() ? 0.0f : gap());
                row.push_back ({ upper, wd });
            }

            void flush()
            {
                if (row.empty())
                    return;
                const float g = gap();
                float total = g * (float) (row.size() - 1);
                for (const auto& n : row)
                    total += n.width;
                float x = (colW - total) / 2.0f + x0;
                for (const auto& n : row)
                {
                    // The box is 2 pixels wider on each side than the measured text. Height and
                    // kerning must match those used in addName, or the widths would be wrong.
                    layout.items.push_back ({ n.text, s, 0.1f, { x - 2.0f, y, n.width + 4.0f, 1.75f * s },
                                              ItemKind::name, order });
                    order += 1.0f;
                    x += n.width + g;
                }
                y += 1.75f * s;
                row.clear();
                rowSum = 0.0f;
            }
        };
    }

    Layout layoutAt (float baseSize, float width, const juce::String& title,
                     const Entry* entries, int count, const MeasureText& measure)
    {
        Builder b (width, baseSize, measure);
        const float s = b.s, t = b.t;

        b.line ("THANK YOU", 12.0f, 0.5f, 18.0f, ItemKind::headingLine);
        b.line (title + " exists because of these people.", 11.5f, 0.05f, 18.0f, ItemKind::smallLine);
        b.y += 22.0f * t;

        for (int i = 0; i < count; ++i)
        {
            const auto& e = entries[i];
            const juce::String text (e.text != nullptr ? e.text : "");
            const juce::String note (e.note != nullptr ? e.note : "");

            // Waiting names have to be placed before anything else moves y, or they would end up
            // below the entry that follows them.
            if (e.kind != EntryKind::name)
                b.flush();

            switch (e.kind)
            {
                case EntryKind::heading:
                    b.y += 18.0f * t;
                    b.line (text, 10.5f, 0.6f, 20.0f, ItemKind::headingLine);
                    b.y += 8.0f * t;
                    break;

                case EntryKind::name:
                    b.addName (text);
                    break;

                case EntryKind::dedication:
                    b.line (text.toUpperCase(), 2.1f * s, 0.22f, 2.6f * s, ItemKind::largeLine);
                    // A note of 91 characters or more gets a taller box, 38 instead of 20.
                    b.line (note, 13.0f, 0.0f, note.length() < 91 ? 20.0f : 38.0f, ItemKind::smallLine, 600.0f);
                    break;

                default:   // the closing line
                    b.y += 34.0f * t;
                    b.line (text.toUpperCase(), 1.15f * s, 0.16f, 1.9f * s, ItemKind::largeLine);
                    b.line (note, 13.0f, 0.0f, 20.0f, ItemKind::smallLine, 600.0f);
                    break;
            }
        }
        // Places the last row when the table ends in names.
        b.flush();

        b.layout.contentHeight = b.y + 24.0f * t;
        b.layout.baseSize = s;
        // The layout is a member, not a local variable, so without std::move it would be copied.
        return std::move (b.layout);
    }

    std::optional<Layout> layoutThanks (float width, float height, const juce::String& title,
                                        const Entry* entries, int count, const MeasureText& measure)
    {
        if (width < 1.0f || height < 1.0f)
            return std::nullopt;

        const float avail = height - kHintHeight;
        Layout layout;
        // Stops at the first, and so largest, size that fits above the hint. At the smallest size
        // it stops regardless, and the page may then be taller than the space and need scrolling.
        for (float s = kLargestBase;; s -= 0.5f)
        {
            layout = layoutAt (s, width, title, entries, count, measure);
            if (s <= kSmallestBase || layout.contentHeight <= avail)
                break;
        }

        // Spare height is split evenly: 600 available and 500 used moves everything down by 50. A
        // page that is too tall stays at the top.
        const float down = std::max (0.0f, avail - layout.contentHeight) / 2.0f;
        for (auto& item : layout.items)
            item.area.translate (0.0f, down);
        return layout;
    }

    std::optional<Layout> layoutThanks (float width, float height, const juce::String& title,
                                        const MeasureText& measure)
    {
        const auto& table = thanksTable();
        return layoutThanks (width, height, title, table.data(), (int) table.size(), measure);
    }

    float clampScroll (float scroll, float contentHeight, float pageHeight)
    {
        // The furthest scroll brings the end of the content to the top edge of the hint strip; it
        // is 0 when everything fits.
        const float most = std::max (0.0f, contentHeight - (pageHeight - kHintHeight));
        if (! std::isfinite (scroll))
            return 0.0f;
        return juce::jlimit (0.0f, most, scroll);
    }

    float wheelScroll (float scroll, float deltaY, float contentHeight, float pageHeight)
    {
        // A positive deltaY lowers the scroll, and 0.5 moves it 80 pixels.
        return clampScroll (scroll - 160.0f * deltaY, contentHeight, pageHeight);
    }

    PageKey pageKey (const juce::KeyPress& key)
    {
        const auto m = key.getModifiers();
        // With one of these modifiers held the key gives the default result, the same as a key not
        // listed below.
        if (m.isShiftDown() || m.isCtrlDown() || m.isAltDown())
            return {};

        const int code = key.getKeyCode();
        if (code == juce::KeyPress::escapeKey || code == juce::KeyPress::returnKey || code == juce::KeyPress::spaceKey)
            return { true, true, 0.0f };
        if (code == juce::KeyPress::downKey)     return { true, false, 120.0f };
        if (code == juce::KeyPress::upKey)       return { true, false, -120.0f };
        if (code == juce::KeyPress::pageDownKey) return { true, false, 500.0f };
        if (code == juce::KeyPress::pageUpKey)   return { true, false, -500.0f };
        return {};
    }

    int hoveredItem (const std::vector<Item>& items, float scroll, float x, float y)
    {
        int found = -1;
        for (size_t i = 0; i < items.size(); ++i)
        {
            const auto& item = items[i];
            if (item.kind != ItemKind::name)
                continue;
            // Areas are stored unscrolled, so an item at y 500 with scroll 200 is tested at 300.
            // Right and bottom edges are outside the box. The result is an index into items, or
            // -1.
            const auto box = item.area.translated (0.0f, -scroll);
            if (x >= box.getX() && x < box.getRight() && y >= box.getY() && y < box.getBottom())
                found = (int) i;
        }
        return found;
    }

    float itemFade (float clock, float order)
    {
        // Each item starts 0.018 seconds after the one before and takes 0.6 to appear: order 0
        // runs from 0.25 to 0.85, order 10 from 0.43 to 1.03.
        return juce::jlimit (0.0f, 1.0f, (clock - 0.25f - 0.018f * order) / 0.6f);
    }

    float glowX (float clock, float width)
    {
        // Swings between 8 and 92 percent of the width, once in about 90 seconds.
        return (std::sin (0.07f * clock) * 0.42f + 0.5f) * width;
    }

    float itemBrightness (bool hoveredName, float centreX, float glowCentreX, float width)
    {
        if (hoveredName)
            return 1.25f;
        const float half = width / 2.0f;
        // Falls off linearly to 0 at half the width: at width 1000 and distance 250 near is 0.5,
        // giving 0.96. The test on half avoids dividing by zero.
        const float near = half > 0.0f ? juce::jlimit (0.0f, 1.0f, 1.0f - std::abs (centreX - glowCentreX) / half) : 0.0f;
        return 0.86f + 0.2f * near;
    }

    juce::String hintText (float contentHeight, float pageHeight)
    {
        // The same comparison as in clampScroll, so scrolling is offered only when there is
        // somewhere to scroll.
        return contentHeight > pageHeight - kHintHeight ? "SCROLL = MOVE   CLICK OR ESC = CLOSE"
                                                        : "CLICK OR ESC = CLOSE";
    }

    float hintAlpha (float clock)
    {
        // Begins at 1.5 seconds and reaches its ceiling of 0.8 at 2.3.
        return juce::jlimit (0.0f, 0.8f, clock - 1.5f);
    }

    Tick timerTick (float clock, int intervalMs)
    {
        Tick tick { clock + (float) intervalMs / 1000.0f, intervalMs };
        // After three seconds the timer slows to about 15 ticks a second. An interval of 60 or
        // more is left alone.
        if (tick.clock > 3.0f && intervalMs < 60)
            tick.intervalMs = 66;
        return tick;
    }
}
