/*
 * Checks the mouse side of the tower page: what a press lands on, how a card is drawn on or
 * changed from its menu, and what the town strip's menu offers. The first tests take plain areas,
 * cards and ids and compare the returned actions, edits and menu models. The fixture tests then
 * apply such edits to a real processor, where an edit must change the user's own card and switch
 * the ringer to it within a single undo step. Menus are built as models first, so their ids and
 * ticks can be read without opening a popup.
 */
#include "engine/Cards.h"
#include "processor/StepNames.h"
#include "processor/TalvOskaProcessor.h"
#include "support/TempHome.h"
#include "views/TowerCardEdits.h"
#include "views/TowerEdits.h"

#include <gtest/gtest.h>

using namespace talv::oska::ui;

namespace
{
    // The layout's card areas (A..D) and town strip.
    const std::array<juce::Rectangle<int>, 4> cardAreas { { { 702, 426, 258, 20 }, { 702, 460, 258, 20 },
                                                            { 702, 494, 258, 20 }, { 702, 528, 258, 20 } } };
    // It spans x 300 to 833 and y 582 to 609; the cards above span x 702 to 959 and are 20 px
    // high, 34 apart.
    const juce::Rectangle<int> dayStrip { 300, 582, 534, 28 };

    // Builds a card from one character per step: K is a knot (2), o is over (1) and anything else
    // under (0). The pattern must not be longer than the card's step array, as nothing here checks
    // it.
    Card cardOf (const char* pattern)
    {
        Card card;
        // The pattern alone sets the length, so whatever a new card starts with is dropped first.
        card.length = 0;
        for (const char* c = pattern; *c != 0; ++c)
            card.step[card.length++] = (uint8_t) (*c == 'K' ? 2 : *c == 'o' ? 1 : 0);
        return card;
    }

    // The reverse of cardOf. A count above the card's length reads on into steps that are stored
    // but not played.
    std::string steps (const Card& card, int count = -1)
    {
        std::string s;
        for (int i = 0; i < (count < 0 ? card.length : count); ++i)
            s += card.step[i] == 2 ? 'K' : card.step[i] == 1 ? 'o' : '.';
        return s;
    }

    // Lists a popup's items in order, going into sub-menus. Entries with id 0, such as headers,
    // separators and the parent of a sub-menu, cannot be chosen and are skipped.
    std::vector<std::pair<int, juce::String>> itemsOf (const juce::PopupMenu& menu)
    {
        std::vector<std::pair<int, juce::String>> items;
        for (juce::PopupMenu::MenuItemIterator it (menu, true); it.next();)
            if (it.getItem().itemID != 0)
                items.emplace_back (it.getItem().itemID, it.getItem().text);
        return items;
    }
}

TEST (TowerPagePress, CardsFirstThenTheTownStrip)
{
    // The button decides on a card, left for drawing and right for the menu, but not on the strip,
    // where both open the town menu. Right and bottom edges are outside: 959 still hits a card and
    // 960 does not. Away from the cards the ringer is -1.
    const struct { int x, y; bool right; PageAction action; int ringer; } cases[] = {
        { 702, 426, false, PageAction::drawOnCard, 0 },
        { 702, 426, true, PageAction::cardMenu, 0 },
        { 959, 479, false, PageAction::drawOnCard, 1 },
        { 800, 547, true, PageAction::cardMenu, 3 },
        { 960, 426, false, PageAction::none, -1 },
        { 702, 446, false, PageAction::none, -1 },   // between A and B
        { 701, 430, true, PageAction::none, -1 },
        { 300, 582, false, PageAction::townMenu, -1 },
        { 833, 609, true, PageAction::townMenu, -1 },
        { 834, 600, false, PageAction::none, -1 },
        { 299, 600, false, PageAction::none, -1 },
    };
    for (const auto& c : cases)
    {
        const auto press = pagePressAt (cardAreas, dayStrip, { c.x, c.y }, c.right);
        EXPECT_EQ (press.action, c.action) << c.x << "," << c.y;
        EXPECT_EQ (press.ringer, c.ringer) << c.x << "," << c.y;
        // Where the page opens a menu of its own, the module menu must stay shut.
        EXPECT_EQ (pageTakesPress (cardAreas, dayStrip, { c.x, c.y }), c.action != PageAction::none);
    }
}

TEST (TowerPagePress, StepUnderThePointer)
{
    const auto area = cardAreas[0];
    // Up to 16 steps are 258 / 16 = 16.125 px wide each, so short cards leave the right part
    // empty: x 766 is 64 px in, step 3, and 767 is 65 px in, past four steps. Longer cards share
    // the full width: 24 steps of 10.75 px put 712 in step 0 and 713 in step 1. A length of 0
    // counts as one step.
    const struct { int length, x, step; } cases[] = {
        { 4, 702, 0 }, { 4, 750, 2 }, { 4, 766, 3 },
        { 4, 767, -1 },   // right of the last of four sixteenths
        { 4, 959, -1 },
        { 24, 959, 23 }, { 24, 712, 0 }, { 24, 713, 1 },
        { 0, 702, 0 }, { 0, 720, -1 },
        { 16, 701, -1 },
    };
    for (const auto& c : cases)
        EXPECT_EQ (cardStepAt (area, c.length, c.x), c.step) << c.length << " @ " << c.x;
}

TEST (TowerCardEdits, DrawingCyclesOneStepAndNamesIt)
{
    // A press moves a step from under to over to knot and back to under. Labels count steps from 1
    // while the code counts from 0, and a ringer above 3 is taken as D.
    const struct { const char* card; int ringer, step; const char* result; const char* label; } cases[] = {
        { "Kooo", 0, 0, ".ooo", "CARD A  STEP 1  UNDER" },
        { "Ko.", 1, 2, "Koo", "CARD B  STEP 3  OVER" },
        { "Ko.", 2, 1, "KK.", "CARD C  STEP 2  KNOT" },
        { "K", 9, 0, ".", "CARD D  STEP 1  UNDER" },
    };
    for (const auto& c : cases)
    {
        const auto edit = drawnCardEdit (cardOf (c.card), c.ringer, c.step);
        ASSERT_TRUE (edit.has_value()) << c.label;
        EXPECT_EQ (steps (edit->card), c.result) << c.label;
        EXPECT_EQ (edit->label, c.label);
    }

    // A four-step card has steps 0 to 3; outside them there is no edit, so the caller has nothing
    // to record.
    EXPECT_FALSE (drawnCardEdit (cardOf ("Kooo"), 0, 4).has_value());
    EXPECT_FALSE (drawnCardEdit (cardOf ("Kooo"), 0, -1).has_value());
    EXPECT_EQ (drawnCardStatus ("CARD B  STEP 3  OVER"), "CARD B  STEP 3  OVER  |  RIGHT-CLICK THE CARD FOR ITS LENGTH");
    // A value outside 0 to 2 goes on to 1, just as an under step would.
    EXPECT_EQ (nextCardValue (7), 1);
}

TEST (TowerCardEdits, CardMenuChoices)
{
    struct Case { const char* card; int ringer, id; const char* result; const char* label; };
    // Ids from 100 on carry the length, so 108 means 8 steps, and a longer card is filled by
    // repeating the old one: Ko. becomes Ko.Ko.Ko. Length 0 from id 100 is raised to 1, and 40
    // from id 140 is cut to 32, ten repeats and two steps more.
    const Case cases[] = {
        { "Ko.", 0, 108, "Ko.Ko.Ko", "CARD A  8 STEPS" },
        { "Ko.oK..o", 1, 103, "Ko.", "CARD B  3 STEPS" },
        { "K.o.o", 2, 3, "KKKKK", "CARD C  ALL KNOTS" },
        { "K.o.o", 3, 2, "ooooo", "CARD D  ALL OVER" },
        { "Kooo", 0, 1, "....", "CARD A  CLEAR" },
        { "Ko.", 7, 100, "K", "CARD D  1 STEPS" },             // lengths clamped to 1..32
        { "Ko.", 0, 140, "Ko.Ko.Ko.Ko.Ko.Ko.Ko.Ko.Ko.Ko.Ko", "CARD A  32 STEPS" },
    };
    for (const auto& c : cases)
    {
        const auto edit = cardMenuEdit (cardOf (c.card), c.ringer, c.id);
        ASSERT_TRUE (edit.has_value()) << c.label;
        EXPECT_EQ (steps (edit->card), c.result) << c.label;
        EXPECT_EQ (edit->label, c.label);
    }

    // Shrinking keeps the steps past the new length.
    const auto shrunk = cardMenuEdit (cardOf ("Ko.oK..o"), 0, 103);
    // Asking for 8 steps reads past the new length of 3. Because the rest is still stored, a
    // shortened card has not lost its drawing.
    EXPECT_EQ (steps (shrunk->card, 8), "Ko.oK..o");

    // Ids between the three fills and the lengths, as well as 0 and negative ones, give no edit.
    for (int id : { 0, 4, 10, 99, -3 })
        EXPECT_FALSE (cardMenuEdit (cardOf ("Kooo"), 0, id).has_value()) << id;
}

TEST (TowerCardEdits, CardMenuModelTicksThePlayedLength)
{
    const auto model = cardMenuModel (1, 16);
    // The header, the sub-menu of lengths and the three fills.
    ASSERT_EQ (model.size(), 5u);
    EXPECT_TRUE (model[0].header);
    EXPECT_EQ (model[0].text, "CARD B  (DRAWING ON IT MAKES IT MINE)");
    EXPECT_TRUE (model[1].isSubMenu());
    EXPECT_EQ (model[1].text, "LENGTH");
    ASSERT_EQ (model[1].subMenu.size(), 13u);

    int ticked = 0;
    for (const auto& e : model[1].subMenu)
        ticked += e.ticked ? 1 : 0;
    EXPECT_EQ (ticked, 1);
    // The search goes into the sub-menu and returns null for an id it does not find, so this has
    // to hold before the pointers below are used.
    ASSERT_NE (findMenuItem (model, 116), nullptr);
    EXPECT_EQ (findMenuItem (model, 116)->text, "16 STEPS");
    EXPECT_TRUE (findMenuItem (model, 116)->ticked);
    EXPECT_EQ (findMenuItem (model, 1)->text, "CLEAR  (every step UNDER)");
    EXPECT_EQ (findMenuItem (model, 2)->text, "ALL OVER");
    EXPECT_EQ (findMenuItem (model, 3)->text, "ALL KNOTS");
    EXPECT_EQ (findMenuItem (model, 111), nullptr);   // 11 is not offered

    // The popup carries the same items, sub-menu included.
    const auto items = itemsOf (createMenu (model));
    // 13 lengths and three fills; the header and the LENGTH entry itself have no id to choose.
    EXPECT_EQ (items.size(), 16u);
    EXPECT_EQ (items.front(), std::make_pair (103, juce::String ("3 STEPS")));
    EXPECT_EQ (items.back(), std::make_pair (3, juce::String ("ALL KNOTS")));

    // A card can have a length the menu does not offer, such as 11; the entry for 16 must not be
    // ticked in its place.
    EXPECT_EQ (findMenuItem (cardMenuModel (0, 11), 116)->ticked, false);
}

TEST (TowerCardEdits, TownMenuOffersClipsAndLettingGoOfBells)
{
    const auto model = townMenuModel (false);
    EXPECT_EQ (model.front().text, "MIDI CLIPS  (OR DROP ONE ANYWHERE)");

    const auto items = itemsOf (createMenu (model));
    const std::vector<std::pair<int, juce::String>> expected {
        { 1, "LOAD A CLIP AS TOWN..." }, { 2, "LOAD A CLIP AS BELLS..." },
        { 10, "LOAD A CLIP AS CARD A..." }, { 11, "LOAD A CLIP AS CARD B..." },
        { 12, "LOAD A CLIP AS CARD C..." }, { 13, "LOAD A CLIP AS CARD D..." },
        { 20, "LOAD A CLIP AS RINGER A..." }, { 21, "LOAD A CLIP AS RINGER B..." },
        { 22, "LOAD A CLIP AS RINGER C..." }, { 23, "LOAD A CLIP AS RINGER D..." },
        { 3, "LET GO OF THE CLIP'S BELLS" },
    };
    EXPECT_EQ (items, expected);
    EXPECT_TRUE (model[model.size() - 2].separator);
    // The flag passed in says whether there are clip bells to let go of. Without them the item
    // stays in the menu but is disabled.
    EXPECT_FALSE (findMenuItem (model, 3)->enabled);
    EXPECT_TRUE (findMenuItem (townMenuModel (true), 3)->enabled);

    using Kind = TownMenuChoice::Kind;
    // Ids 10 to 13 and 20 to 23 hold the ringer in the last digit: 13 is use 2 with ringer 3, 23
    // is use 3 with ringer 3. The gaps at 4, 14, 19 and 24 make sure neighbouring ids do not slip
    // into a range.
    const struct { int id; Kind kind; int use, ringer; } cases[] = {
        { 1, Kind::chooseClip, 0, 0 }, { 2, Kind::chooseClip, 1, 0 },
        { 10, Kind::chooseClip, 2, 0 }, { 13, Kind::chooseClip, 2, 3 },
        { 20, Kind::chooseClip, 3, 0 }, { 23, Kind::chooseClip, 3, 3 },
        { 3, Kind::letGoOfBells, 0, 0 },
        { 0, Kind::nothing, 0, 0 }, { 14, Kind::nothing, 0, 0 }, { 19, Kind::nothing, 0, 0 },
        { 24, Kind::nothing, 0, 0 }, { 4, Kind::nothing, 0, 0 }, { -1, Kind::nothing, 0, 0 },
    };
    for (const auto& c : cases)
    {
        const auto choice = townMenuChoice (c.id);
        EXPECT_EQ (choice.kind, c.kind) << c.id;
        // The use and the ringer mean something for a clip alone, so they are not compared for the
        // other kinds.
        if (c.kind == Kind::chooseClip)
        {
            EXPECT_EQ (choice.use, c.use) << c.id;
            EXPECT_EQ (choice.ringer, c.ringer) << c.id;
        }
    }
    EXPECT_EQ (clipChooserTitle(), "Load a MIDI clip");
    EXPECT_EQ (clipChooserPatterns(), "*.mid;*.midi;*.smf");
}

//==============================================================================
namespace
{
    struct TowerCardProcessor : ::testing::Test
    {
        // Comes before the processor, so that it is set up first and taken down last.
        TempHome home;
        TalvOskaProcessor p;

        float tower (int i) const { return p.towerParams[i]->convertFrom0to1 (p.towerParams[i]->getValue()); }

        // Gives a ringer a known card as a finished undo step of its own, so the test that follows
        // has a state to return to. The current values are read first because all tower values are
        // applied together and the others must stay as they are.
        void setCardChoice (int ringer, int choice)
        {
            float values[kTowerParamCount];
            p.currentTowerValues (values);
            values[TowerIndex::ringer (ringer, TowerIndex::rCard)] = (float) choice;
            p.undoManager.beginNewTransaction (stepName ("SET UP"));
            p.applyTowerValues (values);
            // Without this, the change could be written later and end up inside the step being
            // tested.
            p.flushParameterState();
        }

        // The editor begins a new transaction at the next press: nothing of the last step may
        // arrive in it afterwards.
        void nextPress()
        {
            p.undoManager.beginNewTransaction (stepName ("NEXT PRESS"));
            p.flushParameterState();
            // Any action counted here would be a late write of the previous edit, which a single
            // undo would then no longer take back whole.
            EXPECT_EQ (p.undoManager.getNumActionsInCurrentTransaction(), 0);
        }
    };
}

TEST_F (TowerCardProcessor, DrawingOnACardIsOneStepWithItsSwitchToMine)
{
    setCardChoice (0, CardChoice::plain);
    const auto ownBefore = p.held.material.cards[0];
    // This is the SET UP step. Finding it on top again after the undo shows that the drawing added
    // one step and no more.
    const auto lastStep = p.undoManager.getUndoDescription();

    EXPECT_EQ (drawOnCard (p, 0, 0), "CARD A  STEP 1  UNDER  |  RIGHT-CLICK THE CARD FOR ITS LENGTH");
    // The first step was a knot and has moved on to under; the other three are unchanged.
    EXPECT_EQ (steps (p.held.material.cards[0]), ".ooo");
    EXPECT_EQ (tower (TowerIndex::ringer (0, TowerIndex::rCard)), (float) CardChoice::mine);
    EXPECT_EQ (stepLabel (p.undoManager.getUndoDescription()), "CARD A  STEP 1  UNDER");
    nextPress();

    // The card plays the drawing now.
    EXPECT_EQ (steps (playedCardOf (p, 0)), ".ooo");

    // One undo has to restore the user's own card and the ringer's choice together. Two steps
    // would leave the ringer on the old choice with the new drawing still stored, or the other way
    // round.
    p.undoStep();
    EXPECT_EQ (p.held.material.cards[0], ownBefore);
    EXPECT_EQ (tower (TowerIndex::ringer (0, TowerIndex::rCard)), (float) CardChoice::plain);
    EXPECT_EQ (p.undoManager.getUndoDescription(), lastStep);
}

TEST_F (TowerCardProcessor, DrawingPastTheLastStepChangesNothing)
{
    setCardChoice (0, CardChoice::plain);
    const auto before = p.held.material.cards[0];
    const auto lastStep = p.undoManager.getUndoDescription();
    // The plain card has four steps, so index 4 is past its end. The empty status tells the caller
    // that nothing happened: the card, the choice and the undo history all stay put.
    EXPECT_EQ (drawOnCard (p, 0, 4), "");
    EXPECT_EQ (p.held.material.cards[0], before);
    EXPECT_EQ (tower (TowerIndex::ringer (0, TowerIndex::rCard)), (float) CardChoice::plain);
    EXPECT_EQ (p.undoManager.getUndoDescription(), lastStep);
}

TEST_F (TowerCardProcessor, CardMenuLengthRepeatsTheCardAsMine)
{
    setCardChoice (1, CardChoice::twill);
    // The twill is Ko. and is repeated to eight steps; the result is stored as the user's own
    // card, and the ringer switches to it.
    EXPECT_TRUE (applyCardMenuChoice (p, 1, 108));
    EXPECT_EQ (steps (p.held.material.cards[1]), "Ko.Ko.Ko");
    EXPECT_EQ (tower (TowerIndex::ringer (1, TowerIndex::rCard)), (float) CardChoice::mine);
    EXPECT_EQ (stepLabel (p.undoManager.getUndoDescription()), "CARD B  8 STEPS");
    nextPress();

    // A popup closed without a choice returns 0, which must not add a step.
    EXPECT_FALSE (applyCardMenuChoice (p, 1, 0));
    EXPECT_EQ (stepLabel (p.undoManager.getUndoDescription()), "CARD B  8 STEPS");

    p.undoStep();
    EXPECT_EQ (tower (TowerIndex::ringer (1, TowerIndex::rCard)), (float) CardChoice::twill);
}

TEST_F (TowerCardProcessor, LettingGoOfClipBellsIsAStepOnlyWhenThereAreBells)
{
    const auto lastStep = p.undoManager.getUndoDescription();
    // With no bells held, the user still gets the status, but no empty step goes into the undo
    // history.
    EXPECT_EQ (letGoOfClipBells (p), letGoOfBellsStatus());
    EXPECT_EQ (p.undoManager.getUndoDescription(), lastStep);

    // The step is made from the state before the change, so the copy has to be taken before the
    // bells are set.
    const auto before = p.held;
    p.held.material.bells = { 60, 67 };
    p.undoManager.beginNewTransaction (stepName ("BELLS"));
    p.addHeldStep (before);

    EXPECT_EQ (letGoOfClipBells (p), "BELLS  |  THE CLIP'S BELLS LET GO  |  THE KEYS AND THE TOWN RING AGAIN");
    EXPECT_TRUE (p.held.material.bells.empty());
    EXPECT_EQ (stepLabel (p.undoManager.getUndoDescription()), "CLEAR CLIP BELLS");

    // Takes back the letting go but not the step before it, so the two bells return.
    p.undoStep();
    EXPECT_EQ (p.held.material.bells, (std::vector<int> { 60, 67 }));
}
