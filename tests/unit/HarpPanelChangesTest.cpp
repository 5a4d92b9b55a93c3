#include "views/HarpPanelChanges.h"
#include "editor/look/Drawing.h"
#include "editor/look/LookAndFeel.h"

#include "support/SameRegion.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using namespace talv::morvatek::ui;

namespace
{
    constexpr int width = 572, height = 244;

    // Four held strings, the marker resting on the second.
    HarpPanelShown fourStrings()
    {
        HarpPanelShown s;
        s.width = width;
        s.height = height;
        s.instrument = 1;
        s.words = "ARP  1/16   |   STEP 4";
        s.stringCount = 4;
        const int notes[] = { 60, 64, 67, 72 };
        for (int i = 0; i < 4; ++i)
        {
            s.note[i] = notes[i];
            s.inPlayedOctave[i] = 1;
        }
        s.current = 1;
        s.markerX = harpStringGeometry (width, height, 4).x[1];
        return s;
    }

    juce::Rectangle<int> string (int i) { return harpStringArea (harpStringGeometry (width, height, 4), i); }

    // The letters that change from the four strings' words.
    juce::Rectangle<int> words (const juce::String& after)
    {
        return harpWordsChange (talv::oska::plainFont (14.0f), fourStrings().words, after, width, height);
    }

    juce::Rectangle<int> marker (int current, float x) { return harpMarkerArea (harpStringGeometry (width, height, 4), current, x); }
}

// The strings' band holds everything the strings draw, whatever their number: a new number of
// strings repaints it and nothing of the hint above or the words below.
TEST (HarpPanelChanges, TheStringsBandHoldsEveryStringAndMarkerPlace)
{
    const auto band = harpStringsBand (width, height);
    EXPECT_EQ (band, juce::Rectangle<int> (0, 34, 572, 168));   // 6 above the first top (40) to 18 below the bottom (184)
    EXPECT_FALSE (band.intersects (harpWordsArea (width, height)));

    for (const int n : { 1, 2, 7, 24, 48 })
    {
        const auto geo = harpStringGeometry (width, height, n);
        for (int i = 0; i < n; ++i)
        {
            EXPECT_TRUE (band.contains (harpStringArea (geo, i).getIntersection ({ 0, 0, width, height }))) << n << " strings, " << i;
            EXPECT_TRUE (band.contains (harpMarkerArea (geo, i, geo.x[i]))) << n << " strings, marker on " << i;
        }
    }

    EXPECT_TRUE (harpMarkerArea (harpStringGeometry (width, height, 4), 4, 100.0f).isEmpty());
    EXPECT_TRUE (harpMarkerArea (harpStringGeometry (width, height, 4), -1, 100.0f).isEmpty());
}

// What repaints for which change between two ticks.
TEST (HarpPanelChanges, EachChangeRepaintsItsOwnParts)
{
    const auto geo = harpStringGeometry (width, height, 4);
    const juce::Rectangle<int> whole (0, 0, width, height);

    struct Case
    {
        const char* what;
        std::function<void (HarpPanelShown& before, HarpPanelShown& after)> change;
        std::vector<juce::Rectangle<int>> areas;
    };

    const Case cases[] = {
        { "nothing", [] (auto&, auto&) {}, {} },
        { "a new size", [] (auto&, auto& a) { a.height = 300; }, { { 0, 0, width, 300 } } },
        { "a new hint", [] (auto&, auto& a) { a.hint = "REST IS HELD"; }, { whole } },
        { "a new instrument", [] (auto&, auto& a) { a.instrument = 2; }, { whole } },
        { "the strings go", [] (auto&, auto& a) { a.stringCount = 0; a.current = -1; }, { whole } },
        { "the strings come", [] (auto& b, auto&) { b.stringCount = 0; b.current = -1; }, { whole } },
        { "no strings at either tick", [] (auto& b, auto& a) { b.stringCount = a.stringCount = 0; b.current = a.current = -1; }, {} },
        { "no strings and new words", [] (auto& b, auto& a)
          {
              b.stringCount = a.stringCount = 0;
              b.current = a.current = -1;
              a.words = "ARP  1/16   |   STEP 5";
          },
          { words ("ARP  1/16   |   STEP 5") } },
        { "no strings and a new hint", [] (auto& b, auto& a) { b.stringCount = a.stringCount = 0; a.hint = "HOLD A CHORD"; }, { whole } },
        { "new words", [] (auto&, auto& a) { a.words = "ARP  1/16   |   STEP 5"; }, { words ("ARP  1/16   |   STEP 5") } },
        { "a fifth string", [] (auto&, auto& a) { a.stringCount = 5; a.note[4] = 76; },
          { harpStringsBand (width, height) } },
        { "a fifth string and new words", [] (auto&, auto& a) { a.stringCount = 5; a.words = "STEP 5"; },
          { harpStringsBand (width, height), words ("STEP 5") } },
        { "a new note", [] (auto&, auto& a) { a.note[2] = 68; }, { string (2) } },
        { "a key leaves the played octave", [] (auto&, auto& a) { a.inPlayedOctave[0] = 0; }, { string (0) } },
        { "a string starts to glow", [] (auto&, auto& a) { a.glowing[3] = true; }, { string (3) } },
        { "a string glows on", [] (auto& b, auto& a) { b.glowing[3] = a.glowing[3] = true; }, { string (3) } },
        { "a glow ends", [] (auto& b, auto&) { b.glowing[0] = true; }, { string (0) } },
        { "the marker glides", [geo] (auto&, auto& a) { a.markerX = geo.x[1] + 40.0f; },
          { marker (1, geo.x[1]), marker (1, geo.x[1] + 40.0f) } },
        { "the marker moves to another string", [geo] (auto&, auto& a) { a.current = 3; a.markerX = geo.x[1] + 70.0f; },
          { marker (1, geo.x[1]), marker (3, geo.x[1] + 70.0f) } },
        { "the marker hides", [] (auto&, auto& a) { a.current = -1; a.markerX = -1.0f; }, { marker (1, geo.x[1]) } },
        { "the marker shows", [] (auto& b, auto&) { b.current = -1; b.markerX = -1.0f; }, { marker (1, geo.x[1]) } },
        { "a note, a glow, the words and the marker", [geo] (auto&, auto& a)
          {
              a.note[0] = 59;
              a.glowing[2] = true;
              a.words = "STEP 6";
              a.current = 2;
              a.markerX = geo.x[2];
          },
          { string (0), string (2), words ("STEP 6"), marker (1, geo.x[1]), marker (2, geo.x[2]) } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        auto before = fourStrings(), after = fourStrings();
        c.change (before, after);

        juce::RectangleList<int> expected;
        for (const auto& area : c.areas)
            expected.add (area);

        const auto areas = harpPanelChanges (before, after, talv::oska::plainFont (14.0f));
        EXPECT_TRUE (sameRegion (areas, expected)) << areas.getBounds().toString() << " against " << expected.getBounds().toString();
    }
}

// New words repaint only the letters that differ or moved, across the height of their band: a
// step counter's digits, what follows it when it moved, all of the line when it is squeezed anew.
TEST (HarpPanelChanges, NewWordsRepaintTheLettersThatChanged)
{
    // The editor's look, so the font measures as the panel's own (its embedded face).
    juce::SharedResourcePointer<talv::oska::SharedLookAndFeel> look;
    const auto font = talv::oska::plainFont (14.0f);
    const auto band = harpWordsArea (width, height);
    const auto box = harpWordsBox (width, height);
    EXPECT_EQ (band, juce::Rectangle<int> (0, 214, 572, 30));
    EXPECT_EQ (box, juce::Rectangle<int> (16, 214, 540, 22));

    auto startOf = [&font] (const juce::String& prefix) { return 16.0f + font.getStringWidthFloat (prefix); };
    const juce::String prefix = "ARP  1/16   |   STEP ";

    EXPECT_TRUE (harpWordsChange (font, prefix + "4", prefix + "4", width, height).isEmpty());

    // One digit: from just before it to just after it, as high as the band.
    const auto digit = harpWordsChange (font, prefix + "4", prefix + "5", width, height);
    EXPECT_EQ (digit.getY(), band.getY());
    EXPECT_EQ (digit.getHeight(), band.getHeight());
    EXPECT_NEAR ((float) digit.getX(), startOf (prefix) - 3.0f, 1.5f);
    EXPECT_NEAR ((float) digit.getRight(), startOf (prefix + "5") + 3.0f, 1.5f);

    // A longer counter, and words added after it: the new letters too.
    const auto longer = harpWordsChange (font, prefix + "9", prefix + "10", width, height);
    EXPECT_NEAR ((float) longer.getRight(), startOf (prefix + "10") + 3.0f, 1.5f);
    const auto added = harpWordsChange (font, prefix + "9", prefix + "9   |   HOLDING", width, height);
    EXPECT_GT ((float) added.getX(), startOf (prefix + "9"));
    EXPECT_NEAR ((float) added.getRight(), startOf (prefix + "9   |   HOLDING") + 3.0f, 1.5f);

    // A wider first word moves every letter after it.
    const auto wider = harpWordsChange (font, "UP  1/16   |   STEP 4", "DOWN  1/16   |   STEP 4", width, height);
    EXPECT_LE (wider.getX(), 16);
    EXPECT_GE ((float) wider.getRight(), startOf ("DOWN  1/16   |   STEP 4"));

    // Words too long for the box are squeezed: a counter one digit longer moves every letter.
    const juce::String holding = " OF 16 STEPS   |   HOLDING (HOLD OR THE PEDAL; PRESS HOLD TO LET GO)"
                                 "   |   CANON 1 BAR, SIXTH DOWN   |   OPEN: PRESS HARDER, MORE OCTAVES";
    ASSERT_GT (startOf ("HOME IN 2" + holding), (float) box.getRight());
    ASSERT_LT (startOf ("HOME IN 12" + holding) - 16.0f, (float) box.getWidth() / 0.8f);
    const auto squeezed = harpWordsChange (font, "HOME IN 2" + holding, "HOME IN 12" + holding, width, height);
    EXPECT_LE (squeezed.getX(), 20);
    EXPECT_GE (squeezed.getRight(), box.getRight() - 4);
    EXPECT_TRUE (band.contains (squeezed));
}
