/*
 * Checks the rules that decide which editor controls show, how far they dim, which page is up and
 * when the display needs drawing again. The table tests call ViewRules directly with plain values
 * and need no editor. The EditorTimer tests then show that a real editor obeys the same rules:
 * open() comes first, setTower() changes parameters, tick() runs the timer callback by hand, and
 * the controls are read afterwards. A parameter change must be followed by tick() before its
 * effect on the controls is checked.
 */
#include "ui/EditorRig.h"
#include "editor/ViewRules.h"
#include "processor/MidiMap.h"
#include "support/ProcessorProbe.h"

using namespace TowerIndex;

// Card 11 brings up the euclid controls and wins over method 7, so 7/11 shows euclid and hides
// strum. Method 8 wins over the card: 8/11 and 8/0 both show just the clip controls.
TEST (ViewRulesTable, RingerControlsShownForMethodAndCard)
{
    struct Case { int method, card; bool euclid, strum, clip; };
    const Case cases[] {
        { 0, 0, false, false, false },  { 0, 11, true, false, false },  { 7, 0, false, true, false },
        { 7, 11, true, false, false },  { 8, 11, false, false, true },  { 8, 0, false, false, true },
        { 3, 5, false, false, false },
    };
    for (const auto& c : cases)
    {
        // The third argument is fixed here because the loop looks at visibility alone; its effect
        // on alpha is checked after the loop.
        const auto s = ViewRules::ringerShown (c.method, c.card, 1.0f);
        EXPECT_EQ (s.euclid, c.euclid) << c.method << "/" << c.card;
        EXPECT_EQ (s.strum, c.strum) << c.method << "/" << c.card;
        EXPECT_EQ (s.clip, c.clip) << c.method << "/" << c.card;
    }
    EXPECT_FLOAT_EQ (ViewRules::ringerShown (0, 0, 0.0f).alpha, 0.75f);
    EXPECT_FLOAT_EQ (ViewRules::ringerShown (0, 0, 1.0f).alpha, 1.0f);
}

// Key and scale stay bright when the input is 1 or the day is 1, while colour needs input 1. So
// input 0 with the day on gives 1 for key and scale but 0.75 for colour.
TEST (ViewRulesTable, KeyScaleAndColourFollowInputAndDay)
{
    struct Case { int input; float day; float keyScale, colour; };
    const Case cases[] { { 1, 0, 1, 1 }, { 1, 1, 1, 1 }, { 0, 1, 1, 0.75f }, { 0, 0, 0.75f, 0.75f }, { 2, 1, 1, 0.75f }, { 2, 0, 0.75f, 0.75f } };
    for (const auto& c : cases)
    {
        const auto s = ViewRules::bellsShown (c.input, c.day);
        EXPECT_FLOAT_EQ (s.keyAndScale, c.keyScale) << c.input << "/" << c.day;
        EXPECT_FLOAT_EQ (s.colour, c.colour) << c.input << "/" << c.day;
    }
}

// Instrument 1 shows the harp and forces harpView to true. Instrument 0 hides the harp but hands
// harpView back unchanged, and instrument 2 follows it and is the one case with a visible toggle.
// The toggle's text names the page it would lead to, not the current one.
TEST (ViewRulesTable, PageForInstrumentAndHarpView)
{
    struct Case { int instrument; bool harpView; bool showHarp, toggle; const char* text; bool harpViewAfter; };
    const Case cases[] {
        { 0, false, false, false, "SEE THE HARP", false }, { 0, true, false, false, "SEE THE HARP", true },
        { 1, false, true, false, "SEE THE TOWER", true },  { 1, true, true, false, "SEE THE TOWER", true },
        { 2, false, false, true, "SEE THE HARP", false },  { 2, true, true, true, "SEE THE TOWER", true },
    };
    for (const auto& c : cases)
    {
        const auto p = ViewRules::page (c.instrument, c.harpView);
        EXPECT_EQ (p.showHarp, c.showHarp);
        EXPECT_EQ (p.toggleVisible, c.toggle);
        EXPECT_EQ (p.toggleText, juce::String (c.text));
        EXPECT_EQ (p.harpView, c.harpViewAfter);
    }
}

// The limit is exclusive: at exactly 5000 ms the text stays, at 5001 ms it goes. A waiting learn
// or a first argument of false keeps the answer false even after a minute.
TEST (ViewRulesTable, StatusExpiresAfterFiveSecondsUnlessALearnWaits)
{
    EXPECT_FALSE (ViewRules::statusExpired (true, false, 10000 + 4999, 10000));
    EXPECT_FALSE (ViewRules::statusExpired (true, false, 10000 + 5000, 10000));
    EXPECT_TRUE (ViewRules::statusExpired (true, false, 10000 + 5001, 10000));
    EXPECT_FALSE (ViewRules::statusExpired (true, true, 10000 + 60000, 10000));
    EXPECT_FALSE (ViewRules::statusExpired (false, false, 10000 + 60000, 10000));
    // The counter wraps: a text set just before the wrap is still fresh just after it.
    EXPECT_FALSE (ViewRules::statusExpired (true, false, 100u, 0xffffffffu - 100u));
    // Across the wrap the elapsed time is 101 + 5000 = 5101 ms, just past the limit.
    EXPECT_TRUE (ViewRules::statusExpired (true, false, 5000u, 0xffffffffu - 100u));
}

TEST (ViewRulesTable, HarpDimming)
{
    float v[kHarpParamCount];
    harpDefaults (v);
    // These switches are cleared by hand so that the first checks do not depend on what the
    // defaults turn on.
    v[HarpIndex::canonOn] = 0; v[HarpIndex::arcOn] = 0; v[HarpIndex::handsOn] = 0;
    v[HarpIndex::scale] = 0;

    auto s = ViewRules::harpShown (v, true);
    EXPECT_FLOAT_EQ (s.canon, 0.75f);
    EXPECT_FLOAT_EQ (s.scale, 0.75f);
    EXPECT_FLOAT_EQ (s.key, 0.75f);

    // Turning the canon on lights the scale as well, but the key stays dim until a scale other
    // than 0 is chosen.
    v[HarpIndex::canonOn] = 1;
    s = ViewRules::harpShown (v, true);
    EXPECT_FLOAT_EQ (s.canon, 1.0f);
    EXPECT_FLOAT_EQ (s.scale, 1.0f);
    EXPECT_FLOAT_EQ (s.key, 0.75f) << "THE CHORD needs no key";
    v[HarpIndex::scale] = 3;
    EXPECT_FLOAT_EQ (ViewRules::harpShown (v, true).key, 1.0f);

    v[HarpIndex::canonOn] = 0;
    // With lane 6 as the sole user, the second argument decides: true leaves the scale dim, false
    // lights it.
    v[HarpIndex::lanesOn] = 1; v[HarpIndex::laneOnBase + 6] = 1;
    EXPECT_FLOAT_EQ (ViewRules::harpShown (v, true).scale, 0.75f);
    EXPECT_FLOAT_EQ (ViewRules::harpShown (v, false).scale, 1.0f);

    // The lane length is bright when both arguments are 1; with either at 0 it falls to 0.45,
    // lower than the 0.75 used elsewhere.
    EXPECT_FLOAT_EQ (ViewRules::laneLengthAlpha (0, 1), 0.45f);
    EXPECT_FLOAT_EQ (ViewRules::laneLengthAlpha (1, 0), 0.45f);
    EXPECT_FLOAT_EQ (ViewRules::laneLengthAlpha (1, 1), 1.0f);
}

namespace
{
    struct EditorTimer : ::testing::Test, EditorRig
    {
        // Stands in for the running timer, so a test need not wait. It goes through the editor
        // pointer, so open() must come first.
        void tick() { editor->timerCallback(); }
    };
}

// The timer applies the rules to the real strips.
TEST_F (EditorTimer, StripsShowAndDimAsTheRingerSays)
{
    auto& e = open();
    auto& c = e.strips[2];
    setTower (ringer (2, rOn), 0);
    setTower (ringer (2, rMethod), 7);
    // Method 7 alone would show the strum knob; card 11 replaces it with the pulses knob, as in
    // the table for 7/11.
    setTower (ringer (2, rCard), 11);
    tick();
    EXPECT_TRUE (c.pulsesKnob.isVisible());
    EXPECT_FALSE (c.strumKnob.isVisible());
    EXPECT_FALSE (c.reverseKey.isVisible());
    // A JUCE component keeps its alpha in 8 bits, so 0.75 comes back as 191/255, about 0.749.
    // Hence the tolerance here, while full alpha compares exactly.
    for (auto* child : c.dimmed())
        EXPECT_NEAR (child->getAlpha(), 0.75f, 0.005f);
    // The on key must stay out of dimmed(), or it would fade together with the ringer it switches.
    EXPECT_FLOAT_EQ (c.onKey.getAlpha(), 1.0f);

    setTower (ringer (2, rOn), 1);
    // The card is still 11, so this also proves on the real strip that method 8 hides the pulses
    // knob.
    setTower (ringer (2, rMethod), 8);
    tick();
    EXPECT_FALSE (c.pulsesKnob.isVisible());
    EXPECT_FALSE (c.strumKnob.isVisible());
    EXPECT_TRUE (c.reverseKey.isVisible());
    EXPECT_TRUE (c.rekeyKey.isVisible());
    for (auto* child : c.dimmed())
        EXPECT_FLOAT_EQ (child->getAlpha(), 1.0f);

    setTower (input, 0);
    setTower (dayOn, 1);
    tick();
    EXPECT_FLOAT_EQ (e.keyBox.getAlpha(), 1.0f);
    EXPECT_NEAR (e.colourKnob.getAlpha(), 0.75f, 0.005f);
    setTower (input, 1);
    tick();
    EXPECT_FLOAT_EQ (e.colourKnob.getAlpha(), 1.0f);

    setTower (touch, 8);
    tick();
    EXPECT_TRUE (e.writeKey.isVisible());
    setTower (touch, 0);
    tick();
    EXPECT_FALSE (e.writeKey.isVisible());
}

TEST_F (EditorTimer, InstrumentKeysLightAndThePageFollows)
{
    auto& e = open();
    for (const int instrument : { 1, 2, 0 })
    {
        // The loop variable hides the parameter index of the same name, so the index needs its
        // namespace.
        setTower (TowerIndex::instrument, (float) instrument);
        tick();
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ (e.instrumentKeys[(size_t) i].getToggleState(), i == instrument);
    }

    // THE HARP leaves harpView true, so TOWER INTO HARP then shows the harp.
    setTower (TowerIndex::instrument, 1);
    tick();
    EXPECT_TRUE (e.harpPage->isVisible());
    setTower (TowerIndex::instrument, 2);
    tick();
    EXPECT_TRUE (e.harpPage->isVisible());
    EXPECT_TRUE (e.viewToggle.isVisible());
    EXPECT_EQ (e.viewToggle.getButtonText(), "SEE THE TOWER");
    e.viewToggle.triggerClick();
    // triggerClick() posts a message instead of clicking at once, so the message loop has to run
    // before the result can be checked. No tick() follows: the click itself changes the page.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (10);
    EXPECT_FALSE (e.harpPage->isVisible());
    EXPECT_EQ (e.viewToggle.getButtonText(), "SEE THE HARP");

    // THE TOWER keeps the wish to see the harp for the next TOWER INTO HARP.
    e.viewToggle.triggerClick();
    juce::MessageManager::getInstance()->runDispatchLoopUntil (10);
    setTower (TowerIndex::instrument, 0);
    tick();
    EXPECT_FALSE (e.harpPage->isVisible());
    EXPECT_TRUE (e.harpView);
    setTower (TowerIndex::instrument, 2);
    tick();
    EXPECT_TRUE (e.harpPage->isVisible());
    // The wish is also written to the stored settings, not just held in the editor.
    EXPECT_EQ (storedSettings()["harpView"], "1");
}

TEST_F (EditorTimer, StatusLineClearsAfterFiveSecondsButNotDuringALearn)
{
    auto& e = open();
    e.showStatus ("BOB  |  AT THE NEXT LEAD END");
    tick();
    EXPECT_EQ (e.currentStatus(), "BOB  |  AT THE NEXT LEAD END");

    // Moving the time stamp back 6000 ms puts the text past its five seconds without a wait. The
    // learn target must then hold it in place.
    e.statusTime = juce::Time::getMillisecondCounter() - 6000;
    processor.midiMap->learnTarget.store (5);
    tick();
    EXPECT_TRUE (e.midiKey.getToggleState());
    EXPECT_EQ (e.currentStatus(), "BOB  |  AT THE NEXT LEAD END");

    // -1 means that no learn waits. The text is already too old, so the very next tick clears it.
    processor.midiMap->learnTarget.store (-1);
    tick();
    EXPECT_FALSE (e.midiKey.getToggleState());
    EXPECT_TRUE (e.currentStatus().isEmpty());

    // The processor's texts reach the line; after the editor closes they go nowhere.
    ASSERT_TRUE ((bool) processor.onStatus);
    processor.onStatus ("MIDI  |  PROGRAM 3");
    EXPECT_EQ (e.currentStatus(), "MIDI  |  PROGRAM 3");
    // Closing the editor must empty the callback, or a later status text would call into a
    // destroyed editor.
    editor.reset();
    EXPECT_FALSE ((bool) processor.onStatus);
}

TEST_F (EditorTimer, PresetNameTakeAndDisplayCopy)
{
    auto& e = open();
    processor.held.presetName = "CHURCH BELLS";
    ProcessorProbe::recording (processor) = true;
    // The value is written to the processor's display; the editor's own copy shows it after the
    // tick.
    processor.tower.towerDisplay.bellCount = 5;
    tick();
    EXPECT_EQ (e.presetKey.getButtonText(), "CHURCH BELLS");
    EXPECT_TRUE (e.takeKey.getToggleState());
    EXPECT_EQ (e.towerDisplayCopy.bellCount, 5);
    ProcessorProbe::recording (processor) = false;

    // A RANDOM request is taken and cleared even while the dock is not built.
    ProcessorProbe::randomRequest (processor) = true;
    // The request must be cleared by the tick that takes it, or later ticks would take it again.
    tick();
    EXPECT_FALSE (ProcessorProbe::randomRequest (processor));
}

// While the tower plays its display block changes on every tick (the rows, the places, the
// bells); the tower page repaints a card only for its lit step or light, and the town row only
// for the bar or the day's position.
TEST (ViewRules, TowerPageRepaintsOnlyWhatItDrawsOfTheDisplay)
{
    const struct { const char* change; std::function<void (TowerDisplay&)> apply; bool card, town; } cases[] {
        { "nothing",          [] (TowerDisplay&) {},                                       false, false },
        { "a new row",        [] (TowerDisplay& d) { d.ringers[0].rowCount++; d.ringers[0].rows[3][1] = 4; }, false, false },
        { "the place",        [] (TowerDisplay& d) { d.ringers[0].place = 3; },           false, false },
        { "bells",            [] (TowerDisplay& d) { d.bellCount = 3; d.bell[0] = 60; },  false, false },
        { "a call taken",     [] (TowerDisplay& d) { d.callsTaken++; },                   false, false },
        { "the card's step",  [] (TowerDisplay& d) { d.ringers[0].cardStep++; },          true,  false },
        { "the ringer wakes", [] (TowerDisplay& d) { d.ringers[0].awake = 1; },           true,  false },
        { "the town's bar",   [] (TowerDisplay& d) { d.townChord = 2; },                  false, true },
        { "the day moves",    [] (TowerDisplay& d) { d.dayPosition = 0.25f; },            false, true },
    };
    for (const auto& c : cases)
    {
        // Each case starts from a new pair of displays, so one case's change cannot leak into the
        // next.
        TowerDisplay before, now;
        c.apply (now);
        EXPECT_EQ (ViewRules::cardDisplayChanged (before.ringers[0], now.ringers[0]), c.card) << c.change;
        EXPECT_EQ (ViewRules::townDisplayChanged (before, now), c.town) << c.change;
    }
}
