#include "views/HarpPanelChanges.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using namespace talv::morvatek::ui;

namespace
{
    constexpr int width = 572, height = 244;

    bool sameRegion (const juce::RectangleList<int>& a, const juce::RectangleList<int>& b)
    {
        auto onlyA = a, onlyB = b;
        onlyA.subtract (b);
        onlyB.subtract (a);
        return onlyA.isEmpty() && onlyB.isEmpty();
    }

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
        { "new words", [] (auto&, auto& a) { a.words = "ARP  1/16   |   STEP 5"; }, { harpWordsArea (width, height) } },
        { "a fifth string", [] (auto&, auto& a) { a.stringCount = 5; a.note[4] = 76; },
          { harpStringsBand (width, height) } },
        { "a fifth string and new words", [] (auto&, auto& a) { a.stringCount = 5; a.words = "STEP 5"; },
          { harpStringsBand (width, height), harpWordsArea (width, height) } },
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
          { string (0), string (2), harpWordsArea (width, height), marker (1, geo.x[1]), marker (2, geo.x[2]) } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        auto before = fourStrings(), after = fourStrings();
        c.change (before, after);

        juce::RectangleList<int> expected;
        for (const auto& area : c.areas)
            expected.add (area);

        const auto areas = harpPanelChanges (before, after);
        EXPECT_TRUE (sameRegion (areas, expected)) << areas.getBounds().toString() << " against " << expected.getBounds().toString();
    }
}
