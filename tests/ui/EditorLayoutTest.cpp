/*
 * Checks the layout tables against fixed design numbers, then the real editor's components against
 * those tables. The table tests need no editor, since the functions return rectangles on a page of
 * 1000 x 640; the tests on the fixture open one and measure it. The window's scale sits in the
 * content's transform, so the children keep the same design rectangles at every window size. The
 * last tests look at what is on the content, at the TEMPO knob and at the cover that comes and
 * goes with the harp page.
 */
#include "ui/EditorRig.h"
#include "editor/EditorLayout.h"
#include "editor/controls/TowerControls.h"

namespace L = EditorLayout;
using R = juce::Rectangle<int>;

TEST (EditorLayoutTable, HeaderFollowsTheTitleWidth)
{
    // With a title 120 wide the thanks spot is 128 wide and ends at 148, and the previous key
    // starts 10 further on, at 158.
    const auto h = L::header (120);
    EXPECT_EQ (h.thanksSpot, R (20, 12, 128, 32));
    EXPECT_EQ (h.previousKey, R (158, 16, 24, 26));
    EXPECT_EQ (h.presetKey, R (208, 14, 160, 30));
    EXPECT_EQ (h.nextKey, R (370, 16, 24, 26));
    EXPECT_EQ (h.saveKey, R (402, 17, 46, 24));
    EXPECT_EQ (h.instrumentKeys[0], R (474, 17, 66, 24));
    EXPECT_EQ (h.instrumentKeys[1], R (544, 17, 60, 24));
    EXPECT_EQ (h.instrumentKeys[2], R (608, 17, 108, 24));
    // Has the left edge and width of the third instrument key and starts at 44, 3 below that key's
    // bottom edge at 41.
    EXPECT_EQ (h.viewToggle, R (608, 44, 108, 15));
}

TEST (EditorLayoutTable, ZonesStripsAndTown)
{
    // Strips count from zero, so this is the third one.
    const auto c = L::strip (2);
    EXPECT_EQ (c.onKey, R (40, 492, 34, 24));
    EXPECT_EQ (c.knobs[0], R (376, 488, 34, 32));
    EXPECT_EQ (c.cardArea, R (702, 494, 258, 20));
    // Both have the same rectangle, so a strip may show only one of them at a time.
    EXPECT_EQ (c.strumKnob, c.knobs[5]);
    EXPECT_EQ (c.reverseKey, R (576, 492, 40, 24));
    EXPECT_EQ (c.rekeyKey, R (620, 492, 40, 24));

    const auto rope = L::rope();
    EXPECT_EQ (rope.gapKey, R (836, 272, 124, 24));
    // This key ends at 892 and the next starts at 900; with that gap of 8 the two together span
    // the width of the GAP key above, 836 to 960.
    EXPECT_EQ (rope.thruKey, R (836, 302, 56, 24));
    EXPECT_EQ (rope.callKeysKey, R (900, 302, 60, 24));
    // Every key of a zone stays inside its frame.
    for (const auto& key : { rope.gapKey, rope.thruKey, rope.callKeysKey })
        EXPECT_TRUE (L::zones[L::ropeZone].reduced (16, 0).contains (key));

    const auto b = L::bells();
    EXPECT_EQ (b.latchKey, R (920, 102, 40, 26));
    // The knob ends at 870, exactly where the MPE key begins, and their heights overlap between
    // 176 and 194. Widening either one would make them collide.
    EXPECT_EQ (b.knobs[3], R (818, 142, 52, 52));
    EXPECT_EQ (b.mpeKey, R (870, 176, 90, 24));

    // BOB ends at 500 and SINGLE starts at 508, so BOB comes first from the left although it is
    // checked second.
    const auto calls = L::callRow();
    EXPECT_EQ (calls.singleKey, R (508, 326, 72, 26));
    EXPECT_EQ (calls.bobKey, R (436, 326, 64, 26));
    EXPECT_EQ (calls.writeKey, R (216, 326, 60, 26));

    // The day area runs from 300 to 834, with 12 left free on either side: the depth knob ends at
    // 288 and the take key starts at 846.
    const auto t = L::town();
    EXPECT_EQ (t.dayDepthKnob, R (256, 580, 32, 32));
    EXPECT_EQ (t.takeKey, R (846, 584, 56, 24));
    EXPECT_EQ (t.dayArea, R (300, 582, 534, 28));
}

TEST (EditorLayoutTable, DocksGrowUpwardsSevenChipsToARow)
{
    // Each further row of chips adds 30 to the height while the bottom stays at 616. Eight chips
    // need two rows, 176 high, so the top is 616 - 176 = 440; fifteen need three, 206 high, with
    // the top at 410. No chips at all gives the height of one row.
    const std::pair<int, R> cases[] { { 1, R (24, 470, 600, 146) }, { 6, R (24, 470, 600, 146) },
                                      { 8, R (24, 440, 600, 176) }, { 14, R (24, 440, 600, 176) },
                                      { 15, R (24, 410, 600, 206) }, { 0, R (24, 470, 600, 146) } };
    for (const auto& [chips, rect] : cases)
    {
        EXPECT_EQ (L::dock (chips), rect) << chips << " chips";
        EXPECT_EQ (L::dock (chips).getBottom(), 616);
    }
}

namespace
{
    struct EditorLayoutTest : ::testing::Test, EditorRig {};
}

// Every child of the real editor sits where the tables say, at every window size.
TEST_F (EditorLayoutTest, ChildrenSitAtTheirDesignRectangles)
{
    auto& e = open();
    // The real title width is held only to a plausible range, and the header's expected rectangles
    // are then worked out from whatever it is.
    const int W = TalvOskaEditor::titleWidth();
    EXPECT_GT (W, 60);
    EXPECT_LT (W, 400);

    // The sizes go down and up again on the same editor, so a rectangle that drifts from one
    // resize to the next would show. At 0.7 the window is 700 x 448, at 1.75 it is 1750 x 1120.
    for (const float scale : { 1.0f, 0.7f, 1.75f, 1.5f })
    {
        e.setSize (juce::roundToInt (1000 * scale), juce::roundToInt (640 * scale));
        SCOPED_TRACE (scale);
        EXPECT_EQ (e.content.getBounds(), R (0, 0, 1000, 640));
        EXPECT_FLOAT_EQ (e.content.getTransform().mat00, scale);

        const auto h = L::header (W);
        EXPECT_EQ (e.thanksSpot.getBounds(), h.thanksSpot);
        EXPECT_EQ (e.previousKey.getBounds(), h.previousKey);
        EXPECT_EQ (e.presetKey.getBounds(), h.presetKey);
        EXPECT_EQ (e.nextKey.getBounds(), h.nextKey);
        EXPECT_EQ (e.saveKey.getBounds(), h.saveKey);
        for (size_t i = 0; i < 3; ++i)
            EXPECT_EQ (e.instrumentKeys[i].getBounds(), h.instrumentKeys[i]);
        EXPECT_EQ (e.viewToggle.getBounds(), h.viewToggle);

        // The order matters: each key's place in this array is the index handed to the icon table.
        const juce::Component* icons[] { &e.randomKey, &e.undoKey, &e.redoKey, &e.historyKey, &e.resetKey, &e.midiKey };
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ (icons[i]->getBounds(), L::iconKey (i));
        EXPECT_EQ (e.viewKey.getBounds(), R (951, 16, 26, 26));
        EXPECT_EQ (e.harpPage->getBounds(), R (0, 0, 1000, 640));
        EXPECT_EQ (e.towerPanel.getBounds(), R (24, 64, 572, 300));

        // Written out as numbers instead of read from the tables, so a wrong table entry cannot
        // agree with itself.
        EXPECT_EQ (e.inputBox.getBounds(), R (624, 102, 88, 26));
        EXPECT_EQ (e.keyBox.getBounds(), R (720, 102, 56, 26));
        EXPECT_EQ (e.scaleBox.getBounds(), R (784, 102, 128, 26));
        EXPECT_EQ (e.colourKnob.getBounds(), R (626, 142, 52, 52));
        EXPECT_EQ (e.tuningBox.getBounds(), R (870, 144, 90, 24));
        EXPECT_EQ (e.swingKnob.getBounds(), R (624, 270, 44, 44));
        EXPECT_EQ (e.tempoKnob.getBounds(), R (780, 270, 44, 44));
        EXPECT_EQ (e.gapKey.getBounds(), R (836, 272, 124, 24));
        EXPECT_EQ (e.thruKey.getBounds(), R (836, 302, 56, 24));
        EXPECT_EQ (e.callKeysKey.getBounds(), R (900, 302, 60, 24));
        EXPECT_EQ (e.touchBox.getBounds(), R (40, 326, 168, 26));
        EXPECT_EQ (e.townKey.getBounds(), R (40, 584, 64, 24));
        EXPECT_EQ (e.dayKey.getBounds(), R (112, 584, 50, 24));
        EXPECT_EQ (e.dayLengthBox.getBounds(), R (168, 584, 84, 24));
        EXPECT_EQ (e.takeChip.getBounds(), R (908, 584, 52, 24));
        // A plain rectangle kept by the editor and not a component, so it is compared directly;
        // the same goes for the card areas and the zones.
        EXPECT_EQ (e.dayArea, R (300, 582, 534, 28));

        for (int r = 0; r < 4; ++r)
        {
            const auto rects = L::strip (r);
            auto& s = e.strips[(size_t) r];
            EXPECT_EQ (s.onKey.getBounds(), rects.onKey);
            EXPECT_EQ (s.methodBox.getBounds(), rects.methodBox);
            EXPECT_EQ (s.cardBox.getBounds(), rects.cardBox);
            EXPECT_EQ (s.rateBox.getBounds(), rects.rateBox);
            // The strip hands out its knobs in the order of the table's knob rectangles, so both
            // lists have to be changed together.
            const auto knobs = s.knobs();
            for (size_t j = 0; j < 8; ++j)
                EXPECT_EQ (knobs[j]->getBounds(), rects.knobs[j]);
            EXPECT_EQ (s.strumKnob.getBounds(), rects.strumKnob);
            EXPECT_EQ (s.reverseKey.getBounds(), rects.reverseKey);
            EXPECT_EQ (s.rekeyKey.getBounds(), rects.rekeyKey);
            EXPECT_EQ (s.cardArea, rects.cardArea);
        }

        for (size_t z = 0; z < 4; ++z)
            EXPECT_EQ (e.zones[z], L::zones[z]);
    }
}

// Every control of the catalogues is a child of the content, and the content holds nothing
// the catalogues and the header do not name (a forgotten control would float unplaced).
TEST_F (EditorLayoutTest, EveryChildIsPlacedOnTheContent)
{
    auto& e = open();
    for (auto* child : e.content.getChildren())
    {
        if (child == e.harpPage.get())
            continue;
        // A JUCE component starts out with empty bounds, so a child that the layout forgot is
        // caught here.
        EXPECT_FALSE (child->getBounds().isEmpty()) << child->getName() << " " << typeid (*child).name();
        EXPECT_TRUE (R (0, 0, 1000, 640).contains (child->getBounds()));
    }

    // The header keys, the tower panel, the title spot, three instrument keys, the view key,
    // 27 tower controls and 4 x 15 strip controls, the harp page and the opaque cover under it.
    EXPECT_EQ (e.content.getNumChildComponents(), 12 + 1 + 3 + 1 + 27 + 60 + 1 + 1);
    // Index 0 is the back of the drawing order, so whatever else the editor holds lies in front of
    // the content.
    EXPECT_EQ (e.getChildComponent (0), &e.content);
    EXPECT_EQ (e.mouseOver.tooltipWindow(), nullptr) << "a tooltip window with no mouse over the editor";
}

// The TEMPO knob answers only in the standalone program.
TEST_F (EditorLayoutTest, TempoKnobRespondsOnlyInTheStandalone)
{
    auto& e = open();
    // The knob keeps its place on the page and is only disabled, as the rig does not run as the
    // standalone program.
    EXPECT_TRUE (e.tempoKnob.isVisible());
    EXPECT_FALSE (e.tempoKnob.isEnabled());
}

// With the harp page shown, the tower page below the header is neither painted nor are its
// controls drawn beneath it: an opaque cover lies right under the harp page there, and goes with it.
TEST_F (EditorLayoutTest, TheHarpPageCoversTheTowerPageBelowTheHeader)
{
    auto& e = open();
    EXPECT_FALSE (e.harpCover.isVisible());

    setTower (TowerIndex::instrument, 1.0f);
    // The timer is called by hand, so the page follows the new instrument at once without the
    // message loop.
    e.timerCallback();
    ASSERT_TRUE (e.harpPage->isVisible());
    EXPECT_TRUE (e.harpCover.isVisible());
    EXPECT_TRUE (e.harpCover.isOpaque());
    // Starts below the header at 62 and reaches the bottom of the page, 62 + 578 = 640.
    EXPECT_EQ (e.harpCover.getBounds(), R (0, 62, 1000, 578));
    // A higher child index is drawn later, so being exactly one below the harp page puts the cover
    // over the other controls but under the page itself.
    EXPECT_EQ (e.content.getIndexOfChildComponent (&e.harpCover) + 1, e.content.getIndexOfChildComponent (e.harpPage.get()));
    // Both start as true, so the false expected below can only come from the call that fills them
    // in.
    bool takesClicks = true, childrenTakeClicks = true;
    e.harpCover.getInterceptsMouseClicks (takesClicks, childrenTakeClicks);
    EXPECT_FALSE (takesClicks);

    // The header above stays the content's own.
    EXPECT_TRUE (e.harpCover.getBounds().getIntersection (e.instrumentKeys[1].getBounds()).isEmpty());

    // Going back to the tower must hide the cover as well as the page, since an opaque cover left
    // behind would hide the tower's controls.
    setTower (TowerIndex::instrument, 0.0f);
    e.timerCallback();
    EXPECT_FALSE (e.harpPage->isVisible());
    EXPECT_FALSE (e.harpCover.isVisible());
}
