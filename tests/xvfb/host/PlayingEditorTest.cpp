#include "HostedRig.h"

// The editor of a playing instance, as a host runs it: opened, clicked by the X server at points
// of its 1000 x 640 design (drawn at other scales too), each click seen by the host as the right
// parameter or stored-state change, and Ctrl+Z typed into the plug-in's window taking it back.
namespace
{
    // Design points of the default layout, copied from the editor's layout tables, which cannot be
    // linked here (the plug-in is loaded as a bundle): editor/EditorLayout.cpp (header, card
    // areas), views/HarpLayout.cpp (pads, lanes view) and views/LanesGeometry.cpp (lane rows and
    // steps). Header keys follow the title's width W, measured in the default skin's font:
    // W = 162, so the INSTRUMENT keys stand at W + 354, W + 424 and W + 488.
    struct DesignPoint { const char* what; juce::Point<float> at; };
    const DesignPoint harpKey { "the INSTRUMENT key HARP (W + 424, 17, 60, 24)", { 616.0f, 29.0f } };
    // Ringer A's card area (702, 426, 258, 20): its first step (a cell is at least 258 / 32 wide).
    const DesignPoint cardStep { "ringer A's card, step 1", { 705.0f, 436.0f } };
    // The harp page's FREEZE pad (40, 582, 80, 30).
    const DesignPoint freezePad { "the FREEZE pad", { 80.0f, 597.0f } };
    // The lanes view (24, 340, 952, 214): its NOTE row starts 38 below its top and is 25 high;
    // the steps start 148 from its left, each (952 - 164) / 32 wide. Step 1 of NOTE:
    const DesignPoint noteStep { "step 1 of the NOTE lane", { 24.0f + 148.0f + 12.0f, 340.0f + 38.0f + 12.0f } };

    // Watches one parameter from the host's side: whether the plug-in opened and closed a change
    // gesture on it (as a host records automation).
    struct GestureWatch : juce::AudioProcessorParameter::Listener
    {
        explicit GestureWatch (juce::AudioProcessorParameter* p) : parameter (p) { if (p != nullptr) p->addListener (this); }
        ~GestureWatch() override { if (parameter != nullptr) parameter->removeListener (this); }
        void parameterValueChanged (int, float) override {}
        void parameterGestureChanged (int, bool starting) override { ++(starting ? begun : ended); }
        juce::AudioProcessorParameter* parameter;
        std::atomic<int> begun { 0 }, ended { 0 };
    };

    struct PlayingEditor : ::testing::Test
    {
        PluginHome home;

        void SetUp() override
        {
            ASSERT_TRUE (DisplayInput::available()) << "no XTEST on the display";
        }

        // Sets a host-side parameter by its text, as a host's own control would.
        static void setFromHost (juce::AudioPluginInstance& instance, const juce::String& name, const juce::String& text)
        {
            auto* p = hostParameter (instance, name);
            ASSERT_NE (p, nullptr);
            p->beginChangeGesture();
            p->setValueNotifyingHost (p->getValueForText (text));
            p->endChangeGesture();
            ASSERT_TRUE (pumpUntil ([&] { return p->getCurrentValueAsText() == text; })) << name << " stays " << p->getCurrentValueAsText();
        }
    };
}

TEST_F (PlayingEditor, ClicksAtDesignPointsChangeWhatTheHostSeesAndCtrlZTakesThemBack)
{
    auto instance = loadTalvOska();
    ASSERT_NE (instance, nullptr);
    PlayingInstance playing (*instance);
    // Both instruments play: the tower rings the held chord and the harp's hand plays its bells.
    setFromHost (*instance, "INSTRUMENT", "TOWER INTO HARP");

    // Drawn at 130 %, so every design point is scaled on the way.
    HostedWindow window (*instance, { 40, 40 }, 1.3f);
    ASSERT_TRUE (window.open());
    const int eventsAtOpen = playing.eventsOut();

    // A card step: ringer A's card becomes its own (CARD A is MINE) and the stored card changes.
    {
        SCOPED_TRACE (cardStep.what);
        const auto cardBefore = hostText (*instance, "CARD A");
        const auto storedBefore = storedAttribute (*instance, "MATERIAL", "cardA");
        ASSERT_NE (cardBefore, "MINE");
        window.click (cardStep.at);
        EXPECT_TRUE (pumpUntil ([&] { return hostText (*instance, "CARD A") == "MINE"; })) << hostText (*instance, "CARD A");
        EXPECT_NE (storedAttribute (*instance, "MATERIAL", "cardA"), storedBefore);

        window.undoKey();
        EXPECT_TRUE (pumpUntil ([&] { return hostText (*instance, "CARD A") == cardBefore; })) << hostText (*instance, "CARD A");
        EXPECT_EQ (storedAttribute (*instance, "MATERIAL", "cardA"), storedBefore);
    }

    // The HARP key: the host sees INSTRUMENT change inside a gesture; Ctrl+Z brings back TOWER INTO HARP.
    {
        SCOPED_TRACE (harpKey.what);
        GestureWatch watch (hostParameter (*instance, "INSTRUMENT"));
        window.click (harpKey.at);
        EXPECT_TRUE (pumpUntil ([&] { return hostText (*instance, "INSTRUMENT") == "THE HARP"; })) << hostText (*instance, "INSTRUMENT");
        EXPECT_GE (watch.begun.load(), 1);
        EXPECT_EQ (watch.begun.load(), watch.ended.load());

        window.undoKey();
        EXPECT_TRUE (pumpUntil ([&] { return hostText (*instance, "INSTRUMENT") == "TOWER INTO HARP"; })) << hostText (*instance, "INSTRUMENT");
    }

    // The harp page stays in view (TOWER INTO HARP shows the page last looked at). A lane step:
    // the NOTE lane's first step goes up by one in the stored lanes; Ctrl+Z restores it.
    {
        SCOPED_TRACE (noteStep.what);
        const auto laneBefore = storedAttribute (*instance, "HARP", "lane0");
        ASSERT_TRUE (laneBefore.startsWith ("0.0000 ")) << laneBefore;
        window.click (noteStep.at);
        EXPECT_TRUE (pumpUntil ([&] { return storedAttribute (*instance, "HARP", "lane0").startsWith ("1.0000 "); }))
            << storedAttribute (*instance, "HARP", "lane0");
        EXPECT_EQ (storedAttribute (*instance, "HARP", "lane0").fromFirstOccurrenceOf (" ", false, false),
                   laneBefore.fromFirstOccurrenceOf (" ", false, false)) << "only the clicked step changes";

        window.undoKey();
        EXPECT_TRUE (pumpUntil ([&] { return storedAttribute (*instance, "HARP", "lane0") == laneBefore; }))
            << storedAttribute (*instance, "HARP", "lane0");
    }

    // A pad holds FREEZE on while the button is down and lets it go at the release, each inside
    // a gesture the host sees. It makes nothing to take back: after Ctrl+Z it is still off.
    {
        SCOPED_TRACE (freezePad.what);
        GestureWatch watch (hostParameter (*instance, "HARP FREEZE"));
        window.press (freezePad.at);
        EXPECT_TRUE (pumpUntil ([&] { return hostText (*instance, "HARP FREEZE") == "ON"; })) << hostText (*instance, "HARP FREEZE");
        window.release();
        EXPECT_TRUE (pumpUntil ([&] { return hostText (*instance, "HARP FREEZE") == "OFF"; })) << hostText (*instance, "HARP FREEZE");
        EXPECT_EQ (watch.begun.load(), 2);
        EXPECT_EQ (watch.ended.load(), 2);

        window.undoKey();
        pump (200);
        EXPECT_EQ (hostText (*instance, "HARP FREEZE"), "OFF");
    }

    EXPECT_GT (playing.eventsOut(), eventsAtOpen) << "the instance stopped playing while its editor was open";
}

TEST_F (PlayingEditor, ClosedAndOpenedAgainWhilePlayingItStillAnswers)
{
    auto instance = loadTalvOska();
    ASSERT_NE (instance, nullptr);
    PlayingInstance playing (*instance);

    for (int round = 0; round < 6; ++round)
    {
        SCOPED_TRACE (round);
        HostedWindow window (*instance, { 40, 40 }, round % 2 == 0 ? 1.0f : 0.85f);
        ASSERT_TRUE (window.open());
        pump (100);   // a few of the editor's timer ticks while the instance plays

        // Every opening answers: the HARP key chooses THE HARP, Ctrl+Z goes back to THE TOWER.
        window.click (harpKey.at);
        EXPECT_TRUE (pumpUntil ([&] { return hostText (*instance, "INSTRUMENT") == "THE HARP"; })) << hostText (*instance, "INSTRUMENT");
        window.undoKey();
        EXPECT_TRUE (pumpUntil ([&] { return hostText (*instance, "INSTRUMENT") == "THE TOWER"; })) << hostText (*instance, "INSTRUMENT");
    }

    const int events = playing.eventsOut();
    pump (300);
    EXPECT_GT (playing.eventsOut(), events) << "the instance stopped playing after its editor closed";
}

TEST_F (PlayingEditor, TwoInstancesSideBySideEachClickChangesOnlyItsOwn)
{
    std::unique_ptr<juce::AudioPluginInstance> instances[2] { loadTalvOska(), loadTalvOska() };
    ASSERT_NE (instances[0], nullptr);
    ASSERT_NE (instances[1], nullptr);
    auto& left = *instances[0];
    auto& right = *instances[1];
    PlayingInstance playingLeft (left), playingRight (right);

    // 900 x 576 each, side by side on the 1920-wide display.
    HostedWindow leftWindow (left, { 0, 20 }, 0.9f);
    HostedWindow rightWindow (right, { 960, 20 }, 0.9f);
    ASSERT_TRUE (leftWindow.open());
    ASSERT_TRUE (rightWindow.open());
    const auto cardLeft = hostText (left, "CARD A"), cardRight = hostText (right, "CARD A");
    const auto storedCardLeft = storedAttribute (left, "MATERIAL", "cardA");

    leftWindow.click (harpKey.at);
    EXPECT_TRUE (pumpUntil ([&] { return hostText (left, "INSTRUMENT") == "THE HARP"; })) << hostText (left, "INSTRUMENT");
    rightWindow.click (cardStep.at);
    EXPECT_TRUE (pumpUntil ([&] { return hostText (right, "CARD A") == "MINE"; })) << hostText (right, "CARD A");

    pump (200);
    EXPECT_EQ (hostText (right, "INSTRUMENT"), "THE TOWER");
    EXPECT_EQ (hostText (left, "CARD A"), cardLeft);
    EXPECT_EQ (storedAttribute (left, "MATERIAL", "cardA"), storedCardLeft);

    // Ctrl+Z goes to the window clicked last, and takes back only that instance's step.
    rightWindow.undoKey();
    EXPECT_TRUE (pumpUntil ([&] { return hostText (right, "CARD A") == cardRight; })) << hostText (right, "CARD A");
    EXPECT_EQ (hostText (left, "INSTRUMENT"), "THE HARP");

    leftWindow.click (harpKey.at);   // the lit key again: changes nothing, takes the keyboard back
    leftWindow.undoKey();
    EXPECT_TRUE (pumpUntil ([&] { return hostText (left, "INSTRUMENT") == "THE TOWER"; })) << hostText (left, "INSTRUMENT");
    EXPECT_EQ (hostText (right, "CARD A"), cardRight);
    EXPECT_EQ (hostText (right, "INSTRUMENT"), "THE TOWER");
}
