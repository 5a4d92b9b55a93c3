#include "ui/LanesRig.h"
#include "ui/Pictures.h"
#include "engine/LaneFunctions.h"
#include "views/LanesChanges.h"

#include <cmath>

using namespace talv::morvatek::ui;
namespace H = HarpIndex;

namespace
{
    struct LanesView_ : ::testing::Test, LanesRig {};

    constexpr int rowTop (int lane) { return 39 + 25 * lane; }   // the value 1 line of a row
}

TEST_F (LanesView_, AClickStepsADiscreteLaneRoundItsRangeAndShiftOrAltGoBack)
{
    struct Case { int lane; float stored; int mods; float expected; const char* status; };
    const Case cases[] = {
        { 0, 12.0f, 0, 0.0f, "NOTE  STEP 7  MODE" },
        { 0, 0.0f, juce::ModifierKeys::shiftModifier, 12.0f, "NOTE  STEP 7  REPEAT" },
        { 0, 5.0f, 0, 6.0f, "NOTE  STEP 7  TOP" },
        { 1, 2.0f, 0, -2.0f, "OCTAVE  STEP 7  -2" },
        { 1, -2.0f, juce::ModifierKeys::altModifier, 2.0f, "OCTAVE  STEP 7  +2" },
        { 1, -1.0f, 0, 0.0f, "OCTAVE  STEP 7  0" },
        { 4, 4.0f, 0, 1.0f, "RATCHET  STEP 7  1X" },
        { 4, 1.0f, juce::ModifierKeys::shiftModifier, 4.0f, "RATCHET  STEP 7  4X" },
        { 6, 5.0f, 0, 0.0f, "ORNAMENT  STEP 7  NONE" },
        { 6, 0.0f, juce::ModifierKeys::altModifier, 5.0f, "ORNAMENT  STEP 7  PASSING" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.status);
        step (c.lane, 6) = c.stored;
        clearHistory();
        statuses.clear();

        click (cellCentre (c.lane, 6), left (c.mods));

        EXPECT_EQ (step (c.lane, 6), c.expected);
        EXPECT_EQ (step (c.lane, 5), talv::morvatek::laneRange (c.lane).defaultValue);
        ASSERT_EQ (statuses.size(), 1u);
        EXPECT_EQ (statuses[0], c.status);
        EXPECT_EQ (undoLabels(), juce::StringArray (laneName (c.lane) + "  DRAWN"));
        EXPECT_FALSE (processor.laneEditStart.has_value());
    }
}

TEST_F (LanesView_, AClickOnAContinuousLaneTakesTheHeightAndGateRestsBelowTwelvePercent)
{
    struct Case { int lane; int dy; float expected; const char* status; };
    const Case cases[] = {
        { 2, 0, 1.0f, "VELOCITY  STEP 5  133%" },
        { 2, -1, 1.0f, "VELOCITY  STEP 5  133%" },          // the row's top pixel, above the value 1 line
        { 2, 23, 0.0f, "VELOCITY  STEP 5  0%" },
        { 2, 21, 2.0f / 23.0f, "VELOCITY  STEP 5  12%" },   // low, but kept on VELOCITY
        { 3, 21, 0.0f, "GATE  STEP 5  REST" },              // the same height rests on GATE
        { 3, 20, 3.0f / 23.0f, "GATE  STEP 5  26%" },
        { 5, 12, 11.0f / 23.0f, "CHANCE  STEP 5  48%" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.status);
        statuses.clear();
        click (at (c.lane, 4, rowTop (c.lane) + c.dy));
        EXPECT_NEAR (step (c.lane, 4), c.expected, 1.0e-6f);
        ASSERT_EQ (statuses.size(), 1u);
        EXPECT_EQ (statuses[0], c.status);
    }
}

TEST_F (LanesView_, OnlyTheStepAreaOfTheRowsTakesClicks)
{
    const auto before = processor.held;
    const juce::Point<int> misses[] = {
        { 147, 50 },             // left of the steps
        { width - 16, 50 },      // right of the steps
        { 300, 37 },             // above the rows
        { 300, 213 },            // below the rows
        { 50, 50 },              // a row's header zone
    };
    for (const auto pos : misses)
    {
        click (pos);
        click (pos, left (juce::ModifierKeys::shiftModifier));
        view->mouseDoubleClick (event (pos, left(), pos, 2));
    }
    EXPECT_EQ (processor.held, before);
    EXPECT_FALSE (processor.laneEditStart.has_value());
    EXPECT_TRUE (statuses.empty());
    EXPECT_TRUE (undoLabels().isEmpty());

    // The first and last pixels of the step area hit steps 0 and 31.
    click ({ 148, 50 });
    click ({ width - 17, 50 });
    EXPECT_EQ (step (0, 0), 1.0f);
    EXPECT_EQ (step (0, 31), 1.0f);

    // Steps beyond a lane's length are drawn faint but take edits all the same.
    setHarp (H::laneLengthBase + 4, 5.0f);
    click (cellCentre (4, 20));
    EXPECT_EQ (step (4, 20), 2.0f);

    // A view of 164 px or less has no step area: no row takes a click.
    view->setSize (164, height);
    const auto narrow = processor.held;
    for (int x : { 148, 150, 163 })
        click ({ x, 50 });
    EXPECT_EQ (processor.held, narrow);
}

TEST_F (LanesView_, TooltipsNameTheStepOrTheLaneAndOtherwiseSayNothing)
{
    step (2, 2) = 0.375f;
    const auto velocityHelp = juce::String ("VELOCITY: the middle line is as played (or FIXED); above it accents, below it softer");

    EXPECT_EQ (view->tooltipAt (cellCentre (2, 2)), "VELOCITY  STEP 3:  50%\n" + velocityHelp);
    EXPECT_EQ (view->tooltipAt ({ 16, 100 }), velocityHelp);
    EXPECT_EQ (view->tooltipAt ({ 139, 112 }), velocityHelp);
    EXPECT_TRUE (view->tooltipAt (cellCentre (3, 0)).startsWith ("GATE  STEP 1:  100%\nGATE: the middle line is the GATE knob"));
    EXPECT_TRUE (view->tooltipAt ({ 30, 200 }).startsWith ("ORNAMENT: what a player's hand adds"));

    for (const auto pos : { juce::Point<int> { 15, 100 }, { 143, 100 }, { 300, 20 }, { 300, 213 }, { width - 10, 100 } })
        EXPECT_TRUE (view->tooltipAt (pos).isEmpty()) << pos.toString();

    view->setSize (164, height);
    EXPECT_TRUE (view->tooltipAt ({ 150, 100 }).isEmpty());
    EXPECT_EQ (view->tooltipAt ({ 40, 100 }), velocityHelp);
}

TEST_F (LanesView_, ADragOnADiscreteLaneSetsTheValueByHeightOnEveryStepItCrosses)
{
    const auto start = cellCentre (0, 2);
    press (start);                                        // 0 -> 1 (BASS)
    EXPECT_EQ (step (0, 2), 1.0f);

    drag ({ cellCentre (0, 6).x, start.y - 25 });          // 25 px up: two values higher
    for (int i = 2; i <= 6; ++i)
        EXPECT_EQ (step (0, i), 3.0f) << i;
    EXPECT_EQ (statuses.back(), "NOTE  STEP 7  3RD");

    drag ({ cellCentre (0, 4).x, start.y + 9 });           // 9 px below the press: the clicked value
    const float expected[] = { 0, 0, 1, 3, 1, 1, 1, 0 };
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ (step (0, i), expected[i]) << i;
    EXPECT_EQ (statuses.back(), "NOTE  STEP 5  BASS");

    drag ({ width + 200, start.y - 500 });                 // far outside: the last step, the highest value
    EXPECT_EQ (step (0, 31), 12.0f);
    EXPECT_EQ (step (0, 2), 12.0f);

    EXPECT_TRUE (undoLabels().isEmpty());
    release ({ width + 200, start.y - 500 });
    EXPECT_EQ (undoLabels(), juce::StringArray ("NOTE  DRAWN"));
}

TEST_F (LanesView_, AFastDragDrawsAContinuousLaneWithoutGapsAndIsHeardAtOnce)
{
    setHarp (H::lanesOn, 0.0f);
    setHarp (H::laneOnBase + 2, 0.0f);
    setHarp (H::laneOnBase + 5, 0.0f);
    clearHistory();
    const auto before = processor.held;

    processor.harp.lanesPending = false;
    press (at (2, 1, rowTop (2)));                         // VELOCITY step 2 at the top: 1
    EXPECT_TRUE (processor.harp.lanesPending.load());      // handed to the harp at once
    EXPECT_EQ (step (2, 1), 1.0f);

    drag (at (2, 25, rowTop (2) + 23));                    // one event across 24 steps to the bottom
    for (int j = 1; j <= 25; ++j)
    {
        // The line's pixel at the step, halves to even (step 13 lies at 100.5 and takes 100).
        const double y = std::nearbyint (rowTop (2) + (j - 1) * 23.0 / 24.0) - rowTop (2);
        EXPECT_NEAR (step (2, j), 1.0f - (float) y / 23.0f, 1.0e-6f) << j;
    }
    EXPECT_EQ (step (2, 0), 0.75f);
    EXPECT_EQ (step (2, 26), 0.75f);
    EXPECT_EQ (statuses.back(), "VELOCITY  STEP 26  0%");

    drag (at (2, 20, rowTop (2) + 11));                    // back along the line: only 20..25 again
    EXPECT_NEAR (step (2, 20), 1.0f - 11.0f / 23.0f, 1.0e-6f);
    EXPECT_NEAR (step (2, 25), 0.0f, 1.0e-6f);
    EXPECT_NEAR (step (2, 19), 1.0f - 17.0f / 23.0f, 1.0e-6f);

    EXPECT_TRUE (undoLabels().isEmpty());
    release (at (2, 20, rowTop (2) + 11));

    // One undo step that also switches on LANES and the drawn lane, not the others.
    EXPECT_EQ (undoLabels(), juce::StringArray ("VELOCITY  DRAWN"));
    EXPECT_EQ (harp (H::lanesOn), 1.0f);
    EXPECT_EQ (harp (H::laneOnBase + 2), 1.0f);
    EXPECT_EQ (harp (H::laneOnBase + 5), 0.0f);

    processor.undoStep();
    EXPECT_EQ (processor.held, before);
    EXPECT_EQ (harp (H::lanesOn), 0.0f);
    EXPECT_EQ (harp (H::laneOnBase + 2), 0.0f);
}

TEST_F (LanesView_, APressWhoseEditWasNeverReleasedClosesThatEditFirst)
{
    press (cellCentre (0, 0));
    press (cellCentre (6, 1));                              // no release came between
    release (cellCentre (6, 1));
    EXPECT_EQ (undoLabels(), juce::StringArray ({ "ORNAMENT  DRAWN", "NOTE  DRAWN" }));

    processor.undoStep();
    processor.undoStep();
    EXPECT_EQ (step (0, 0), 0.0f);
    EXPECT_EQ (step (6, 1), 0.0f);
}

TEST_F (LanesView_, AnEditThatChangesNothingLeavesNoStep)
{
    // CHANCE at the top of its row is 1, its default: written, but nothing changed.
    click (at (5, 8, rowTop (5)));
    EXPECT_EQ (statuses.size(), 1u);
    EXPECT_TRUE (undoLabels().isEmpty());
    EXPECT_FALSE (processor.laneEditStart.has_value());

    // A drag that draws CHANCE steps down and back up to where they were before the release.
    press (at (5, 3, rowTop (5)));
    drag (at (5, 6, rowTop (5) + 10));
    EXPECT_LT (step (5, 5), 1.0f);
    drag (at (5, 6, rowTop (5)));
    drag (at (5, 3, rowTop (5)));
    release (at (5, 3, rowTop (5)));
    EXPECT_EQ (step (5, 5), 1.0f);
    EXPECT_TRUE (undoLabels().isEmpty());
}

TEST_F (LanesView_, ADoubleClickResetsTheStepAfterTheTwoClicksOwnEdits)
{
    step (0, 3) = 7.0f;
    const auto pos = cellCentre (0, 3);

    // As the framework delivers it: down, up, down, up, then the double click.
    click (pos);
    click (pos);
    EXPECT_EQ (step (0, 3), 9.0f);
    view->mouseDoubleClick (event (pos, left(), pos, 2));

    EXPECT_EQ (step (0, 3), 0.0f);
    EXPECT_EQ (undoLabels(), juce::StringArray ({ "NOTE  STEP 4  MODE", "NOTE  DRAWN", "NOTE  DRAWN" }));
    EXPECT_EQ (statuses.size(), 2u);                        // the double click sends no status

    // On a continuous lane the default is the middle line.
    step (3, 0) = 0.1f;
    view->mouseDoubleClick (event (cellCentre (3, 0), left(), cellCentre (3, 0), 2));
    EXPECT_EQ (step (3, 0), 0.5f);
    EXPECT_EQ (undoLabels()[0], "GATE  STEP 1  100%");

    // At its default already: no step.
    view->mouseDoubleClick (event (cellCentre (3, 0), left(), cellCentre (3, 0), 2));
    EXPECT_EQ (undoLabels().size(), 4);
}

TEST_F (LanesView_, TheStepMenuListsTheLanesValuesAndAPickIsOneStep)
{
    step (1, 2) = 1.0f;
    press (cellCentre (1, 2), right());
    release (cellCentre (1, 2), right());
    EXPECT_FALSE (processor.laneEditStart.has_value());     // a right press starts no edit
    EXPECT_TRUE (undoLabels().isEmpty());
    ASSERT_EQ (menus.size(), 1u);

    // Header, OCTAVE's values -2..+2 as ids 108..112 with +1 ticked, a separator, the whole lane.
    juce::StringArray rows;
    for (juce::PopupMenu::MenuItemIterator it (menus[0].menu); it.next();)
    {
        const auto& item = it.getItem();
        rows.add (item.isSeparator ? juce::String ("--")
                                   : juce::String (item.itemID) + " " + item.text + (item.isTicked ? " *" : "")
                                         + (item.isSectionHeader ? " (header)" : ""));
    }
    EXPECT_EQ (rows.joinIntoString ("|"),
               "0 OCTAVE  STEP 3 (header)|108 -2|109 -1|110 0|111 +1 *|112 +2|--|1 THE WHOLE LANE...");

    menus[0].done (0);                                      // dismissed
    menus[0].done (300);                                    // an id it does not know
    EXPECT_EQ (step (1, 2), 1.0f);
    EXPECT_TRUE (undoLabels().isEmpty());

    menus[0].done (112);
    EXPECT_EQ (step (1, 2), 2.0f);
    EXPECT_EQ (undoLabels(), juce::StringArray ("OCTAVE  STEP 3  +2"));
    EXPECT_FALSE (processor.laneEditStart.has_value());

    // A continuous lane offers nine values from 0 to the top, the one held ticked.
    view->mouseDown (event (cellCentre (3, 9), right(), cellCentre (3, 9)));
    ASSERT_EQ (menus.size(), 2u);
    const auto gate = talv::oska::ui::readMenu (menus[1].menu);
    ASSERT_EQ (gate.size(), 12u);                          // with the separator before the whole lane
    EXPECT_TRUE (gate[10].separator);
    EXPECT_EQ (gate[0].text, "GATE  STEP 10");
    EXPECT_EQ (gate[1].text, "REST");
    EXPECT_EQ (gate[5].text, "100%");
    EXPECT_TRUE (gate[5].ticked);
    EXPECT_EQ (gate[9].text, "200%");
    EXPECT_EQ (gate[9].id, 118);
    menus[1].done (112);
    EXPECT_EQ (step (3, 9), 0.25f);
    EXPECT_EQ (undoLabels()[0], "GATE  STEP 10  50%");

    // THE WHOLE LANE... opens the lane's menu.
    menus[1].done (1);
    ASSERT_EQ (menus.size(), 3u);
    EXPECT_EQ (talv::oska::ui::readMenu (menus[2].menu)[0].text, "GATE  (A LANE OFF KEEPS ITS STEPS)");

    // Answered after the view is gone: nothing.
    auto late = menus[0].done;
    view.reset();
    late (108);
    EXPECT_EQ (step (1, 2), 2.0f);
}

TEST_F (LanesView_, TheLaneMenuOpensFromTheHeaderWithTheLanesStateAndLengths)
{
    setHarp (H::laneLengthBase + 3, 5.0f);
    view->mouseDown (event ({ 120, rowTop (3) + 10 }, right(), { 120, rowTop (3) + 10 }));
    ASSERT_EQ (menus.size(), 1u);

    juce::StringArray rows;
    for (juce::PopupMenu::MenuItemIterator it (menus[0].menu); it.next();)
    {
        const auto& item = it.getItem();
        if (item.isSeparator)
            rows.add ("--");
        else if (item.subMenu != nullptr)
        {
            juce::StringArray lengths;
            for (const auto& e : talv::oska::ui::readMenu (*item.subMenu))
                lengths.add (juce::String (e.id) + " " + e.text + (e.ticked ? " *" : ""));
            rows.add (item.text + " [" + lengths.joinIntoString (",") + "]");
        }
        else
            rows.add (juce::String (item.itemID) + " " + item.text);
    }
    EXPECT_EQ (rows.joinIntoString ("|"),
               "0 GATE  (A LANE OFF KEEPS ITS STEPS)|1 TURN OFF|LENGTH [101 1 STEPS,102 2 STEPS,103 3 STEPS,104 4 STEPS,"
               "105 5 STEPS *,106 6 STEPS,107 7 STEPS,108 8 STEPS,109 9 STEPS,110 10 STEPS,111 11 STEPS,112 12 STEPS,"
               "113 13 STEPS,116 16 STEPS,124 24 STEPS,132 32 STEPS]|--|2 RANDOM THIS LANE  -  SUBTLE|"
               "3 RANDOM THIS LANE  -  WILD|4 SHIFT LEFT  (one step earlier)|5 SHIFT RIGHT  (one step later)|6 REVERSE|"
               "7 CLEAR  (every step back to the middle line)|8 RESET GATE  (CLEAR, 16 STEPS, ON)");

    // A right click on a step or outside the rows and headers opens no lane menu.
    view->mouseDown (event ({ 143, 60 }, right(), { 143, 60 }));
    view->mouseDown (event ({ 60, 20 }, right(), { 60, 20 }));
    EXPECT_EQ (menus.size(), 1u);

    // No menu for a lane that does not exist.
    view->showLaneMenu (7);
    view->showLaneMenu (-1);
    EXPECT_EQ (menus.size(), 1u);
}

TEST_F (LanesView_, EachStepOperationIsOneUndoStepOverTheLengthTakenWhenTheMenuOpened)
{
    struct Case
    {
        int pick, length;
        float first[4];          // steps 0..3 afterwards, as indexes of the old steps (-1: the default)
        bool rest;               // steps 4..31 back at the default (else kept)
        int lengthAfter;
        float switchAfter, lanesAfter;
        const char* label;
    };
    const Case cases[] = {
        { 4, 3, { 1, 2, 0, 3 }, false, 8, 0.0f, 0.0f, "VELOCITY  SHIFT LEFT" },
        { 5, 3, { 2, 0, 1, 3 }, false, 8, 0.0f, 0.0f, "VELOCITY  SHIFT RIGHT" },
        { 6, 3, { 2, 1, 0, 3 }, false, 8, 0.0f, 0.0f, "VELOCITY  REVERSE" },
        { 4, 1, { 0, 1, 2, 3 }, false, 8, 0.0f, 0.0f, "VELOCITY  SHIFT LEFT" },   // nothing moves, a step still
        { 5, 1, { 0, 1, 2, 3 }, false, 8, 0.0f, 0.0f, "VELOCITY  SHIFT RIGHT" },
        { 6, 1, { 0, 1, 2, 3 }, false, 8, 0.0f, 0.0f, "VELOCITY  REVERSE" },
        { 6, 32, { 31, 30, 29, 28 }, false, 8, 0.0f, 0.0f, "VELOCITY  REVERSE" },
        { 7, 3, { -1, -1, -1, -1 }, true, 8, 0.0f, 0.0f, "CLEAR  VELOCITY" },
        { 8, 3, { -1, -1, -1, -1 }, true, 16, 1.0f, 1.0f, "RESET  VELOCITY" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.label + juce::String (" ") + juce::String (c.length));
        float old[32];
        for (int i = 0; i < 32; ++i)
            step (2, i) = old[i] = (float) (i + 1) / 40.0f;
        setHarp (H::lanesOn, 0.0f);
        setHarp (H::laneOnBase + 2, 0.0f);
        setHarp (H::laneLengthBase + 2, (float) c.length);
        menus.clear();
        statuses.clear();

        view->showLaneMenu (2);
        ASSERT_EQ (menus.size(), 1u);
        setHarp (H::laneLengthBase + 2, 8.0f);               // changed while the menu is open
        clearHistory();

        menus[0].done (c.pick);

        for (int i = 0; i < 4; ++i)
            EXPECT_EQ (step (2, i), c.first[i] < 0 ? 0.75f : old[(int) c.first[i]]) << i;
        for (int i = 4; i < 28; ++i)
            EXPECT_EQ (step (2, i), c.rest ? 0.75f : (c.length == 32 ? old[31 - i] : old[i])) << i;
        EXPECT_EQ (harp (H::laneLengthBase + 2), (float) c.lengthAfter);
        EXPECT_EQ (harp (H::laneOnBase + 2), c.switchAfter);
        EXPECT_EQ (harp (H::lanesOn), c.lanesAfter);
        EXPECT_EQ (undoLabels(), juce::StringArray (c.label));
        EXPECT_TRUE (statuses.empty());

        // Undo brings the steps and the settings back in one go.
        processor.undoStep();
        for (int i = 0; i < 32; ++i)
            ASSERT_EQ (step (2, i), old[i]) << i;
        EXPECT_EQ (harp (H::laneLengthBase + 2), 8.0f);
        EXPECT_EQ (harp (H::laneOnBase + 2), 0.0f);
    }
}

TEST_F (LanesView_, RandomRollsTheLaneAtBothAmountsAndSwitchesItOn)
{
    struct Case { int pick; float amount; };
    for (const auto c : { Case { 2, 0.25f }, Case { 3, 0.9f } })
    {
        SCOPED_TRACE (c.pick);
        processor.held.lanes = {};
        setHarp (H::lanesOn, 0.0f);
        setHarp (H::laneOnBase + 0, 0.0f);
        clearHistory();

        // What the same draws give the lane, worked out on copies.
        auto lanes = processor.held.lanes;
        std::array<float, kHarpParamCount> values {};
        processor.currentHarpValues (values.data());
        juce::Random expected (77);
        randomiseLane (values, lanes, 0, c.amount, expected);

        juce::Random random (77);
        const auto status = runLaneMenuPick (processor, readLaneMenuState (processor, 0), c.pick, random);

        EXPECT_EQ (status, "RANDOM  |  NOTE  |  UNDO TAKES IT BACK");
        EXPECT_EQ (processor.held.lanes, lanes);
        EXPECT_EQ (harp (H::laneLengthBase), values[H::laneLengthBase]);
        EXPECT_EQ (harp (H::laneOnBase), 1.0f);
        EXPECT_EQ (harp (H::lanesOn), 1.0f);
        EXPECT_EQ (undoLabels(), juce::StringArray ("RANDOM  NOTE"));
        EXPECT_EQ (random.nextInt(), expected.nextInt());   // no draw more or less
    }

    // Through the view's menu: the shared generator, the same label and status.
    clearHistory();
    statuses.clear();
    view->showLaneMenu (4);
    menus.back().done (3);
    EXPECT_EQ (undoLabels(), juce::StringArray ("RANDOM  RATCHET"));
    EXPECT_EQ (statuses, std::vector<juce::String> { "RANDOM  |  RATCHET  |  UNDO TAKES IT BACK" });
    EXPECT_EQ (harp (H::laneOnBase + 4), 1.0f);
}

TEST_F (LanesView_, TurningALaneOffKeepsItsStepsAndALengthPickSetsTheLength)
{
    step (1, 0) = 2.0f;
    const auto steps = processor.held.lanes;

    view->showLaneMenu (1);
    menus.back().done (1);
    EXPECT_EQ (harp (H::laneOnBase + 1), 0.0f);
    EXPECT_EQ (statuses.back(), "OCTAVE  OFF  |  ITS STEPS KEPT");
    EXPECT_EQ (processor.held.lanes, steps);

    view->showLaneMenu (1);
    EXPECT_EQ (talv::oska::ui::readMenu (menus.back().menu)[1].text, "TURN ON");
    menus.back().done (1);
    EXPECT_EQ (harp (H::laneOnBase + 1), 1.0f);
    EXPECT_EQ (statuses.back(), "OCTAVE  ON");
    EXPECT_EQ (processor.held.lanes, steps);

    const auto sent = statuses.size();
    view->showLaneMenu (1);
    menus.back().done (105);
    EXPECT_EQ (harp (H::laneLengthBase + 1), 5.0f);
    view->showLaneMenu (1);
    menus.back().done (105);                                 // the ticked length again
    EXPECT_EQ (harp (H::laneLengthBase + 1), 5.0f);
    EXPECT_EQ (statuses.size(), sent);                       // lengths send no status

    // Dismissed, unknown, or answered after the view is gone: nothing.
    view->showLaneMenu (1);
    auto late = menus.back().done;
    late (0);
    late (50);
    late (133);
    view.reset();
    late (1);
    late (8);
    EXPECT_EQ (harp (H::laneOnBase + 1), 1.0f);
    EXPECT_EQ (harp (H::laneLengthBase + 1), 5.0f);
    EXPECT_EQ (processor.held.lanes, steps);
}

TEST_F (LanesView_, TheSwitchKeysAndSlidersSitByTheGeometryBoundToTheirParameters)
{
    EXPECT_EQ (view->lanesKey.getBounds(), juce::Rectangle<int> (width - 86, 9, 70, 22));
    EXPECT_EQ ((int) view->lanesKey.getProperties()["midiTarget"], 96);
    EXPECT_EQ (view->lanesKey.getProperties()["style"].toString(), "pill");
    EXPECT_TRUE (view->lanesKey.getClickingTogglesState());

    for (int k = 0; k < 7; ++k)
    {
        SCOPED_TRACE (k);
        auto& key = *view->laneKeys[(size_t) k];
        auto& slider = *view->lengthSliders[(size_t) k];
        EXPECT_EQ (key.getButtonText(), laneName (k));
        EXPECT_EQ (key.getBounds(), juce::Rectangle<int> (16, 40 + 25 * k, 82, 21));
        EXPECT_EQ ((int) key.getProperties()["midiTarget"], 97 + k);
        EXPECT_EQ (key.getTooltip(), laneName (k) + " on / off (OFF keeps its steps). Right-click the lane's steps for more");
        EXPECT_EQ (slider.getBounds(), juce::Rectangle<int> (104, 39 + 25 * k, 34, 23));
        EXPECT_EQ ((int) slider.getProperties()["midiTarget"], 104 + k);
        EXPECT_EQ (slider.getSliderStyle(), juce::Slider::LinearBarVertical);
        EXPECT_TRUE (slider.getTooltip().startsWith (laneName (k) + " LENGTH: 1 to 32 steps (drag up and down)"));
        EXPECT_EQ (slider.getValue(), 16.0);

        // Bound both ways.
        setHarp (H::laneLengthBase + k, (float) (k + 3));
        setHarp (H::laneOnBase + k, 0.0f);
        EXPECT_EQ (slider.getValue(), k + 3.0);
        EXPECT_FALSE (key.getToggleState());
        key.setToggleState (true, juce::sendNotificationSync);
        EXPECT_EQ (harp (H::laneOnBase + k), 1.0f);
    }

    setHarp (H::lanesOn, 0.0f);
    EXPECT_FALSE (view->lanesKey.getToggleState());
}

TEST_F (LanesView_, ALengthSliderMovesByTheDragNotByThePress)
{
    auto& slider = *view->lengthSliders[3];
    auto sliderEvent = [&slider] (juce::Point<float> pos, juce::Point<float> down, bool dragged,
                                  juce::ModifierKeys mods = left())
    {
        auto source = juce::Desktop::getInstance().getMainMouseSource();
        return juce::MouseEvent (source, pos, mods, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, &slider, &slider,
                                 juce::Time::getCurrentTime(), down, juce::Time::getCurrentTime(), 1, dragged);
    };

    const juce::Point<float> down (17.0f, 21.0f);           // near the bottom of the box
    slider.mouseDown (sliderEvent (down, down, false));
    EXPECT_EQ (harp (H::laneLengthBase + 3), 16.0f);

    slider.mouseDrag (sliderEvent ({ 17.0f, 21.0f - 40.0f }, down, true));   // a quarter of 160 px
    slider.mouseUp (sliderEvent ({ 17.0f, 21.0f - 40.0f }, down, true));
    EXPECT_NEAR (harp (H::laneLengthBase + 3), 16.0f + 31.0f / 4.0f, 0.51f);

    // The right button belongs to MIDI learn.
    const auto before = harp (H::laneLengthBase + 3);
    slider.mouseDown (sliderEvent (down, down, false, right()));
    slider.mouseDrag (sliderEvent ({ 17.0f, -150.0f }, down, true, right()));
    EXPECT_EQ (harp (H::laneLengthBase + 3), before);
}

TEST_F (LanesView_, TheRefreshRepaintsOnlyWhenTheLanesTheirSettingsOrThePlayingStepsChange)
{
    const int32_t none[7] = { -1, -1, -1, -1, -1, -1, -1 };
    int32_t moving[7] = { 0, 1, 2, 3, 4, 5, 6 };

    EXPECT_TRUE (view->refresh (none));      // the copies start zeroed
    EXPECT_FALSE (view->refresh (none));
    EXPECT_FALSE (view->refresh (none));

    EXPECT_TRUE (view->refresh (moving));
    EXPECT_EQ (view->playing[3], 3);
    EXPECT_FALSE (view->refresh (moving));
    moving[2] = 3;
    EXPECT_TRUE (view->refresh (moving));

    processor.setLaneStep (4, 9, 3.0f);
    EXPECT_TRUE (view->refresh (moving));
    EXPECT_EQ (view->shownLanes[4][9], 3.0f);
    EXPECT_FALSE (view->refresh (moving));

    setHarp (H::laneLengthBase + 6, 7.0f);
    EXPECT_TRUE (view->refresh (moving));
    EXPECT_EQ (view->shownParams[13], 7.0f);
    EXPECT_FALSE (view->refresh (moving));

    // The sliders of lanes that are off are dimmed, all of them while LANES is off.
    for (int k = 0; k < 7; ++k)
        EXPECT_EQ (view->lengthSliders[(size_t) k]->getAlpha(), 1.0f);
    setHarp (H::laneOnBase + 2, 0.0f);
    EXPECT_TRUE (view->refresh (moving));
    for (int k = 0; k < 7; ++k)
        EXPECT_NEAR (view->lengthSliders[(size_t) k]->getAlpha(), k == 2 ? 0.45f : 1.0f, 0.005f) << k;
    setHarp (H::lanesOn, 0.0f);
    view->refresh (moving);
    for (int k = 0; k < 7; ++k)
        EXPECT_NEAR (view->lengthSliders[(size_t) k]->getAlpha(), 0.45f, 0.005f) << k;
}

// A refresh for new playing steps repaints only their cells; what the view then shows is what a
// whole paint of it shows (no outline left behind, none cut short), at 100 % and 175 %. The frame
// is left to the page behind, as on the harp page: the renderer cuts a translucent shape 1/256
// short in the last column of a repaint, which would show beside every repainted cell.
TEST_F (LanesView_, RepaintingOnlyTheCellsThePlayingStepsMovedShowsWhatAWholePaintShows)
{
    setHarp (H::laneOnBase + 5, 0.0f);   // off: drawn faint, no outline
    setHarp (H::laneLengthBase + 2, 5.0f);
    processor.setLaneStep (0, 4, 7.0f);
    processor.setLaneStep (1, 0, -2.0f);
    processor.setLaneStep (3, 31, 0.0f);
    processor.setLaneStep (4, 6, 3.0f);
    processor.setLaneStep (6, 0, 3.0f);

    view->frameDrawnBehind = true;
    const int32_t first[7] = { 3, 0, 4, 31, -1, 2, 10 };
    const int32_t second[7] = { 4, 1, 0, 0, 6, 3, 10 };
    bool outlined[7];
    for (int k = 0; k < 7; ++k)
        outlined[k] = harp (H::lanesOn) > 0.5f && harp (H::laneOnBase + k) > 0.5f;

    for (const float scale : { 1.0f, 1.75f })
    {
        SCOPED_TRACE (scale);
        view->refresh (first);
        auto shown = pictures::paintWhole (*view, scale);

        const auto areas = lanesPlayingChanges (width, first, second, outlined);
        ASSERT_TRUE (view->refresh (second));
        int repainted = 0;
        for (const auto& area : areas)
            repainted += area.getWidth() * area.getHeight();
        EXPECT_LT (repainted, width * height / 10);
        pictures::repaintAreas (shown, *view, scale, areas);
        EXPECT_EQ (pictures::differingPixels (shown, pictures::paintWhole (*view, scale)), 0);
    }
}

TEST_F (LanesView_, ALengthSliderDrawsItsNumberInTheTextColourUnlessDisabled)
{
    using namespace talv::oska;
    const auto& p = currentPalette();
    auto& slider = *view->lengthSliders[0];

    EXPECT_EQ (slider.numberColour(), p[Colours::text]);
    slider.setAlpha (0.45f);                                 // a lane that is off keeps the text colour
    EXPECT_EQ (slider.numberColour(), p[Colours::text]);

    view->setEnabled (false);                                // a disabled parent dims it
    const auto dim = slider.numberColour();
    EXPECT_NE (dim, p[Colours::text]);
    EXPECT_GE (contrastRatio (dim, p[Colours::panel]), 2.99);
    view->setEnabled (true);

    EXPECT_EQ (LengthSlider::boxArea (34, 23), juce::Rectangle<float> (0.5f, 2.0f, 33.0f, 19.0f));
    EXPECT_EQ (LengthSlider::boxArea (0, 3), juce::Rectangle<float> (0.5f, 2.0f, 0.0f, 0.0f));

    // The number is drawn in the middle of the box in the text colour.
    auto textPixels = [&] (int length)
    {
        setHarp (H::laneLengthBase, (float) length);
        const auto image = slider.createComponentSnapshot (slider.getLocalBounds(), true, 2.0f);
        int n = 0;
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
            {
                const auto c = image.getPixelAt (x, y);
                const auto t = p[Colours::text];
                n += std::abs (c.getRed() - t.getRed()) + std::abs (c.getGreen() - t.getGreen()) + std::abs (c.getBlue() - t.getBlue()) < 40 ? 1 : 0;
            }
        return n;
    };
    const int one = textPixels (1), sixteen = textPixels (16), eighteen = textPixels (18);
    EXPECT_GT (one, 5);
    EXPECT_GT (sixteen, one);      // two digits draw more than one
    EXPECT_GT (eighteen, one);
}
