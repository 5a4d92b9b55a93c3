#include "support/RoundsDisplay.h"
#include "views/TowerPanelChanges.h"
#include "views/TowerPanelGeometry.h"
#include "views/TowerPanelText.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>

using namespace talv::oska::ui;

namespace
{
    constexpr int panelWidth = 572, panelHeight = 300;

    // Four bells; ringer A on, 20 rows of rounds rung, its place at 1 and bell 2 struck last.
    TowerDisplay ringing()
    {
        auto d = roundsOnFourBells (20);
        d.ringers[0].place = 1;
        d.ringers[0].currentBell = 2;
        return d;
    }

    // The inside of each part of the panel: a change must repaint it whole, and a change elsewhere
    // must leave it alone (the areas are widened a little for antialiased edges, so the parts are
    // taken a few units in from their boxes where they lie close together).
    std::map<std::string, juce::Rectangle<int>> parts()
    {
        std::map<std::string, juce::Rectangle<int>> p;
        for (int r = 0; r < 4; ++r)
            p["tab " + std::to_string (r)] = ringerTabBox (panelWidth, r);
        for (int i = 0; i < 4; ++i)
        {
            const auto spot = bellSpot (panelWidth, 4, i);
            p["bell " + std::to_string (i)] = spot.circle.getUnion (spot.nameBox).reduced (5.0f, 0.0f).getSmallestIntegerContainer();
        }
        const auto rows = towerRowsLayout (panelHeight, 20);
        p["rows"] = juce::Rectangle<float> (16.0f, rows.top, towerPanelInnerWidth (panelWidth), rows.height)
                        .reduced (0.0f, 8.0f).getSmallestIntegerContainer();
        p["status"] = towerStatusBox (panelWidth, panelHeight).reduced (0.0f, 6.0f).getSmallestIntegerContainer();
        p["second"] = towerSecondLineBox (panelWidth, panelHeight).reduced (0.0f, 4.0f).getSmallestIntegerContainer();
        return p;
    }

    // The place marker's spot on the newest row.
    juce::Rectangle<int> markerAt (int place)
    {
        const auto rows = towerRowsLayout (panelHeight, 20);
        const juce::Point<float> centre { 16.0f + ((float) place + 0.5f) * bellSpacing (panelWidth, 4), rows.rowCentre (rows.visible - 1) };
        return juce::Rectangle<float> (7.0f, 7.0f).withCentre (centre).getSmallestIntegerContainer();
    }
}

// Each change of the block repaints the parts that draw it, all of them, and nothing else.
TEST (TowerPanelChanges, RepaintOnlyThePartsThatDrawWhatChanged)
{
    const struct
    {
        const char* change;
        std::function<void (TowerDisplay&)> apply;
        std::vector<std::string> repainted;
    } cases[] {
        { "nothing",                 [] (TowerDisplay&) {},                                                      {} },
        { "another ringer on",       [] (TowerDisplay& d) { d.ringers[2].on = 1; },                              { "tab 2" } },
        { "a bell's note",           [] (TowerDisplay& d) { d.bell[3] = 70; },                                   { "bell 3", "second" } },   // and its chord
        { "the bell struck",         [] (TowerDisplay& d) { d.ringers[0].currentBell = 0; },                     { "bell 0", "bell 2" } },
        { "a new row",               [] (TowerDisplay& d) { auto& a = d.ringers[0]; a.rows[20][0] = 1; a.rows[20][1] = 0;
                                                           a.rows[20][2] = 2; a.rows[20][3] = 3; a.rowLengths[20] = 4;
                                                           a.rowCount = 21; },                                   { "rows" } },
        { "a row changed deep in",   [] (TowerDisplay& d) { std::swap (d.ringers[0].rows[3][0], d.ringers[0].rows[3][1]); }, { "rows" } },
        { "the way home",            [] (TowerDisplay& d) { d.ringers[0].rowsToHome = 12; },                     { "status" } },
        { "a call taken",            [] (TowerDisplay& d) { d.ringers[0].pendingCall = 1; },                     { "second" } },
        { "the town's bar",          [] (TowerDisplay& d) { d.dayBar = 3; d.dayLength = 16; d.dayPosition = 0.2f; }, { "second" } },
        { "another ringer's rows",   [] (TowerDisplay& d) { d.ringers[1].rows[0][0] = 3; d.ringers[1].rowCount = 5; }, {} },
        { "the card's step",         [] (TowerDisplay& d) { d.ringers[0].cardStep = 9; },                        {} },
        { "no block written yet",    [] (TowerDisplay& d) { d.written = 0; },                                    { "status", "second" } },
    };

    const auto before = ringing();
    const auto all = parts();
    for (const auto& c : cases)
    {
        auto after = before;
        c.apply (after);
        const auto areas = towerPanelChanges ({ before, 0, false }, { after, 0, false }, panelWidth, panelHeight);
        for (const auto& [name, box] : all)
        {
            const bool expected = std::find (c.repainted.begin(), c.repainted.end(), name) != c.repainted.end();
            if (expected)
                EXPECT_TRUE (areas.containsRectangle (box)) << c.change << ": " << name << " not repainted whole";
            else
                EXPECT_FALSE (areas.intersectsRectangle (box)) << c.change << ": " << name << " repainted";
        }
    }
}

// The place marker moves on every strike: only its old and new spots repaint, not the rows.
TEST (TowerPanelChanges, AMovedPlaceMarkerRepaintsItsTwoSpots)
{
    const auto before = ringing();
    auto after = before;
    after.ringers[0].place = 3;
    const auto areas = towerPanelChanges ({ before, 0, false }, { after, 0, false }, panelWidth, panelHeight);

    EXPECT_TRUE (areas.containsRectangle (markerAt (1)));
    EXPECT_TRUE (areas.containsRectangle (markerAt (3)));
    EXPECT_FALSE (areas.intersectsRectangle (markerAt (2)));
    EXPECT_LT (areas.getBounds().getHeight(), 20);
}

// The whole panel repaints when the bells come, go or change in number (the hint, each bell's
// spot and the spacing of the lines), and when the second line's colour flashes, that line.
TEST (TowerPanelChanges, BellCountAndFlash)
{
    const auto before = ringing();
    const juce::Rectangle<int> whole (0, 0, panelWidth, panelHeight);
    for (const int count : { 0, 3, 8, 1000 })
    {
        auto after = before;
        after.bellCount = count;
        const auto areas = towerPanelChanges ({ before, 0, false }, { after, 0, false }, panelWidth, panelHeight);
        EXPECT_TRUE (areas.containsRectangle (whole)) << count;
    }

    // Past 8 bells is read as 8: from 8 to 1000 nothing changes.
    auto eight = before, many = before;
    eight.bellCount = 8;
    many.bellCount = 1000;
    EXPECT_TRUE (towerPanelChanges ({ eight, 0, false }, { many, 0, false }, panelWidth, panelHeight).isEmpty());

    const auto flash = towerPanelChanges ({ before, 0, false }, { before, 0, true }, panelWidth, panelHeight);
    EXPECT_TRUE (flash.containsRectangle (parts()["second"]));
    EXPECT_FALSE (flash.intersectsRectangle (parts()["rows"]));

    // Shown on ringer B, ringer A's rows and place are not drawn.
    auto moved = before;
    moved.ringers[0].place = 3;
    moved.ringers[0].rowCount = 21;
    EXPECT_TRUE (towerPanelChanges ({ before, 1, false }, { moved, 1, false }, panelWidth, panelHeight).isEmpty());
}

// The lines' key changes with what the lines are drawn from and only that.
TEST (TowerPanelChanges, RowLinesKeyFollowsTheRowsOnScreen)
{
    const auto d = ringing();
    const auto& a = d.ringers[0];
    const auto key = rowLinesKey (a, towerRowsLayout (panelHeight, a.rowCount));

    // A ring moved on by a row of the same bells draws the same lines.
    auto same = a;
    for (int p = 0; p < 4; ++p)
        same.rows[20][p] = (uint8_t) p;
    same.rowLengths[20] = 4;
    same.rowCount = 21;
    EXPECT_NE (rowLinesKey (same, towerRowsLayout (panelHeight, same.rowCount)), key) << "twenty-one rows are shorter";

    // Past what fits, the oldest row leaves as the new one comes: rounds stay rounds.
    auto full = a;
    for (int row = 0; row < 64; ++row)
    {
        for (int p = 0; p < 4; ++p)
            full.rows[row][p] = (uint8_t) p;
        full.rowLengths[row] = 4;
    }
    full.rowCount = 64;
    auto next = full;
    next.rowCount = 65;
    EXPECT_EQ (rowLinesKey (full, towerRowsLayout (panelHeight, 64)), rowLinesKey (next, towerRowsLayout (panelHeight, 65)));

    // Entries that are no bell's (past 7) draw nothing alike; a bell in their place draws a line.
    auto odd = full, other = full;
    odd.rows[63][3] = 200;
    other.rows[63][3] = 9;
    const auto layout = towerRowsLayout (panelHeight, 64);
    EXPECT_EQ (rowLinesKey (odd, layout), rowLinesKey (other, layout));
    other.rows[63][3] = 7;
    EXPECT_NE (rowLinesKey (odd, layout), rowLinesKey (other, layout));
}
