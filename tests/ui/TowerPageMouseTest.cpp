/*
 * Drives the tower page through real mouse events and reads the outcome from the processor: held
 * cards, parameter values, the undo description and the editor's status line. openPage swaps the
 * editor's menu display for one that stores the model and its handler, so a test presses first and
 * then calls the stored handler with an item id. Much of the checking is about undo: set-up
 * changes are flushed into a step of their own before the action under test, so that the last
 * description and each undo speak for that action alone.
 */
#include "ui/EditorRig.h"
#include "editor/EditorLayout.h"
#include "engine/Cards.h"
#include "processor/StepNames.h"
#include "support/MidiTestWriter.h"
#include "views/TowerEdits.h"
#include "views/TowerPageGeometry.h"

// Presses on the tower page as the window delivers them (the page's own handler, then the
// editor's, which listens to every child): drawing on a card, the card, town and module menus,
// and what each menu's choice does, taken by id. Menus are caught as models instead of shown.

using namespace talv::oska::ui;

namespace
{
    struct TowerPageMouse : ::testing::Test, EditorRig
    {
        // Both lists grow together, so shown[i] and handlers[i] belong to one menu as long as a
        // test clears both or uses only one.
        std::vector<MenuModel> shown;
        std::vector<MenuShow::Handler> handlers;

        TalvOskaEditor& openPage()
        {
            auto& e = open();
            setTower (TowerIndex::instrument, 0);
            // The timer callback is called by hand after the instrument is set, so the editor gets
            // its update without waiting for a real tick.
            e.timerCallback();
            e.menuShow.instead = [this] (const MenuModel& model, MenuShow::Handler handler)
            {
                shown.push_back (model);
                // The handler is kept beyond this call, which lets a test choose several items
                // from one menu, or choose after the editor has gone.
                handlers.push_back (std::move (handler));
            };
            return e;
        }

        // A press at a design point on a child of the page (the page itself by default).
        void press (juce::Point<int> at, bool right, juce::Component* target = nullptr)
        {
            auto& e = *editor;
            auto& c = target != nullptr ? *target : static_cast<juce::Component&> (e.content);
            // Points are given in the coordinates of the content component and converted to those
            // of the target, because a mouse event's position is relative to its own component.
            const auto local = c.getLocalPoint (&e.content, at).toFloat();
            const auto now = juce::Time::getCurrentTime();
            const juce::ModifierKeys mods (right ? juce::ModifierKeys::rightButtonModifier : juce::ModifierKeys::leftButtonModifier);
            const juce::MouseEvent event (juce::Desktop::getInstance().getMainMouseSource(), local, mods, 0.0f, 0.0f, 0.0f,
                                          0.0f, 0.0f, &c, &c, now, local, now, 1, false);
            // Both handlers receive the same event, in this order. A press that each of them
            // answered with a menu would leave two entries in shown.
            c.mouseDown (event);
            e.mouseDown (event);
        }

        juce::Point<int> cardStepPoint (int ringer, int step) const
        {
            const auto area = editor->strips[(size_t) ringer].cardArea;
            // The cell is found from the length of the card being played, which can differ from
            // the held one when a built-in pattern or euclid is chosen. Steps count from 0 here,
            // while the labels count from 1.
            const auto played = playedCardOf (processor, ringer);
            return cardCellBox (area.toFloat(), played.length, step).getCentre().toInt();
        }

        float tower (int k) const { return processor.towerRaw[k]->load(); }

        std::string card (int ringer) const
        {
            // This reads the held card, not the played one: 2 is a knot, 1 an over, and other
            // values print as a dot, so { 2, 1, 1 } becomes "Koo".
            const auto& c = processor.held.material.cards[ringer];
            std::string s;
            for (int i = 0; i < c.length; ++i)
                s += c.step[i] == 2 ? 'K' : c.step[i] == 1 ? 'o' : '.';
            return s;
        }

        juce::String lastStep() const { return stepLabel (processor.undoManager.getUndoDescription()); }

        // The next press begins a new step: nothing of the last one may land in it.
        void nextPressFindsNothingPending()
        {
            // The new transaction is opened before the flush on purpose. A parameter change that
            // the last action left unrecorded would be written into this empty transaction and
            // make its count greater than 0.
            processor.undoManager.beginNewTransaction (stepName ("NEXT PRESS"));
            processor.flushParameterState();
            EXPECT_EQ (processor.undoManager.getNumActionsInCurrentTransaction(), 0);
        }
    };
}

TEST_F (TowerPageMouse, ALeftPressDrawsOneStepThatMakesTheCardMine)
{
    auto& e = openPage();
    setTower (TowerIndex::ringer (1, TowerIndex::rCard), (float) CardChoice::twill);   // K o .
    processor.undoManager.beginNewTransaction (stepName ("SET UP"));
    // Flushing after the transaction is named puts the card choice into SET UP, so it cannot slip
    // into the first drawing step.
    processor.flushParameterState();

    // A knob turned just before the drawing keeps its own step.
    processor.beginUndoStep ("GATE B");
    // This change is deliberately not flushed: it is still pending when the press arrives, and the
    // drawing has to leave it in GATE B.
    setTower (TowerIndex::ringer (1, TowerIndex::rGate), 1.5f);

    press (cardStepPoint (1, 2), false);
    // The twill's pattern is carried over into the held card and only the pressed step changes,
    // from rest to over: "Ko." becomes "Koo".
    EXPECT_EQ (card (1), "Koo");
    EXPECT_EQ (tower (TowerIndex::ringer (1, TowerIndex::rCard)), (float) CardChoice::mine);
    EXPECT_EQ (lastStep(), "CARD B  STEP 3  OVER");
    EXPECT_EQ (e.currentStatus(), "CARD B  STEP 3  OVER  |  RIGHT-CLICK THE CARD FOR ITS LENGTH");
    EXPECT_TRUE (shown.empty());
    nextPressFindsNothingPending();

    // A second press on the same step goes on to KNOT; each press is its own step.
    press (cardStepPoint (1, 2), false);
    EXPECT_EQ (card (1), "KoK");
    EXPECT_EQ (lastStep(), "CARD B  STEP 3  KNOT");

    // The first undo takes back the knot alone and the card stays MINE. The second takes back the
    // whole first press, drawn step and card choice together, and leaves the gate at 1.5 because
    // that belongs to the step before.
    processor.undoStep();
    EXPECT_EQ (card (1), "Koo");
    EXPECT_EQ (tower (TowerIndex::ringer (1, TowerIndex::rCard)), (float) CardChoice::mine);
    processor.undoStep();
    EXPECT_EQ (tower (TowerIndex::ringer (1, TowerIndex::rCard)), (float) CardChoice::twill);
    EXPECT_NEAR (tower (TowerIndex::ringer (1, TowerIndex::rGate)), 1.5f, 0.01f);
    EXPECT_EQ (lastStep(), "GATE B");

    // Right of a 3-step card's last step: nothing, and no step.
    const auto area = e.strips[1].cardArea;
    // The middle of the card area already lies past step 3, so a short card's cells do not stretch
    // to fill the width.
    press ({ area.getX() + area.getWidth() / 2, area.getCentreY() }, false);
    EXPECT_EQ (lastStep(), "GATE B");
    EXPECT_TRUE (shown.empty());
}

TEST_F (TowerPageMouse, ARightPressOpensOneMenuOnly)
{
    auto& e = openPage();
    const auto cardBefore = processor.held.material.cards[0];
    const auto stepBefore = processor.undoManager.getUndoDescription();

    struct Case { const char* what; juce::Point<int> at; juce::Component* target; const char* header; };
    // A null header means that the press must open nothing. The knob case passes the knob as
    // target, so the event comes from that child and not from the page.
    const Case cases[] = {
        { "card A", cardStepPoint (0, 0), nullptr, "CARD A  (DRAWING ON IT MAKES IT MINE)" },
        { "card D", cardStepPoint (3, 1), nullptr, "CARD D  (DRAWING ON IT MAKES IT MINE)" },
        { "town strip", e.dayArea.getCentre(), nullptr, "MIDI CLIPS  (OR DROP ONE ANYWHERE)" },
        { "bare RINGERS zone", { 500, 380 }, nullptr, "RINGERS" },
        { "bare TOWN zone", { e.dayArea.getRight() + 4, e.dayArea.getCentreY() }, nullptr, "TOWN" },
        { "a knob in a zone", e.swingKnob.getBounds().getCentre(), &e.swingKnob, "SWING  |  MIDI" },
        { "outside every zone", { 600, 368 }, nullptr, nullptr },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Clearing here makes the size check below count the menus of this press alone.
        shown.clear();
        press (c.at, true, c.target);
        if (c.header == nullptr)
        {
            EXPECT_TRUE (shown.empty());
            continue;
        }
        ASSERT_EQ (shown.size(), 1u);
        EXPECT_TRUE (shown[0].front().header);
        EXPECT_EQ (shown[0].front().text, c.header);
    }

    // A right press never draws.
    EXPECT_EQ (processor.held.material.cards[0], cardBefore);
    EXPECT_EQ (processor.undoManager.getUndoDescription(), stepBefore);
}

TEST_F (TowerPageMouse, CardMenuChoicesAreOneStepEach)
{
    openPage();
    setTower (TowerIndex::ringer (2, TowerIndex::rCard), (float) CardChoice::euclid);
    // Euclid with 5 steps gives the played card a length of 5, which is the length the menu has to
    // tick.
    setTower (TowerIndex::ringer (2, TowerIndex::rSteps), 5.0f);
    setTower (TowerIndex::ringer (2, TowerIndex::rPulses), 2.0f);
    processor.undoManager.beginNewTransaction (stepName ("SET UP"));
    processor.flushParameterState();

    press (cardStepPoint (2, 0), true);
    ASSERT_EQ (handlers.size(), 1u);
    EXPECT_TRUE (findMenuItem (shown[0], 105)->ticked);   // the played card's length

    // One handler serves all the choices that follow, so it has to act on the card as it stands at
    // the moment of the choice, not as it was when the menu opened.
    handlers[0] (CardMenuIds::allKnots);
    EXPECT_EQ (card (2), "KKKKK");
    EXPECT_EQ (tower (TowerIndex::ringer (2, TowerIndex::rCard)), (float) CardChoice::mine);
    EXPECT_EQ (lastStep(), "CARD C  ALL KNOTS");
    nextPressFindsNothingPending();

    handlers[0] (CardMenuIds::lengthBase + 8);
    // Going from 5 to 8 steps keeps the five knots, and the three added steps are knots as well.
    EXPECT_EQ (card (2), "KKKKKKKK");
    EXPECT_EQ (lastStep(), "CARD C  8 STEPS");

    handlers[0] (0);   // dismissed
    EXPECT_EQ (lastStep(), "CARD C  8 STEPS");

    // Two choices need two undos; the dismissed menu added none, so SET UP is then the last step
    // again.
    processor.undoStep();
    processor.undoStep();
    EXPECT_EQ (tower (TowerIndex::ringer (2, TowerIndex::rCard)), (float) CardChoice::euclid);
    EXPECT_EQ (lastStep(), "SET UP");
}

TEST_F (TowerPageMouse, TownMenuLetsGoOfBellsAndTakesChosenClips)
{
    auto& e = openPage();

    // Letting go with no clip bells: no step, the status all the same.
    const auto stepBefore = processor.undoManager.getUndoDescription();
    e.handleTownMenuResult (TownMenuIds::letGoOfBells);
    EXPECT_EQ (processor.undoManager.getUndoDescription(), stepBefore);
    EXPECT_EQ (e.currentStatus(), "BELLS  |  THE CLIP'S BELLS LET GO  |  THE KEYS AND THE TOWN RING AGAIN");

    // The copy is taken before the bells are written, because addHeldStep is given the earlier
    // state to set against the present one.
    const auto before = processor.held;
    processor.held.material.bells = { 60, 64, 67 };
    processor.beginUndoStep ("BELLS");
    processor.addHeldStep (before);

    // The town strip answers a left press with its menu too, unlike a card, where a left press
    // draws.
    press (e.dayArea.getCentre(), false);
    ASSERT_EQ (handlers.size(), 1u);
    EXPECT_TRUE (findMenuItem (shown[0], TownMenuIds::letGoOfBells)->enabled);
    // The status already holds the text expected below from the earlier call, so it is emptied to
    // make sure that the handler writes it again.
    e.showStatus ({});
    handlers[0] (TownMenuIds::letGoOfBells);
    EXPECT_TRUE (processor.held.material.bells.empty());
    EXPECT_EQ (lastStep(), "CLEAR CLIP BELLS");
    EXPECT_EQ (e.currentStatus(), "BELLS  |  THE CLIP'S BELLS LET GO  |  THE KEYS AND THE TOWN RING AGAIN");

    // A chosen clip: nothing for no file, a folder or a missing file; else the import's own status.
    const auto stepNow = processor.undoManager.getUndoDescription();
    e.showStatus ({});
    for (const auto& f : { juce::File(), home.dir(), home.dir().getChildFile ("gone.mid") })
        e.handleChosenClip (f, TalvOskaProcessor::ClipUse::card, 1);
    EXPECT_EQ (processor.undoManager.getUndoDescription(), stepNow);
    EXPECT_EQ (e.currentStatus(), "");

    const auto notMidi = home.dir().getChildFile ("notes.mid");
    notMidi.replaceWithText ("not a clip");
    e.handleChosenClip (notMidi, TalvOskaProcessor::ClipUse::card, 1);
    // The expected text comes from importing the same file again. That works because a failed
    // import leaves the undo history as it was, which is checked two lines down.
    EXPECT_EQ (e.currentStatus(), processor.importClip (notMidi, TalvOskaProcessor::ClipUse::card, 1));
    EXPECT_TRUE (e.currentStatus().isNotEmpty());
    EXPECT_EQ (processor.undoManager.getUndoDescription(), stepNow);

    miditest::Track track;
    // The four notes start at 0, 480, 960 and 1440 and end 200 ticks later, with the first one
    // louder than the rest.
    for (uint32_t i = 0; i < 4; ++i)
        track.on (i * 480, 1, 60, i == 0 ? 120 : 80).off (i * 480 + 200, 1, 60);
    const auto clip = miditest::save (home.dir().getChildFile ("card.mid"), miditest::file ({ track }));
    e.handleChosenClip (clip, TalvOskaProcessor::ClipUse::card, 1);
    EXPECT_NE (processor.undoManager.getUndoDescription(), stepNow);
    EXPECT_TRUE (e.currentStatus().isNotEmpty());

    // Dismissed or unknown ids do nothing.
    const auto stepAfter = processor.undoManager.getUndoDescription();
    for (int id : { 0, 4, 14, 24 })
        e.handleTownMenuResult (id);
    EXPECT_EQ (processor.undoManager.getUndoDescription(), stepAfter);
}

TEST_F (TowerPageMouse, ModuleMenusOfTheRealLayout)
{
    auto& e = openPage();

    // TOWN holds the TOWN and DAY switches; each is named.
    press ({ e.dayArea.getRight() + 4, e.dayArea.getCentreY() }, true);
    ASSERT_EQ (shown.size(), 1u);
    juce::StringArray texts;
    for (const auto& entry : shown[0])
        texts.add (entry.text);
    // The joined text fixes the order as well as the wording: header, one line per switch, then
    // reset. A switch that is on offers TURN OFF and one that is off offers TURN ON.
    EXPECT_EQ (texts.joinIntoString ("|"), "TOWN|TURN OFF TOWN  (every setting stays)|TURN ON DAY"
                                           "|RESET TOWN  (back to the start; UNDO takes it back)");

    // Switch ids count from 100 in menu order, so 101 is DAY and 100 is TOWN.
    handlers[0] (101);
    EXPECT_EQ (tower (TowerIndex::dayOn), 1.0f);
    EXPECT_EQ (lastStep(), "DAY  ON");
    EXPECT_EQ (e.currentStatus(), "DAY  ON   (UNDO TAKES IT BACK)");
    nextPressFindsNothingPending();

    handlers[0] (100);
    EXPECT_EQ (tower (TowerIndex::townOn), 0.0f);
    EXPECT_EQ (e.currentStatus(), "TOWN  OFF   (EVERY SETTING STAYS)");

    // The other modules offer RESET alone; RESET RINGERS puts the ringers back as one step.
    shown.clear();
    // Both lists are emptied so that handlers[0] below is the RINGERS menu and not the TOWN one.
    handlers.clear();
    press ({ 500, 380 }, true);
    ASSERT_EQ (shown.size(), 1u);
    ASSERT_EQ (shown[0].size(), 2u);
    EXPECT_EQ (shown[0][1].text, "RESET RINGERS  (back to the start; UNDO takes it back)");

    // Octave 2 has to survive the undo further down. If the reset swallowed this change into its
    // own step, undoing would go back past it to the older value.
    setTower (TowerIndex::ringer (3, TowerIndex::rOctave), 2.0f);
    processor.beginUndoStep ("OCTAVE D");
    handlers[0] (ModuleMenuIds::reset);
    // The expected value is taken from the defaults table, so this check holds if the default
    // octave changes.
    float defaults[kTowerParamCount];
    towerDefaults (defaults);
    EXPECT_EQ (tower (TowerIndex::ringer (3, TowerIndex::rOctave)), defaults[TowerIndex::ringer (3, TowerIndex::rOctave)]);
    EXPECT_EQ (lastStep(), "RESET  RINGERS");
    processor.undoStep();
    EXPECT_EQ (tower (TowerIndex::ringer (3, TowerIndex::rOctave)), 2.0f);
}

TEST_F (TowerPageMouse, AMenuOutlivingTheEditorDoesNothing)
{
    openPage();
    press (cardStepPoint (0, 0), true);
    ASSERT_EQ (handlers.size(), 1u);
    // The handler is copied out and called once the editor is destroyed. It must notice that the
    // editor is gone before using it; the processor belongs to the fixture and is still alive to
    // be compared.
    const auto handler = handlers[0];
    const auto before = processor.held.material.cards[0];
    editor.reset();
    handler (CardMenuIds::allOver);
    EXPECT_EQ (processor.held.material.cards[0], before);
}
