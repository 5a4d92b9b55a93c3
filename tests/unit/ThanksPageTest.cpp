/*
 * Checks the thanks page as plain data: the table of entries, the layout that turns entries into
 * placed items, and the functions behind scrolling, keys, hovering and animation. layoutAt lays a
 * table out at one given base size; layoutThanks tries sizes from 17 down to 11 until the content
 * fits and centres what fits. A simple text measure makes exact boxes possible, while the test of
 * the whole table uses the default measure and so checks bounds and counts. The title and the line
 * under it come first among the items, so table entries start at index 2.
 */
#include "panels/ThanksLayout.h"
#include "panels/ThanksTable.h"

#include <gtest/gtest.h>

#include <set>

using namespace talv::thanks;

namespace
{
    // Every letter half as wide as the font is high, kerning ignored: widths easy to work out.
    float halfWidth (const juce::String& text, float height, float) { return (float) text.length() * height * 0.5f; }

    // One expected item. The kind is a plain int so that the tables below stay short, and a null
    // text leaves the wording unchecked.
    struct Box { const char* text; int kind; float order, x, y, w, h; };

    // Compares items with boxes one by one. The boxes hold the positions layoutAt gives; down is
    // added to y alone, for a page that layoutThanks has centred vertically.
    void expectItems (const std::vector<Item>& items, const std::vector<Box>& boxes, float down = 0.0f)
    {
        // A failed ASSERT leaves this helper but not the test that called it; here it stops the
        // loop from reading past the end of items.
        ASSERT_EQ (items.size(), boxes.size());
        for (size_t i = 0; i < boxes.size(); ++i)
        {
            const auto& it = items[i];
            const auto& b = boxes[i];
            if (b.text != nullptr)
            {
                EXPECT_EQ (it.text, juce::String (b.text)) << i;
            }
            EXPECT_EQ (it.kind, b.kind) << i;
            EXPECT_EQ (it.order, b.order) << i;
            EXPECT_NEAR (it.area.getX(), b.x, 1.0e-3f) << i;
            EXPECT_NEAR (it.area.getY(), b.y + down, 1.0e-3f) << i;
            EXPECT_NEAR (it.area.getWidth(), b.w, 1.0e-3f) << i;
            EXPECT_NEAR (it.area.getHeight(), b.h, 1.0e-3f) << i;
        }
    }

    // Five entries that give eight items: the title and its line, the heading, three names, and
    // the closing entry, which yields two because its note is not empty.
    const Entry smallTable[] = {
        { EntryKind::heading, "A", "" },
        { EntryKind::name, "ab", "" },
        { EntryKind::name, "cd", "" },
        { EntryKind::name, "efgh", "" },
        { EntryKind::closing, "end", "x" },
    };
}

TEST (ThanksTable, RolesAndGroupsInPlainAscii)
{
    const auto& table = thanksTable();
    // 80 is one dedication, four headings, 74 names and one closing entry. The assert also guards
    // front() and back() below.
    ASSERT_EQ (table.size(), 80u);
    EXPECT_EQ (table.front().kind, EntryKind::dedication);
    EXPECT_EQ (juce::String (table.front().note).length(), 109);
    EXPECT_EQ (table.back().kind, EntryKind::closing);
    EXPECT_TRUE (juce::String (table.back().note).isNotEmpty());

    juce::StringArray headings;
    int names = 0;
    std::set<juce::String> seen;
    for (const auto& e : table)
    {
        ASSERT_NE (e.text, nullptr);
        ASSERT_NE (e.note, nullptr);
        // Printable ASCII only: a byte of a multi-byte UTF-8 character falls outside 32 to 126
        // whether char is signed or not.
        for (const char* s : { e.text, e.note })
            for (const char* c = s; *c != 0; ++c)
                EXPECT_TRUE (*c >= 32 && *c <= 126) << s;
        const juce::String text (e.text);
        EXPECT_TRUE (text.isNotEmpty());
        // Compared in upper case because the layout shows names that way, so two entries differing
        // in case alone would look the same on the page.
        EXPECT_TRUE (seen.insert (text.toUpperCase()).second) << text;
        if (e.kind == EntryKind::heading)
            headings.add (text);
        if (e.kind == EntryKind::name)
        {
            ++names;
            // A part people play or a group, never somebody's own name.
            const auto upper = text.toUpperCase();
            EXPECT_TRUE (upper.startsWith ("THE ") || upper.startsWith ("OUR ") || upper.startsWith ("EVERY")
                         || upper.startsWith ("BROTHERS")) << text;
        }
    }
    EXPECT_EQ (names, 74);
    EXPECT_EQ (headings, juce::StringArray ({ "FAMILY", "FRIENDS", "COMMUNITY", "INSPIRATION" }));
    // A heading comes right after the dedication, so no name stands before the first group.
    EXPECT_EQ (table[1].kind, EntryKind::heading);
}

TEST (ThanksLayout, SmallTableWorkedOut)
{
    // w 200: column 120 wide from x 40. Base 17, t = 1. Names 17 px per two letters, gap 30.
    const std::vector<Box> at17 = {
        { "THANK YOU", 3, 0, 40, 34, 120, 18 },
        { "TALV OSKA exists because of these people.", 2, 1, 40, 52, 120, 18 },
        { "A", 3, 2, 40, 110, 120, 20 },                // 70 + 22 + 18
        { "AB", 4, 3, 66, 138, 21, 29.75f },            // AB + CD = 64 wide, centred: x 68
        { "CD", 4, 4, 113, 138, 21, 29.75f },
        { "EFGH", 4, 5, 81, 167.75f, 38, 29.75f },      // 64 + 30 + 34 > 120: a row of its own
        { "END", 1, 6, 40, 231.5f, 120, 32.3f },        // 197.5 + 34
        { "x", 2, 7, 40, 263.8f, 120, 20 },
    };
    // Worked across: "ab" is 17 px of text, and a name's box reaches 2 px past its text on both
    // sides, hence 21 wide and x 66 for text at 68. CD's text starts at 68 + 17 + 30 = 115, its
    // box at 113. Rows are 1.75 * 17 = 29.75 high.
    const auto pass = layoutAt (17.0f, 200.0f, "TALV OSKA", smallTable, 5, halfWidth);
    expectItems (pass.items, at17);
    // The last note ends at 263.8 + 20 = 283.8, and 24 px of bottom margin follow.
    EXPECT_NEAR (pass.contentHeight, 307.8f, 1.0e-3f);

    // Room to spare: base 17, centred in the 370 px above the hint line.
    const auto fits = layoutThanks (200.0f, 400.0f, "TALV OSKA", smallTable, 5, halfWidth);
    ASSERT_TRUE (fits.has_value());
    EXPECT_EQ (fits->baseSize, 17.0f);
    // 30 px of the height belong to the hint line, so the shift is (370 - 307.8) / 2 = 31.1 for
    // every item.
    expectItems (fits->items, at17, (370.0f - 307.8f) / 2.0f);
    EXPECT_EQ (hintText (fits->contentHeight, 400.0f), "CLICK OR ESC = CLOSE");
    // Content that fits has a scroll range of zero, so a request for 50 is pulled back to 0, and
    // so is a wheel turn.
    EXPECT_EQ (clampScroll (50.0f, fits->contentHeight, 400.0f), 0.0f);
    EXPECT_EQ (wheelScroll (0.0f, -3.0f, fits->contentHeight, 400.0f), 0.0f);
}

TEST (ThanksLayout, ShrinksUntilItFitsThenScrolls)
{
    // Content heights of the small table: 307.8 at 17, 300.98 at 16.5, 294.16 at 16, and at 15.5
    // the three names share one row: 260.22.
    struct Case { float height; float base; float content; };
    // The height splits into 76 px of fixed text lines and a part that scales with base / 17. With
    // two name rows that part is 231.8, so 16.5 gives 76 + 224.98 = 300.98; with one row it is
    // 202.05, so 11 gives 76 + 130.74 = 206.74. The size falls in steps of 0.5, and a height of
    // 300 leaves 270, too little for 294.16 at 16 but enough for 260.22 at 15.5.
    const Case cases[] = {
        { 400.0f, 17.0f, 307.8f },
        { 337.8f, 17.0f, 307.8f },      // exactly fits
        { 337.7f, 16.5f, 300.982f },
        { 300.0f, 15.5f, 260.221f },
        { 100.0f, 11.0f, 206.738f },    // never fits: smallest size, scrolls
    };
    for (const auto& c : cases)
    {
        const auto layout = layoutThanks (200.0f, c.height, "T", smallTable, 5, halfWidth);
        ASSERT_TRUE (layout.has_value());
        EXPECT_EQ (layout->baseSize, c.base) << c.height;
        EXPECT_NEAR (layout->contentHeight, c.content, 2.0e-3f) << c.height;
        const float avail = c.height - 30.0f;
        // No centring when the content is taller than the space: the shift stays at 0, so the top
        // of the page can still be reached by scrolling.
        const float down = std::max (0.0f, avail - layout->contentHeight) / 2.0f;
        EXPECT_NEAR (layout->items.front().area.getY(), 34.0f * c.base / 17.0f + down, 1.0e-3f) << c.height;
    }

    // A height of 300 picks 15.5, where three names with two gaps scaled by base / 17 need 62 +
    // 54.7 = 116.7 of the 120 px. At 16 they would need 64 + 56.5 = 120.5.
    const auto one = layoutThanks (200.0f, 300.0f, "T", smallTable, 5, halfWidth);
    int rowY = 0;
    for (const auto& it : one->items)
        rowY += it.kind == ItemKind::name ? 1 : 0;
    EXPECT_EQ (rowY, 3);
    // Items 3 and 5 are the first and last name, so an equal y means one shared row.
    EXPECT_EQ (one->items[3].area.getY(), one->items[5].area.getY());

    const auto tall = layoutThanks (200.0f, 100.0f, "T", smallTable, 5, halfWidth);
    EXPECT_EQ (hintText (tall->contentHeight, 100.0f), "SCROLL = MOVE   CLICK OR ESC = CLOSE");
    // The furthest scroll is the content less the visible 70 px, 206.738 - 70 = 136.738, which is
    // where a step of 500 ends up.
    const float most = tall->contentHeight - 70.0f;
    struct Scroll { float from, by, to; };
    const Scroll scrolls[] = {
        { 0.0f, -120.0f, 0.0f }, { 0.0f, 120.0f, 120.0f }, { 0.0f, 500.0f, most }, { 50.0f, 40.0f, 90.0f }, { 100.0f, -500.0f, 0.0f },
        { most, 500.0f, most },
    };
    for (const auto& s : scrolls)
        EXPECT_NEAR (clampScroll (s.from + s.by, tall->contentHeight, 100.0f), s.to, 1.0e-3f);
    // One wheel unit moves 160 px against its sign: -0.25 gives +40, while 1.0 from 100 would give
    // -60 and is held at 0.
    EXPECT_NEAR (wheelScroll (0.0f, -0.25f, tall->contentHeight, 100.0f), 40.0f, 1.0e-4f);   // wheel down
    EXPECT_NEAR (wheelScroll (100.0f, 1.0f, tall->contentHeight, 100.0f), 0.0f, 1.0e-4f);
    // NaN fails every comparison, so an ordinary clamp could let it through and spoil each later
    // position; it has to come back as 0.
    EXPECT_EQ (clampScroll (std::numeric_limits<float>::quiet_NaN(), tall->contentHeight, 100.0f), 0.0f);
}

TEST (ThanksLayout, RowsAndNotes)
{
    const Entry wide[] = {
        { EntryKind::name, "ab", "" },
        { EntryKind::name, "abcdefghijklmnopqrstuvwxyzabcd", "" },   // 255 px, wider than the column
        { EntryKind::name, "cd", "" },
    };
    // The long name fits beside neither neighbour, so three rows result. Its 30 letters take 255
    // px and stay centred on the column, sticking out on both sides: x = -67.5 + 40 - 2 = -29.5.
    const auto rows = layoutAt (17.0f, 200.0f, "T", wide, 3, halfWidth);
    ASSERT_EQ (rows.items.size(), 5u);
    EXPECT_NEAR (rows.items[3].area.getX(), (120.0f - 255.0f) / 2.0f + 40.0f - 2.0f, 1.0e-3f);
    EXPECT_LT (rows.items[2].area.getY(), rows.items[3].area.getY());
    EXPECT_LT (rows.items[3].area.getY(), rows.items[4].area.getY());

    // A dedication note of 91 characters or more gets room for two lines; notes stay 600 wide.
    for (int length : { 90, 91 })
    {
        const auto note = juce::String::repeatedString ("n", length);
        // The entry points into note's own characters, so note must outlive the layoutAt call that
        // reads them.
        const Entry dedication[] = { { EntryKind::dedication, "for you", note.toRawUTF8() } };
        const auto d = layoutAt (17.0f, 1000.0f, "T", dedication, 1, halfWidth);
        ASSERT_EQ (d.items.size(), 4u);
        EXPECT_EQ (d.items[2].text, "FOR YOU");
        EXPECT_NEAR (d.items[2].area.getHeight(), 2.6f * 17.0f, 1.0e-4f);
        // A second line adds 18 px to the 20 of a single one. The choice goes by the number of
        // characters, not by the measured width.
        EXPECT_EQ (d.items[3].area.getHeight(), length < 91 ? 20.0f : 38.0f);
        // The column is 920 wide here, so the 600 px limit applies, centred at (1000 - 600) / 2 =
        // 200.
        EXPECT_EQ (d.items[3].area, juce::Rectangle<float> (200.0f, d.items[3].area.getY(), 600.0f, d.items[3].area.getHeight()));
    }
}

TEST (ThanksLayout, WholeTableAtTheDesignSize)
{
    const auto measure = defaultMeasure();
    // This overload takes no entries and lays out the built-in table. The real font decides the
    // size, so the checks below hold for whichever size comes out.
    const auto layout = layoutThanks (1000.0f, 640.0f, "TALV OSKA", measure);
    ASSERT_TRUE (layout.has_value());
    const float avail = 610.0f;
    EXPECT_GE (layout->baseSize, 11.0f);
    EXPECT_LE (layout->baseSize, 17.0f);
    const auto& table = thanksTable();
    if (layout->baseSize < 17.0f)
    {
        // The largest size that fits: half a pixel more would not.
        const auto bigger = layoutAt (layout->baseSize + 0.5f, 1000.0f, "TALV OSKA", table.data(), 80, measure);
        EXPECT_GT (bigger.contentHeight, avail);
    }
    // At 11 the content may be taller than the page, because the search ends there and the page
    // scrolls instead.
    if (layout->baseSize > 11.0f)
    {
        EXPECT_LE (layout->contentHeight, avail);
    }

    int names = 0;
    for (size_t i = 0; i < layout->items.size(); ++i)
    {
        const auto& it = layout->items[i];
        EXPECT_EQ (it.order, (float) i);
        if (it.kind == ItemKind::name)
        {
            ++names;
            // The 2 px let the name's box, which is wider than its text, pass the margins.
            EXPECT_GE (it.area.getX(), 40.0f - 2.0f);
            EXPECT_LE (it.area.getRight(), 960.0f + 2.0f);
        }
    }
    EXPECT_EQ (names, 74);
    // Title and line, dedication and note, headings, names, closing line and note: 84 items from
    // 80 entries.
    EXPECT_EQ (layout->items.size(), 2u + 2u + 4u + 74u + 2u);
}

TEST (ThanksLayout, TinyPages)
{
    // A page less than a pixel wide or high gives no layout at all, so callers must test the
    // result before using it.
    EXPECT_FALSE (layoutThanks (0.0f, 640.0f, "T", halfWidth).has_value());
    EXPECT_FALSE (layoutThanks (1000.0f, 0.5f, "T", halfWidth).has_value());

    // Narrower than the margins: an empty column, no box of negative width.
    const auto narrow = layoutThanks (50.0f, 40.0f, "T", halfWidth);
    ASSERT_TRUE (narrow.has_value());
    // Only 10 px are left above the hint line, so the search runs down to the smallest size.
    EXPECT_EQ (narrow->baseSize, 11.0f);
    for (const auto& it : narrow->items)
        EXPECT_GE (it.area.getWidth(), 0.0f) << it.text;
}

TEST (ThanksLayout, Keys)
{
    using KP = juce::KeyPress;
    const int shift = juce::ModifierKeys::shiftModifier;
    const int ctrl = juce::ModifierKeys::ctrlModifier;
    const int alt = juce::ModifierKeys::altModifier;
    struct Case { int code; int mods; bool handled; bool close; float by; };
    // A key pressed with a modifier is left unhandled, as are keys the page does not know, so the
    // caller can pass them on. An unhandled key must neither close nor scroll.
    const Case cases[] = {
        { KP::escapeKey, 0, true, true, 0 }, { KP::returnKey, 0, true, true, 0 }, { KP::spaceKey, 0, true, true, 0 },
        { KP::downKey, 0, true, false, 120 }, { KP::upKey, 0, true, false, -120 },
        { KP::pageDownKey, 0, true, false, 500 }, { KP::pageUpKey, 0, true, false, -500 },
        { KP::escapeKey, shift, false, false, 0 }, { KP::returnKey, ctrl, false, false, 0 },
        { KP::downKey, alt, false, false, 0 }, { 'a', 0, false, false, 0 }, { KP::homeKey, 0, false, false, 0 },
    };
    for (const auto& c : cases)
    {
        const auto k = pageKey (KP (c.code, juce::ModifierKeys (c.mods), 0));
        EXPECT_EQ (k.handled, c.handled) << c.code;
        EXPECT_EQ (k.close, c.close) << c.code;
        EXPECT_EQ (k.scrollBy, c.by) << c.code;
    }
}

TEST (ThanksLayout, HoverFindsNamesOnly)
{
    const auto layout = layoutAt (17.0f, 200.0f, "T", smallTable, 5, halfWidth);
    // Names: AB (66, 138, 21 x 29.75), CD (113, 138), EFGH (81, 167.75, 38 wide).
    struct Case { float scroll, x, y; int index; };
    // The index counts all items, so the first name is 3. Right and bottom edges are outside the
    // box: 66 + 21 = 87 misses AB, and y 167.75 already belongs to the next row, where EFGH begins
    // at x 81. Scroll is added to the pointer's y, so 38 at scroll 100 means 138 on the page.
    const Case cases[] = {
        { 0, 66, 138, 3 }, { 0, 86.9f, 167.7f, 3 }, { 0, 87, 150, -1 }, { 0, 70, 167.75f, -1 },
        { 0, 113, 140, 4 }, { 0, 100, 170, 5 },
        { 0, 100, 40, -1 },     // THANK YOU
        { 0, 100, 115, -1 },    // the heading
        { 0, 100, 240, -1 },    // the closing line
        { 100, 66, 38, 3 }, { 100, 66, 138, -1 },
    };
    for (const auto& c : cases)
        EXPECT_EQ (hoveredItem (layout.items, c.scroll, c.x, c.y), c.index) << c.x << "," << c.y;

    std::vector<Item> overlap (3);
    overlap[0] = { "A", 11, 0.1f, { 0, 0, 50, 20 }, ItemKind::name, 0 };
    overlap[1] = { "B", 11, 0.1f, { 40, 0, 50, 20 }, ItemKind::name, 1 };
    overlap[2] = { "C", 11, 0.1f, { 0, 0, 100, 20 }, ItemKind::largeLine, 2 };
    // x 45 lies in both A and B, and the later item wins. C covers that point too but is not a
    // name, so it neither wins nor hides the names beneath it.
    EXPECT_EQ (hoveredItem (overlap, 0, 45, 10), 1);
    EXPECT_EQ (hoveredItem (overlap, 0, 10, 10), 0);
    EXPECT_EQ (hoveredItem (overlap, 0, 95, 10), -1);
}

TEST (ThanksLayout, Animation)
{
    struct Fade { float clock, order, u; };
    // An item starts fading at 0.25 + 0.018 * order and takes 0.6 s. Order 10 thus starts at 0.43
    // and is halfway at 0.73; before and after, the value stays at 0 or 1.
    const Fade fades[] = { { 0, 0, 0 }, { 0.25f, 0, 0 }, { 0.55f, 0, 0.5f }, { 0.85f, 0, 1 }, { 9, 0, 1 },
                           { 0.43f, 10, 0 }, { 0.73f, 10, 0.5f } };
    for (const auto& f : fades)
        EXPECT_NEAR (itemFade (f.clock, f.order), f.u, 1.0e-5f) << f.clock << " " << f.order;

    struct T { float clock; int interval; float next; int nextInterval; };
    // The clock moves on by the interval that has just passed, and the new clock picks the next
    // one: 2.98 + 0.033 = 3.013 is late enough for the slower 66 ms, 2.993 is not.
    const T ticks[] = { { 0, 33, 0.033f, 33 }, { 2.96f, 33, 2.993f, 33 }, { 2.98f, 33, 3.013f, 66 }, { 3.5f, 66, 3.566f, 66 } };
    for (const auto& t : ticks)
    {
        const auto tick = timerTick (t.clock, t.interval);
        EXPECT_NEAR (tick.clock, t.next, 1.0e-5f);
        EXPECT_EQ (tick.intervalMs, t.nextInterval);
    }

    EXPECT_NEAR (glowX (0.0f, 1000.0f), 500.0f, 1.0e-3f);
    // A quarter of the swing, about 22.4 s in, puts the glow at its far right, 420 px or 0.42 of
    // the width from the middle.
    EXPECT_NEAR (glowX (juce::MathConstants<float>::halfPi / 0.07f, 1000.0f), 920.0f, 1.0e-2f);
    // A hovered item has a fixed brightness however far away the glow is. Otherwise it falls with
    // distance, from 1.06 at the glow through 0.96 at 250 px to a floor of 0.86.
    EXPECT_EQ (itemBrightness (true, 0.0f, 900.0f, 1000.0f), 1.25f);
    EXPECT_NEAR (itemBrightness (false, 500.0f, 500.0f, 1000.0f), 1.06f, 1.0e-5f);
    EXPECT_NEAR (itemBrightness (false, 250.0f, 500.0f, 1000.0f), 0.96f, 1.0e-5f);
    EXPECT_NEAR (itemBrightness (false, 0.0f, 900.0f, 1000.0f), 0.86f, 1.0e-5f);
    EXPECT_NEAR (hintAlpha (1.0f), 0.0f, 1.0e-6f);
    EXPECT_NEAR (hintAlpha (2.0f), 0.5f, 1.0e-6f);
    EXPECT_NEAR (hintAlpha (9.0f), 0.8f, 1.0e-6f);
}
