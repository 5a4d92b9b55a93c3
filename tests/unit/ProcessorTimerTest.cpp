/*
 * Drives the processor's timer callback by hand and checks what one tick does with requests
 * waiting in the MIDI map's atomics. Each test stores requests, calls the callback, then reads the
 * collected status texts and the slots. A tick empties what it handles: lastLearned goes back to
 * 0, pendingAction and pendingProgram to -1. Order within a tick matters: a learned link is
 * announced before a pending action, and a pending program is loaded before the action runs.
 */
#include "processor/TalvOskaProcessor.h"
#include "processor/MidiMap.h"
#include "content/FactoryList.h"
#include "support/ProcessorProbe.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>

namespace
{
    struct ProcessorTimer : ::testing::Test
    {
        TempHome home;
        TalvOskaProcessor p;
        juce::StringArray texts;

        void SetUp() override
        {
            p.stopTimer();   // ticks are driven by hand
            p.onStatus = [this] (const juce::String& t) { texts.add (t); };
        }
    };
}

TEST_F (ProcessorTimer, LearnIsSavedAndAnnouncedFirst)
{
    auto& map = *p.midiMap;
    map.link[19].store (midiActionBase + 3 + 1);   // BOB on controller 19 of channel 1
    // Holds the learned slot plus one, so that 0 can mean nothing was learned.
    map.lastLearned.store (19 + 1);
    map.pendingAction.store (3);
    p.timerCallback();

    ASSERT_EQ (texts.size(), 2);
    EXPECT_EQ (texts[0], "MIDI  |  BOB  <  CC 19, CHANNEL 1");
    EXPECT_EQ (texts[1], "MIDI  |  BOB");
    EXPECT_TRUE (map.midiMapFile().existsAsFile());
    EXPECT_EQ (p.tower.callRequest.load(), 1);
    EXPECT_EQ (map.lastLearned.load(), 0);
    EXPECT_EQ (map.pendingAction.load(), -1);
}

TEST_F (ProcessorTimer, ClearedLinkStillSavesWithAnEmptyName)
{
    // The stored 264 less one is slot 263 = 2 x 128 + 7, which reads as controller 7 on channel 3.
    // That slot has no target, hence the empty name in the text.
    p.midiMap->lastLearned.store (128 * 2 + 7 + 1);
    p.timerCallback();
    ASSERT_EQ (texts.size(), 1);
    EXPECT_EQ (texts[0], "MIDI  |    <  CC 7, CHANNEL 3");
    EXPECT_TRUE (p.midiMap->midiMapFile().existsAsFile());
}

TEST_F (ProcessorTimer, ActionsAndRequests)
{
    auto& map = *p.midiMap;

    map.pendingAction.store (4);
    map.pendingAction.store (3);   // only the last request between ticks is carried out
    p.timerCallback();
    EXPECT_EQ (p.tower.callRequest.load(), 1);

    map.pendingAction.store (4);
    p.timerCallback();
    EXPECT_EQ (p.tower.callRequest.load(), 2);
    EXPECT_EQ (texts, juce::StringArray ({ "MIDI  |  BOB", "MIDI  |  SINGLE" }));

    texts.clear();
    // Action 0 only raises the random request and reports nothing at this point.
    map.pendingAction.store (0);
    p.timerCallback();
    EXPECT_TRUE (ProcessorProbe::randomRequest (p));
    EXPECT_TRUE (texts.isEmpty());

    // Out-of-range programs are ignored without a text.
    map.pendingProgram.store (100000);
    p.timerCallback();
    EXPECT_TRUE (texts.isEmpty());
    // An ignored program is still taken out of its slot, or every later tick would try it again.
    EXPECT_EQ (map.pendingProgram.load(), -1);
}

TEST_F (ProcessorTimer, PresetStepsWrapAroundTheFactoryList)
{
    const int count = (int) factoryList().size();
    auto& map = *p.midiMap;

    map.pendingAction.store (2);   // PREVIOUS from entry 0
    p.timerCallback();
    if (count == 0)
    {
        EXPECT_TRUE (texts.isEmpty());   // nothing to step through, nothing divided by zero
        return;
    }
    EXPECT_EQ (p.held.factory, count - 1);
    map.pendingAction.store (1);   // NEXT from the last entry
    p.timerCallback();
    EXPECT_EQ (p.held.factory, 0);

    texts.clear();
    // Program 2 is loaded first and NEXT then steps to 3; the other order would end on 2. This
    // needs at least four factory entries, since a shorter list would wrap.
    map.pendingProgram.store (2);
    map.pendingAction.store (1);
    p.timerCallback();
    EXPECT_EQ (p.held.factory, 3);
    ASSERT_EQ (texts.size(), 2);
    EXPECT_TRUE (texts[0].startsWith ("MIDI  |  PROGRAM 2  |  "));
    EXPECT_EQ (texts[1], "MIDI  |  " + p.held.presetName);
}

TEST_F (ProcessorTimer, WorksWithoutAnEditorAndOnlyOnTheMessageThread)
{
    p.onStatus = nullptr;
    p.midiMap->pendingAction.store (3);
    std::thread other ([this] { p.timerCallback(); });
    other.join();
    // The request stays in its slot, so the next tick on the message thread still carries it out,
    // here without a status callback set.
    EXPECT_EQ (p.midiMap->pendingAction.load(), 3);   // nothing happened off the message thread
    p.timerCallback();
    EXPECT_EQ (p.tower.callRequest.load(), 1);
}
